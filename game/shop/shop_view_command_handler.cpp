/*
 * Opens the shop screen with this handler as its callback, then turns each press into changes to
 * the game settings inside the command's model. The path is the same for buying and equipping:
 * change the settings, save them, then bring the stand and the player's ball up to date. A video
 * takes three calls: the button press asks for it, handleRewardedVideoComplete() pays, and
 * onCoinsRewardEffectComplete() refreshes the screen once the coins have landed. All of them reach
 * the settings through the command stored by execute(), so that must run first.
 */
#include "game/shop/shop_view_command_handler.h"

#include <stdexcept>

#include "game/model/coins.h"
#include "game/model/game_constants.h"
#include "game/sound/game_sounds.h"
#include "game/screens/score/score_view.h"
#include "game/shop/shop_platform_manager.h"
#include "game/shop/shop_view_command.h"
#include "game/world/player/player_manager.h"
#include "services/analytics_manager.h"

namespace RolvexGame::Shop {

using Model::PlayerBallEnum;

ShopViewCommandHandler::ShopViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                                               GameFramework::Views::UIViewsManager& uiViewsManager,
                                               ShopPlatformManager& shopPlatformManager, PlayerManager& playerManager,
                                               Services::AdsManager& adsManager,
                                               Screens::CoinsRewardEffectManager& coinsRewardEffectManager,
                                               Services::AnalyticsManager& analyticsManager)
    : gameSettingsStoreManager(gameSettingsStoreManager),
      uiViewsManager(uiViewsManager),
      shopPlatformManager(shopPlatformManager),
      playerManager(playerManager),
      adsManager(adsManager),
      coinsRewardEffectManager(coinsRewardEffectManager),
      analyticsManager(analyticsManager) {}

// Dereferences the stored command unchecked, so callers need an earlier execute().
Model::GameSettings& ShopViewCommandHandler::gameSettings() const { return shopViewCommand->gameModel.gameSettings; }

void ShopViewCommandHandler::execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) {
    shopViewCommand = std::dynamic_pointer_cast<Commands::ShopViewCommand>(command);
    // The cast yields null for a command of another type. Checking here, before open is set, means
    // a wrong command opens nothing.
    if (!shopViewCommand || !shopViewCommand->shopItemsManager)
        throw std::invalid_argument("ShopViewCommandHandler runs ShopViewCommands with the shop's rules");
    open = true;
    shopPlatformManager.showPlayerBall(gameSettings().currentItem);
    auto data = std::make_shared<ShopViewData>(shopViewCommand->gameModel, *shopViewCommand->shopItemsManager,
                                               &adsManager);
    // shared_from_this() needs this handler to be owned by a shared_ptr already.
    shopView = GameFramework::Views::openView<ShopView>(uiViewsManager, GameConstants::SHOP_VIEW, std::move(data),
                                                       shared_from_this());
    scoreView = GameFramework::Views::getView<Screens::ScoreView>(uiViewsManager, GameConstants::SCORE_VIEW);
}

void ShopViewCommandHandler::onCloseClick() {
    // A second press, for instance during the closing animation, stops here, so one opening
    // finishes its command only once.
    if (!open) return;
    open = false;
    shopPlatformManager.hideShopPlatform();
    uiViewsManager.closeView(GameConstants::SHOP_VIEW, GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
    // The command is kept rather than reset, because a late reward or lottery still needs its
    // model.
    shopViewCommand->commandFinished();
}

// A lottery that ends while the shop closes still buys its ball, but the stand stays hidden.
void ShopViewCommandHandler::showBall(PlayerBallEnum ball) {
    if (open) shopPlatformManager.showPlayerBall(ball);
    playerManager.setPlayerBall(ball);
}

// Ownership, price and equipped ball all change before the single save, so they are stored
// together. A price of 300 reaches changeCoins() as -300. Neither ownership nor the score is
// checked here; the screen does that before calling.
void ShopViewCommandHandler::onShopItemBuy(PlayerBallEnum boughtItem, int price) {
    Model::GameSettings& settings = gameSettings();
    settings.ownedItems.push_back(boughtItem);
    Model::changeCoins(settings, -price, "for ball " + std::to_string(static_cast<int>(boughtItem)));
    settings.currentItem = boughtItem;
    gameSettingsStoreManager.saveGameSettings(settings);
    if (scoreView) scoreView->refreshScore();
    showBall(boughtItem);
    analyticsManager.logButtonClickShopBuyBallEvent();
}

void ShopViewCommandHandler::onShopItemClick(PlayerBallEnum selectedItem) {
    Model::GameSettings& settings = gameSettings();
    settings.currentItem = selectedItem;
    gameSettingsStoreManager.saveGameSettings(settings);
    showBall(selectedItem);
}

void ShopViewCommandHandler::onGetCoinsButtonClick() {
    // The handler passes itself as the callback, so the reward arrives later in
    // handleRewardedVideoComplete().
    adsManager.showRewardedVideo(shared_from_this());
    analyticsManager.logButtonClickShopGetCoinsEvent();
}

void ShopViewCommandHandler::handleRewardedVideoComplete() {
    // Null only before the first execute(); closing the shop does not stop the payment.
    if (!shopViewCommand) return;
    const int coins = GameConstants::SHOP_REWARDED_VIDEO_COINS;
    Sound::audioPlay(Sound::REWARD_PAID);
    // Without a score view there is nowhere for the coins to fly, so only the show is skipped and
    // the payment below still happens.
    if (scoreView) {
        coinsRewardEffectManager.startCoinsRewardEffect(GameConstants::COINS_REWARD_EFFECT_POSITION,
                                                        coinsRewardEffectManager.onEffectPlane(scoreView->getScorePosition()),
                                                        coins, shared_from_this());
        scoreView->startScoreAnimationDelayed(GameConstants::SCORE_ANIMATION_WAIT, GameConstants::SCORE_ANIMATION_DURATION,
                                              coins);
    }
    // Paid and saved before the coins have flown: a kill meanwhile keeps them.
    Model::GameSettings& settings = gameSettings();
    Model::changeCoins(settings, coins, "for a video in the shop");
    gameSettingsStoreManager.saveGameSettings(settings);
}

void ShopViewCommandHandler::onCoinsRewardEffectComplete() {
    if (scoreView) scoreView->refreshScore();
    if (shopView) shopView->refreshButtons();
}

} // namespace RolvexGame::Shop
