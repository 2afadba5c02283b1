#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/shop/shop_view.h"
#include "game/shop/shop_view_helpers.h"

namespace engine {
class Button;
class RectTransform;
class ScrollSnap;
class Text;
} // namespace engine

namespace RolvexGame::Shop {

// The ball shop: three pages (common, rare, secret) in a scroll snap under a strip of tab
// headers, the six common balls as cards, and under the pages a button panel per tab: buy (the
// next ball's price) and get coins (a rewarded video) on the common one. Buying with two or more
// balls still to get runs the lottery first: the highlight hops over the balls not yet owned,
// slower and slower, for five seconds, then the next ball of the win order is bought. The screen
// never changes the model; it reports to its callback.
class ShopViewScript : public ShopView, public LotteryCallback {
public:
    // Filled by the screen's template.
    engine::ScrollSnap* shopScrollSnap = nullptr;   // pages 0 common, 1 rare, 2 secret
    engine::RectTransform* commonItemsPage = nullptr;
    engine::RectTransform* rareItemsPage = nullptr;
    engine::RectTransform* secretItemsPage = nullptr;
    engine::RectTransform* commonTabPanel = nullptr;
    engine::RectTransform* rareTabPanel = nullptr;
    engine::RectTransform* secretTabPanel = nullptr;
    engine::RectTransform* selectedTabPanel = nullptr;
    engine::RectTransform* commonButtonsPanel = nullptr;
    engine::RectTransform* rareButtonsPanel = nullptr;
    engine::RectTransform* secretButtonsPanel = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Button* getCoinsButton = nullptr;
    engine::Text* buyButtonText = nullptr;
    engine::Text* getCoinsButtonText = nullptr;

    // Both are needed: std::invalid_argument without either; std::logic_error when the template
    // left a field empty.
    void present(std::shared_ptr<ShopViewData> data, std::shared_ptr<ShopViewCallback> callback) override;
    void refreshButtons() override;

    // Bound to the controls by the template.
    void onTabPanel0Click();
    void onTabPanel1Click();
    void onTabPanel2Click();
    void onSwipePanelChaged();
    void onShopItemClick(int item);
    void onBuyShopItemButtonClick();
    void onGetCoinsButtonClick();
    void onCloseClick();
    // As the close button.
    bool onBack() override {
        onCloseClick();
        return true;
    }

    void handleLotteryStep() override;
    void handleLotteryFinished() override;

    void update() override;

    // For tests and tools: what the screen shows now.
    int selectedTab() const { return currentSelectedTab; }
    bool lotteryRunning() const { return lotteryHelper && lotteryHelper->running(); }
    // The ball the lottery enlarged last; None outside a lottery.
    Model::PlayerBallEnum highlightedItem() const { return highlighted; }

private:
    void refreshView();
    void buyNextItem();
    int generateRandomNumber(int from, int to);
    void requireFields() const;
    void followRewardedVideo();

    std::shared_ptr<ShopViewData> shopViewData;
    std::shared_ptr<ShopViewCallback> shopViewCallback;
    int currentSelectedTab = 0;
    std::optional<TabsHelper> tabsHelper;
    std::optional<ButtonsHelper> buttonsHelper;
    std::optional<ItemsHelper> itemsHelper;
    std::optional<LotteryHelper> lotteryHelper;
    std::vector<Model::PlayerBallEnum> ownedCommonItems;
    std::vector<Model::PlayerBallEnum> availableCommonItems;
    Model::PlayerBallEnum nextAvailableCommonItem = Model::PlayerBallEnum::None;
    int nextAvailableCommonItemPrice = 0;
    int lastRandom = 0;
    Model::PlayerBallEnum highlighted = Model::PlayerBallEnum::None;
    Services::RewardedVideoWatch videoWatch;
};

} // namespace RolvexGame::Shop
