#pragma once

#include <memory>

#include "framework/commands/command.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/coins/coins_reward_effect.h"
#include "game/shop/shop_view.h"
#include "services/ads_manager.h"

class PlayerManager;
class ShopPlatformManager;

namespace RolvexGame::Commands {
class ShopViewCommand;
}
namespace RolvexGame::Screens {
class ScoreView;
}
namespace RolvexGame::Services {
class AnalyticsManager;
}

namespace RolvexGame::Shop {

// Runs the shop command: opens the shop screen above the home screen with the turning stand
// above it, and carries out what the player does there: buying, equipping, coins for a video.
// Every change is saved at once. The command finishes when the shop closes; a video's reward or
// its coins arriving after that are still paid and saved.
class ShopViewCommandHandler : public GameFramework::CommandsManager::CommandHandler,
                               public ShopViewCallback,
                               public Services::RewardedVideoCallback,
                               public Screens::CoinsRewardEffectCallback,
                               public std::enable_shared_from_this<ShopViewCommandHandler> {
public:
    ShopViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                           GameFramework::Views::UIViewsManager& uiViewsManager,
                           ShopPlatformManager& shopPlatformManager, PlayerManager& playerManager,
                           Services::AdsManager& adsManager, Screens::CoinsRewardEffectManager& coinsRewardEffectManager,
                           Services::AnalyticsManager& analyticsManager);

    void execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) override;

    void onCloseClick() override;
    void onShopItemClick(Model::PlayerBallEnum selectedItem) override;
    void onShopItemBuy(Model::PlayerBallEnum boughtItem, int price) override;
    void onGetCoinsButtonClick() override;

    void handleRewardedVideoComplete() override;
    void onCoinsRewardEffectComplete() override;

private:
    Model::GameSettings& gameSettings() const;
    void showBall(Model::PlayerBallEnum ball);

    std::shared_ptr<Commands::ShopViewCommand> shopViewCommand;
    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager;
    GameFramework::Views::UIViewsManager& uiViewsManager;
    ShopPlatformManager& shopPlatformManager;
    PlayerManager& playerManager;
    Services::AdsManager& adsManager;
    Screens::CoinsRewardEffectManager& coinsRewardEffectManager;
    ShopView* shopView = nullptr;
    Screens::ScoreView* scoreView = nullptr;
    Services::AnalyticsManager& analyticsManager;
    bool open = false;
};

} // namespace RolvexGame::Shop
