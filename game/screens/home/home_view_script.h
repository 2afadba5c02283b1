#pragma once

#include <optional>

#include "framework/views/ui_view_of.h"
#include "game/model/game_model.h"
#include "game/model/player_ball_enum.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
} // namespace engine
namespace RolvexGame::Shop {
class ShopItemsManager;
}

namespace RolvexGame::Screens {

// What the home screen shows: the level on its map of five, and whether the shop has a ball the
// player can pay for (no shop rules: no mark).
class HomeViewData : public GameFramework::Views::UIViewData {
public:
    HomeViewData(Model::GameModel& gameModel, Shop::ShopItemsManager* shopItemsManager)
        : gameModel(gameModel), shopItemsManager(shopItemsManager) {}

    Model::GameModel& gameModel;
    Shop::ShopItemsManager* shopItemsManager;
};

class HomeViewCallback : public GameFramework::Views::UIViewCallback {
public:
    virtual void onPlayClick() = 0;
    // `homeView` is the view pressed, so that the handler can present it again.
    virtual void onVibrateClick(GameFramework::Views::UIView& homeView) = 0;
    virtual void onSoundClick(GameFramework::Views::UIView& homeView) = 0;
    virtual void onMusicClick(GameFramework::Views::UIView& homeView) = 0;
    virtual void onInstagramClick() = 0;
    virtual void onTikTokClick() = 0;
    virtual void onGDPRClick() = 0;
    virtual void onShopClick() = 0;
};

// The first screen of every level: the group of five levels with the current one marked, the
// title, the invitation to hold, the shop, and a settings panel with vibration, sound, music,
// consent and the publisher's pages. A press anywhere its buttons do not take starts the level, and the same
// finger, still held, rolls the ball.
class HomeViewScript : public GameFramework::Views::UIViewOf<HomeViewData, HomeViewCallback> {
public:
    // Filled by the screen's template.
    engine::Animator* settingsAnimator = nullptr;
    engine::Transform* bonusLevelTitlePanel = nullptr;
    engine::Transform* levelTitlePanel = nullptr;
    engine::SceneObject* level1Panel = nullptr;
    engine::SceneObject* level2Panel = nullptr;
    engine::SceneObject* level3Panel = nullptr;
    engine::SceneObject* level4Panel = nullptr;
    engine::SceneObject* level5Panel = nullptr;
    engine::Text* holdToPlayText = nullptr;
    engine::Image* settingVibrateImage = nullptr;
    engine::Image* settingSoundImage = nullptr;
    engine::Image* settingMusicImage = nullptr;
    engine::RectTransform* shopButtonNotification = nullptr;

    void present(std::shared_ptr<HomeViewData> data, std::shared_ptr<HomeViewCallback> callback) override;
    // The shop mark follows the coins and the owned balls as they change under the open screen.
    void update() override;

    // A press on the screen's own area.
    void onScreenPressed();
    // Bound to the template's buttons.
    void onSettingsClick();
    void onVibrateClick();
    void onSoundClick();
    void onMusicClick();
    void onGDPRClick();
    void onInstagramClick();
    void onTikTokClick();
    void onShopClick();

    bool isSettingsOpen() const { return settingsOpen; }
    // Folds the settings strip when it is out.
    bool onBack() override;

    // A marker of positions 1-4: its current marker shown and scale 1.3 when `selected`; its done
    // mark (second child, when it has one) shown when `done`.
    static void setLevelPanel(engine::SceneObject& panel, bool selected, bool done);
    static void setBonusPanel(engine::SceneObject& panel, bool selected);

private:
    // What the shop mark stands for: the next ball, and whether the coins pay for it.
    struct ShopOffer {
        Model::PlayerBallEnum next = Model::PlayerBallEnum::None;
        bool affordable = false;
        bool operator==(const ShopOffer&) const = default;
    };

    void refreshBonusMap(int level);
    ShopOffer shopOffer() const;
    void refreshShopNotification();
    void setSettingsOpen(bool open);

    bool settingsOpen = false;
    std::shared_ptr<HomeViewData> homeViewData;
    std::shared_ptr<HomeViewCallback> homeViewCallback;
    // The offer the shop button was pressed for: its mark stays hidden until the offer changes.
    std::optional<ShopOffer> seenShopOffer;
};

} // namespace RolvexGame::Screens
