#pragma once

#include <memory>

#include "framework/commands/command.h"
#include "game/screens/coins/coins_reward_effect.h"
#include "game/screens/completed/level_completed_view_script.h"
#include "services/ads_manager.h"

namespace GameFramework::Views {
class UIViewsManager;
}
namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}
namespace RolvexGame::Commands {
class LevelCompletedViewCommand;
}

namespace RolvexGame::CommandHandlers {

// Shows the completed screen with the score counter and pays the level's reward once: plainly,
// or five-fold when a rewarded video has been watched. The score is stored before the coins fly;
// when they have landed both views close and the command finishes.
class LevelCompletedViewCommandHandler : public GameFramework::CommandsManager::CommandHandler,
                                         public Screens::LevelCompletedViewCallback,
                                         public Services::RewardedVideoCallback,
                                         public Screens::CoinsRewardEffectCallback,
                                         public std::enable_shared_from_this<LevelCompletedViewCommandHandler> {
public:
    LevelCompletedViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                                     GameFramework::Views::UIViewsManager& uiViewsManager,
                                     Services::AdsManager& adsManager,
                                     Screens::CoinsRewardEffectManager& coinsRewardEffectManager);

    // Takes a LevelCompletedViewCommand.
    void execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) override;

    void onClaimClick() override;
    void onClaimMultiplierClick() override;
    void handleRewardedVideoComplete() override;
    void onCoinsRewardEffectComplete() override;

private:
    // Pays once: a second claim (a video that ends after a plain claim, a double press) finds
    // the reward paid and does nothing.
    void claimCoins(int coinsReward);
    void finish();

    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager;
    GameFramework::Views::UIViewsManager& uiViewsManager;
    Services::AdsManager& adsManager;
    Screens::CoinsRewardEffectManager& coinsRewardEffectManager;
    std::shared_ptr<Commands::LevelCompletedViewCommand> levelCompletedViewCommand;
    bool paid = false;
};

} // namespace RolvexGame::CommandHandlers
