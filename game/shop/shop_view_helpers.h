#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "framework/helpers/lerp_helper.h"
#include "framework/helpers/wait_for_time.h"
#include "game/model/player_ball_enum.h"

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace RolvexGame::Localization {
class LanguageManager;
}

// Four small helpers that draw the shop screen and time its lottery. The screen makes them anew
// at every opening; none reads the model.
namespace RolvexGame::Shop {

// How an item card looks.
enum class ShopItemState : std::int32_t { Locked = 0, Unselected = 1, Selected = 2 };

// The tab titles, their colours, and the highlight that slides under the selected tab. Tabs:
// 0 common, 1 rare, 2 secret; any other number reads as common.
class TabsHelper {
public:
    TabsHelper(engine::RectTransform& commonTabPanel, engine::RectTransform& rareTabPanel,
               engine::RectTransform& secretTabPanel, engine::RectTransform& selectedTabPanel);

    void refreshPresentation(const Localization::LanguageManager& languageManager);
    // Recolours the titles and sends the highlight, from wherever it is, to the tab's header.
    void setSelectedTab(int selectedTab);
    // Each frame the highlight covers 20 x deltaTime of the way left, and stops once there.
    void update(float deltaTime);

    bool sliding() const { return animateSelectedTab; }

private:
    engine::RectTransform& commonTabPanel;
    engine::RectTransform& rareTabPanel;
    engine::RectTransform& secretTabPanel;
    engine::RectTransform& selectedTabPanel;
    engine::Text* commonText;
    engine::Text* rareText;
    engine::Text* secretText;
    bool animateSelectedTab = false;
    engine::Vec2 destinationSelectedPanel{0.0f};
};

// Which button panel shows, and the buy and get-coins buttons.
class ButtonsHelper {
public:
    ButtonsHelper(engine::SceneObject& commonButtonsPanel, engine::SceneObject& rareButtonsPanel,
                  engine::SceneObject& secretButtonsPanel, engine::Button& buyButton, engine::Button& getCoinsButton,
                  engine::Text& buyButtonText, engine::Text& getCoinsButtonText);

    void setButtonPanels(int selectedTab);
    // No next ball hides the buy button; otherwise it shows the price and can be pressed exactly
    // when the ball is affordable. The get-coins label always reads "+500".
    void refreshButtons(Model::PlayerBallEnum nextAvailableCommonItem, int nextAvailableCommonItemPrice,
                        bool canPurchaseNextAvailableCommonItem);
    // The get-coins button is grey while no video is ready to show; it still takes presses.
    void setRewardedVideoAvailable(bool rewardedVideoAvailable);
    bool rewardedVideoAvailable() const;
    // A press on the grey get-coins button: it shakes its head, no text needed.
    void shakeGetCoinsButton();
    void update(float deltaTime);

private:
    engine::SceneObject& commonButtonsPanel;
    engine::SceneObject& rareButtonsPanel;
    engine::SceneObject& secretButtonsPanel;
    engine::Button& buyButton;
    engine::Button& getCoinsButton;
    engine::Text& buyButtonText;
    engine::Text& getCoinsButtonText;
    float shakeLeft = 0.0f;
    float shakeRestX = 0.0f;
};

// The six common cards and the rare and secret pages. A card is child p of its page (p: the
// ball's place there) with a button on itself and, as its children, 0 the background, 1 the frame
// and 2 the lock shown while the ball is locked.
class ItemsHelper {
public:
    ItemsHelper(engine::RectTransform& commonItemsPage, engine::RectTransform& rareItemsPage,
                engine::RectTransform& secretItemsPage);

    // Selected for `selectedItem`, Unselected for another owned ball, Locked for the rest; the
    // rare and secret pages read "coming soon".
    void refreshShopItems(Model::PlayerBallEnum selectedItem, const std::vector<Model::PlayerBallEnum>& ownedItems);
    void scaleItemPanel(int item, engine::Vec3 scale);
    void setItemState(int item, ShopItemState shopItemState);
    // Null for a place its page has no card for.
    engine::SceneObject* getItemPanel(int item) const;

private:
    engine::RectTransform& commonItemsPage;
    engine::RectTransform& rareItemsPage;
    engine::RectTransform& secretItemsPage;
};

class LotteryCallback {
public:
    virtual ~LotteryCallback() = default;
    virtual void handleLotteryStep() = 0;
    virtual void handleLotteryFinished() = 0;
};

// The lottery's clock: steps at pauses growing from the start wait to the end wait along an
// ease-in cubic over the duration, then one end. Starting again restarts it.
class LotteryHelper {
public:
    LotteryHelper() = default;

    void startLottery(float waitStartTime, float waitEndTime, float loterryDuration, LotteryCallback& lotteryCallback);
    // A step and the end may come in the same frame, the step first.
    void update(float deltaTime);

    bool running() const { return lotteryLerpAnimation; }

private:
    GameFramework::Lerping::LerpHelper lotteryWaitTimeLerpHelper;
    GameFramework::Lerping::WaitForTime waitForTime;
    bool lotteryLerpAnimation = false;
    LotteryCallback* lotteryCallback = nullptr;
};

} // namespace RolvexGame::Shop
