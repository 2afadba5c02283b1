/*
 * Turns tab numbers, ball numbers and elapsed time into changes on the engine's UI objects. The
 * screen pushes state in through the set and refresh methods, which write at once, and passes each
 * frame's time to the update methods. Movement is split between the two: setSelectedTab() and
 * shakeGetCoinsButton() only record a target or a remaining time, which later updates use up.
 * LotteryHelper touches no UI and reports through its callback instead. The helpers keep
 * references to the UI objects they are given, so those must outlive them.
 */
#include "game/shop/shop_view_helpers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/i18n/language_manager.h"
#include "game/model/game_constants.h"

namespace RolvexGame::Shop {

using Model::PlayerBallEnum;

namespace {

engine::Vec4 colorOf(engine::Color32 c) { return c.toVec4(); }

engine::Text* firstText(engine::SceneObject& object) { return object.getComponentInChildren<engine::Text>(true); }

// Returns null when the panel has too few children, so callers check the result before colouring
// it.
engine::Image* imageOfChild(engine::SceneObject& panel, std::size_t index) {
    if (panel.transform().childCount() <= index) return nullptr;
    return panel.transform().child(index).sceneObject().getComponent<engine::Image>();
}

// Ignores a missing text and writes only a changed value, so repeated refreshes leave an unchanged
// label alone.
void setText(engine::Text* text, std::string_view value) {
    if (text && text->text != value) text->text = value;
}

} // namespace

// ---- tabs

TabsHelper::TabsHelper(engine::RectTransform& commonTabPanel, engine::RectTransform& rareTabPanel,
                       engine::RectTransform& secretTabPanel, engine::RectTransform& selectedTabPanel)
    : commonTabPanel(commonTabPanel),
      rareTabPanel(rareTabPanel),
      secretTabPanel(secretTabPanel),
      selectedTabPanel(selectedTabPanel),
      commonText(firstText(commonTabPanel.sceneObject())),
      rareText(firstText(rareTabPanel.sceneObject())),
      secretText(firstText(secretTabPanel.sceneObject())) {}

void TabsHelper::refreshPresentation(const Localization::LanguageManager& languageManager) {
    const auto& texts = languageManager.getLanguageTexts();
    setText(commonText, texts.shop_common_key());
    setText(rareText, texts.shop_rare_key());
    setText(secretText, texts.shop_secret_key());
}

void TabsHelper::setSelectedTab(int selectedTab) {
    // All titles go back to the unselected colour first, so the previous tab need not be
    // remembered.
    for (engine::Text* text : {commonText, rareText, secretText})
        if (text) text->color = colorOf(GameConstants::SHOP_TAB_TEXT_UNSELECTED_COLOR);
    engine::Text* selected = selectedTab == 2 ? secretText : selectedTab == 1 ? rareText : commonText;
    if (selected) selected->color = colorOf(GameConstants::SHOP_TAB_TEXT_SELECTED_COLOR);
    const engine::RectTransform& header =
        selectedTab == 1 ? rareTabPanel : selectedTab == 2 ? secretTabPanel : commonTabPanel;
    // Anchored positions rather than laid-out ones: they hold before the first layout too. The
    // highlight shares the headers' parent and anchors.
    destinationSelectedPanel = header.anchoredPosition;
    animateSelectedTab = true;
}

void TabsHelper::update(float deltaTime) {
    if (!animateSelectedTab) return;
    // At 60 frames a second this is about 0.33, so a third of the remaining way is covered. From
    // 0.05 s upwards the clamp gives 1 and the highlight lands on the target; without it a long
    // frame would overshoot.
    const float t = std::clamp(deltaTime * 20.0f, 0.0f, 1.0f);
    const engine::Vec2 p = selectedTabPanel.anchoredPosition;
    const engine::Vec2 next = p + t * (destinationSelectedPanel - p);
    selectedTabPanel.setPosition(next);
    const engine::Vec2 left = next - destinationSelectedPanel;
    // Compares the squared distance, which avoids a square root; the limit amounts to about
    // 0.00001 units.
    if (left.x * left.x + left.y * left.y < 9.9999994e-11f) animateSelectedTab = false;
}

// ---- buttons

ButtonsHelper::ButtonsHelper(engine::SceneObject& commonButtonsPanel, engine::SceneObject& rareButtonsPanel,
                             engine::SceneObject& secretButtonsPanel, engine::Button& buyButton,
                             engine::Button& getCoinsButton, engine::Text& buyButtonText,
                             engine::Text& getCoinsButtonText)
    : commonButtonsPanel(commonButtonsPanel),
      rareButtonsPanel(rareButtonsPanel),
      secretButtonsPanel(secretButtonsPanel),
      buyButton(buyButton),
      getCoinsButton(getCoinsButton),
      buyButtonText(buyButtonText),
      getCoinsButtonText(getCoinsButtonText) {}

// Hides all three panels before showing one, so no earlier panel stays visible. Tab 1 shows rare,
// 2 shows secret, and 0 or any other number shows common.
void ButtonsHelper::setButtonPanels(int selectedTab) {
    commonButtonsPanel.setActive(false);
    rareButtonsPanel.setActive(false);
    secretButtonsPanel.setActive(false);
    (selectedTab == 1 ? rareButtonsPanel : selectedTab == 2 ? secretButtonsPanel : commonButtonsPanel).setActive(true);
}

void ButtonsHelper::refreshButtons(PlayerBallEnum nextAvailableCommonItem, int nextAvailableCommonItemPrice,
                                   bool canPurchaseNextAvailableCommonItem) {
    // With no ball left to buy, the price and the purchase flag are ignored.
    if (nextAvailableCommonItem == PlayerBallEnum::None) {
        buyButton.sceneObject().setActive(false);
    } else {
        setText(&buyButtonText, std::to_string(nextAvailableCommonItemPrice));
        buyButton.sceneObject().setActive(true);
        // A ball that costs too much keeps its button and price on screen; only pressing is
        // switched off.
        buyButton.setInteractable(canPurchaseNextAvailableCommonItem);
    }
    setText(&getCoinsButtonText, "+" + std::to_string(GameConstants::SHOP_REWARDED_VIDEO_COINS));
}

void ButtonsHelper::setRewardedVideoAvailable(bool rewardedVideoAvailable) {
    // Uses the button's unavailable state, not its interactable one, because a press must still
    // arrive to trigger the shake.
    getCoinsButton.setUnavailable(!rewardedVideoAvailable);
}

// Reads the state back from the button, so there is no second flag to keep in step.
bool ButtonsHelper::rewardedVideoAvailable() const { return !getCoinsButton.unavailable(); }

namespace {
// Together these give 0.4 x 9 = 3.6 swings, each narrower than the last.
constexpr float kShakeTime = 0.4f;
constexpr float kShakeWidth = 16.0f;  // canvas units
constexpr float kShakesPerSecond = 9.0f;
} // namespace

void ButtonsHelper::shakeGetCoinsButton() {
    auto* rect = getCoinsButton.getComponent<engine::RectTransform>();
    if (!rect) return;
    // The rest position is read only when no shake is running. If a button resting at 100 is
    // pressed again while at 108, the shake restarts but 100 is kept; otherwise the button would
    // creep sideways with each press.
    if (shakeLeft <= 0.0f) shakeRestX = rect->anchoredPosition.x;
    shakeLeft = kShakeTime;
}

void ButtonsHelper::update(float deltaTime) {
    if (shakeLeft <= 0.0f) return;
    auto* rect = getCoinsButton.getComponent<engine::RectTransform>();
    if (!rect) return;
    // Stopping at exactly 0 makes the last offset 0, so the button returns to its rest position
    // even after a long frame. Midway, with 0.3 s left, t is 0.1 and the width 16 x 0.75 = 12; the
    // sine is about -0.59, so the offset is about -7.
    shakeLeft = std::max(shakeLeft - deltaTime, 0.0f);
    const float t = kShakeTime - shakeLeft;
    // A sideways shake that dies away, ending where it started.
    const float offset = kShakeWidth * (shakeLeft / kShakeTime) * std::sin(t * kShakesPerSecond * 2.0f * glm::pi<float>());
    rect->anchoredPosition.x = shakeRestX + offset;
}

// ---- items

ItemsHelper::ItemsHelper(engine::RectTransform& commonItemsPage, engine::RectTransform& rareItemsPage,
                         engine::RectTransform& secretItemsPage)
    : commonItemsPage(commonItemsPage), rareItemsPage(rareItemsPage), secretItemsPage(secretItemsPage) {}

void ItemsHelper::refreshShopItems(PlayerBallEnum selectedItem, const std::vector<PlayerBallEnum>& ownedItems) {
    for (int i = 0; i < GameConstants::SHOP_PAGE_ITEMS; ++i) {
        // The loop index serves both as the ball's enum value and as its card number.
        const auto item = PlayerBallEnum(i);
        const bool owned = std::find(ownedItems.begin(), ownedItems.end(), item) != ownedItems.end();
        // Selected is tested before ownership. With ball 2 selected and 0, 2 and 4 owned, card 2
        // is Selected, 0 and 4 are Unselected and the rest Locked. The selected ball is a
        // parameter because the screen redraws the cards before the model has changed.
        setItemState(i, item == selectedItem ? ShopItemState::Selected
                        : owned              ? ShopItemState::Unselected
                                             : ShopItemState::Locked);
    }
    const auto& texts = Localization::LanguageManager::getInstance().getLanguageTexts();
    setText(firstText(rareItemsPage.sceneObject()), texts.shop_coming_soon_key());
    setText(firstText(secretItemsPage.sceneObject()), texts.shop_coming_soon_key());
}

engine::SceneObject* ItemsHelper::getItemPanel(int item) const {
    // Balls 0 to 5 are on the common page, 6 to 11 on the rare page and 12 upwards on the secret
    // page. Ball 8 is therefore child 2 of the rare page, and ball 14 child 2 of the secret page.
    const engine::RectTransform& page = item <= 5 ? commonItemsPage : item > 11 ? secretItemsPage : rareItemsPage;
    const int place = item <= 5 ? item : item > 11 ? item - 12 : item - 6;
    // The sign is tested first because a negative place would turn into a huge number when cast to
    // size_t.
    if (place < 0 || static_cast<std::size_t>(place) >= page.transform().childCount()) return nullptr;
    return &page.transform().child(static_cast<std::size_t>(place)).sceneObject();
}

void ItemsHelper::scaleItemPanel(int item, engine::Vec3 scale) {
    if (engine::SceneObject* panel = getItemPanel(item)) panel->transform().setLocalScale(scale);
}

// Sets every part of the card on each call, whatever its earlier state was. Parts the card lacks
// are skipped.
void ItemsHelper::setItemState(int item, ShopItemState shopItemState) {
    engine::SceneObject* panel = getItemPanel(item);
    if (!panel) return;
    const engine::Vec4 lockedBack = colorOf(GameConstants::SHOP_ITEM_LOCKED_BACK_COLOR);
    auto* button = panel->getComponent<engine::Button>();
    engine::Image* background = imageOfChild(*panel, 0);
    engine::Image* frame = imageOfChild(*panel, 1);
    engine::SceneObject* lock =
        panel->transform().childCount() > 2 ? &panel->transform().child(2).sceneObject() : nullptr;
    if (button) {
        engine::ColorBlock colors = button->colors();
        colors.disabledColor = lockedBack;
        // The colours are edited in a copy and handed back only if they differ, so a repeated
        // refresh does not set them again.
        if (!(colors == button->colors())) button->setColors(colors);
    }
    const bool locked = shopItemState == ShopItemState::Locked;
    if (button) button->setInteractable(!locked);
    if (background) background->color = locked ? lockedBack : engine::Vec4(1.0f);
    if (lock) lock->setActive(locked);
    if (frame)
        frame->color = colorOf(locked ? GameConstants::SHOP_ITEM_LOCKED_BORDER_COLOR
                               : shopItemState == ShopItemState::Unselected ? GameConstants::SHOP_ITEM_UNSELECTED_COLOR
                                                                            : GameConstants::SHOP_ITEM_SELECTED_COLOR);
}

// ---- lottery clock

void LotteryHelper::startLottery(float waitStartTime, float waitEndTime, float loterryDuration,
                                 LotteryCallback& callback) {
    // Only a pointer is kept, so the callback must live until the lottery ends.
    lotteryCallback = &callback;
    lotteryWaitTimeLerpHelper.startLerp(waitStartTime, waitEndTime, loterryDuration,
                                        GameFramework::Lerping::LerpEase::EaseInCubic);
    // The first step comes after the start wait, not at once.
    waitForTime.start(waitStartTime);
    lotteryLerpAnimation = true;
}

void LotteryHelper::update(float deltaTime) {
    if (!lotteryLerpAnimation) return;
    // The pause length advances every frame, but a pause already running keeps the length it
    // started with. Going from 0.1 to 0.5, the ease-in cubic gives 0.1 + 0.4 x 0.125 = 0.15 at
    // half time, so most of the slowing down comes late.
    const float wait = lotteryWaitTimeLerpHelper.updateLerp(deltaTime);
    if (waitForTime.update(deltaTime)) {
        // The next pause is started before the callback runs. A frame gives at most one step,
        // however long it lasted.
        waitForTime.start(wait);
        lotteryCallback->handleLotteryStep();
    }
    if (lotteryWaitTimeLerpHelper.doneLerp()) {
        // Cleared before the callback, so a lottery started from inside it would not be switched
        // off again here. The end does not wait for the current pause to run out.
        lotteryLerpAnimation = false;
        lotteryCallback->handleLotteryFinished();
    }
}

} // namespace RolvexGame::Shop
