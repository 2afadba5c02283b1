/*
 * Shows the shop to the player and passes presses on to the ShopViewCallback after checking them
 * against the model. present() comes first: it stores the data and callback and creates the
 * helpers the other methods use. refreshView() copies what is owned, available and next to buy
 * from the model into fields and hands them to the helpers, while update() drives their movement
 * and the video check. A buy press leads to buyNextItem(), either directly or through a lottery
 * that reports back to this class.
 */
#include "game/shop/shop_view_script.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/random/random.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_snap.h"
#include "framework/helpers/vibrations_manager.h"
#include "game/i18n/language_manager.h"
#include "game/model/game_constants.h"
#include "game/sound/game_sounds.h"

namespace RolvexGame::Shop {

using GameFramework::Vibrations::VibrationsManager;
using Model::PlayerBallEnum;

namespace {
const engine::Vec3 kLotteryScale{1.1f, 1.1f, 1.1f};
const engine::Vec3 kPlainScale{1.0f, 1.0f, 1.0f};
} // namespace

void ShopViewScript::requireFields() const {
    // Pointers of different types fit one table as const void*, and the name beside each lets the
    // error say which field is unset. present() dereferences them right after this check.
    const std::pair<const void*, const char*> fields[] = {
        {shopScrollSnap, "shopScrollSnap"},         {commonItemsPage, "commonItemsPage"},
        {rareItemsPage, "rareItemsPage"},           {secretItemsPage, "secretItemsPage"},
        {commonTabPanel, "commonTabPanel"},         {rareTabPanel, "rareTabPanel"},
        {secretTabPanel, "secretTabPanel"},         {selectedTabPanel, "selectedTabPanel"},
        {commonButtonsPanel, "commonButtonsPanel"}, {rareButtonsPanel, "rareButtonsPanel"},
        {secretButtonsPanel, "secretButtonsPanel"}, {buyButton, "buyButton"},
        {getCoinsButton, "getCoinsButton"},         {buyButtonText, "buyButtonText"},
        {getCoinsButtonText, "getCoinsButtonText"},
    };
    for (const auto& [field, name] : fields)
        if (!field) throw std::logic_error("ShopViewScript on '" + sceneObject().name() + "': " + name + " is not set");
}

void ShopViewScript::present(std::shared_ptr<ShopViewData> typedData, std::shared_ptr<ShopViewCallback> typedCallback) {
    // All checks run before any member changes, so a failed call leaves the previous data,
    // callback and helpers in place.
    if (!typedData) throw std::invalid_argument("ShopViewScript on '" + sceneObject().name() + "' needs a ShopViewData");
    if (!typedCallback)
        throw std::invalid_argument("ShopViewScript on '" + sceneObject().name() + "' needs a ShopViewCallback");
    requireFields();

    shopViewData = std::move(typedData);
    shopViewCallback = std::move(typedCallback);
    // New helpers at every opening: a lottery left from the last one ends here, without a purchase.
    tabsHelper.emplace(*commonTabPanel, *rareTabPanel, *secretTabPanel, *selectedTabPanel);
    buttonsHelper.emplace(commonButtonsPanel->sceneObject(), rareButtonsPanel->sceneObject(),
                          secretButtonsPanel->sceneObject(), *buyButton, *getCoinsButton, *buyButtonText,
                          *getCoinsButtonText);
    itemsHelper.emplace(*commonItemsPage, *rareItemsPage, *secretItemsPage);
    lotteryHelper.emplace();
    highlighted = PlayerBallEnum::None;
    // The scale lives on the cards, not in the helper, so a lottery cut short could leave one
    // enlarged.
    for (int i = 0; i < GameConstants::SHOP_PAGE_ITEMS; ++i) itemsHelper->scaleItemPanel(i, kPlainScale);

    // Set before refreshView(), which uses it to choose the button panel.
    currentSelectedTab = 0;
    if (shopScrollSnap->targetPage() != 0) shopScrollSnap->goToPage(0);
    refreshView();
    // The watch starts afresh for this opening and is polled at once, without waiting for the next
    // update().
    videoWatch.reset();
    followRewardedVideo();
}

void ShopViewScript::followRewardedVideo() {
    videoWatch.poll(shopViewData->adsManager,
                    [this](bool available) { buttonsHelper->setRewardedVideoAvailable(available); });
}

void ShopViewScript::refreshView() {
    const Model::GameModel& model = shopViewData->gameModel;
    const ShopItemsManager& shop = shopViewData->shopItemsManager;
    ownedCommonItems = shop.getOwnedCommonItems(model);
    availableCommonItems = shop.getAvailableCommonItems(model);
    nextAvailableCommonItem = shop.getNextAvailableCommonItem(model);
    // When every common ball is owned, the price is asked for None; the buttons helper then
    // ignores it.
    nextAvailableCommonItemPrice = shop.getCommonItemPrice(nextAvailableCommonItem);
    tabsHelper->refreshPresentation(Localization::LanguageManager::getInstance());
    itemsHelper->refreshShopItems(model.gameSettings.currentItem, model.gameSettings.ownedItems);
    buttonsHelper->setButtonPanels(currentSelectedTab);
    // Comes last because it reads the next ball and price stored above.
    refreshButtons();
}

// The ball and price come from the last refreshView(), but whether the score covers them is asked
// anew. That is enough after coins were added, since coins do not change which ball is next.
void ShopViewScript::refreshButtons() {
    if (!shopViewData) return;
    const bool canPurchase = shopViewData->shopItemsManager.canPurchaseNextAvailableCommonItem(shopViewData->gameModel);
    buttonsHelper->refreshButtons(nextAvailableCommonItem, nextAvailableCommonItemPrice, canPurchase);
}

void ShopViewScript::update() {
    // present() sets the data and creates the helpers in one call, so this check covers them too.
    if (!shopViewData) return;
    const float dt = deltaTime();
    lotteryHelper->update(dt);
    tabsHelper->update(dt);
    buttonsHelper->update(dt);
    followRewardedVideo();
}

// The tab methods only ask for a page. The colours, highlight and button panel follow in
// onSwipePanelChanged(), so that is the one place where the current tab changes after opening.
void ShopViewScript::onTabPanel0Click() {
    shopScrollSnap->goToPage(0);
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}
void ShopViewScript::onTabPanel1Click() {
    shopScrollSnap->goToPage(1);
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}
void ShopViewScript::onTabPanel2Click() {
    shopScrollSnap->goToPage(2);
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

void ShopViewScript::onSwipePanelChaged() {
    if (!shopViewData) return;
    // Takes the page the scroll is heading for, so the tab need not wait for it to arrive.
    currentSelectedTab = shopScrollSnap->targetPage();
    tabsHelper->setSelectedTab(currentSelectedTab);
    buttonsHelper->setButtonPanels(currentSelectedTab);
    VibrationsManager::triggerLightImpact();
}

void ShopViewScript::onShopItemClick(int item) {
    if (!shopViewData) return;
    const auto& settings = shopViewData->gameModel.gameSettings;
    const auto ball = PlayerBallEnum(item);
    // Pressing the equipped ball does nothing: no save, no sound.
    if (ball == settings.currentItem) return;
    // Cards of locked balls cannot be pressed; a ball the player does not own is never equipped.
    if (std::find(settings.ownedItems.begin(), settings.ownedItems.end(), ball) == settings.ownedItems.end()) return;
    // The model still holds the old ball here, so the new one is passed explicitly. Going from
    // ball 1 to 3, card 3 becomes Selected and card 1 Unselected.
    itemsHelper->refreshShopItems(ball, settings.ownedItems);
    shopViewCallback->onShopItemClick(ball);
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::EQUIP);
}

void ShopViewScript::onBuyShopItemButtonClick() {
    if (!shopViewData || nextAvailableCommonItem == PlayerBallEnum::None) return;
    // The score may have changed since the button was drawn, so a refused press also brings the
    // button up to date.
    if (!shopViewData->shopItemsManager.canPurchaseNextAvailableCommonItem(shopViewData->gameModel)) {
        refreshButtons();
        return;
    }
    // With one ball left there is nothing to draw among. Otherwise the lottery is only a show: the
    // ball bought is the next of the win order, not the last one highlighted. No coins are taken
    // until it ends, and a press meanwhile restarts its clock.
    if (availableCommonItems.size() == 1)
        buyNextItem();
    else
        lotteryHelper->startLottery(GameConstants::SHOP_LOTTERY_WAIT_START_TIME, GameConstants::SHOP_LOTTERY_WAIT_END_TIME,
                                    GameConstants::SHOP_LOTTERY_DURATION, *this);
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

// The purchase itself: the next ball of the win order as the model has it now, and only while
// the score covers it, so a stale screen can neither sell an owned ball nor sell on credit.
void ShopViewScript::buyNextItem() {
    const Model::GameModel& model = shopViewData->gameModel;
    const ShopItemsManager& shop = shopViewData->shopItemsManager;
    if (shop.canPurchaseNextAvailableCommonItem(model)) {
        const PlayerBallEnum next = shop.getNextAvailableCommonItem(model);
        // This call adds the ball to the model and takes its price, so refreshView() must follow
        // it to find the next ball. The refresh also runs when the purchase was refused, which
        // corrects a stale screen.
        shopViewCallback->onShopItemBuy(next, shop.getCommonItemPrice(next));
        Sound::audioPlay(Sound::PURCHASE);
    }
    refreshView();
}

void ShopViewScript::onGetCoinsButtonClick() {
    if (!shopViewCallback) return;
    // The press counts even with no video to show; the player sees the button refuse.
    if (!buttonsHelper->rewardedVideoAvailable()) buttonsHelper->shakeGetCoinsButton();
    shopViewCallback->onGetCoinsButtonClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

void ShopViewScript::onCloseClick() {
    if (!shopViewCallback) return;
    // Neither the data nor the lottery is cleared here, so a running lottery goes on for as long
    // as update() is called.
    shopViewCallback->onCloseClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

void ShopViewScript::handleLotteryStep() {
    // An empty list would make the index range below 0 to -1.
    if (availableCommonItems.empty()) return;
    const int index = generateRandomNumber(0, static_cast<int>(availableCommonItems.size()) - 1);
    highlighted = availableCommonItems[static_cast<std::size_t>(index)];
    // Every card is rescaled, so the one enlarged by the step before shrinks in the same pass.
    for (int i = 0; i < GameConstants::SHOP_PAGE_ITEMS; ++i)
        itemsHelper->scaleItemPanel(i, i == static_cast<int>(highlighted) ? kLotteryScale : kPlainScale);
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::TICK);
}

void ShopViewScript::handleLotteryFinished() {
    // Done before buying, because refreshView() redraws the cards' colours and locks but not their
    // scale.
    for (int i = 0; i < GameConstants::SHOP_PAGE_ITEMS; ++i) itemsHelper->scaleItemPanel(i, kPlainScale);
    highlighted = PlayerBallEnum::None;
    buyNextItem();
    VibrationsManager::triggerLightImpact();
}

// Never the index of the step before, so the highlight always hops.
int ShopViewScript::generateRandomNumber(int from, int to) {
    // With a single value to choose, the loop below could never find a different one and would not
    // end.
    if (to <= from) return lastRandom = from;
    engine::Random& random = engine().random();
    // The upper bound is passed as to + 1 so that `to` itself can be drawn. With 0 to 2 and a last
    // index of 1, drawing repeats until it gives 0 or 2.
    int r = random.range(from, to + 1);
    while (r == lastRandom) r = random.range(from, to + 1);
    lastRandom = r;
    return r;
}

} // namespace RolvexGame::Shop
