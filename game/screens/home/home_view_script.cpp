/*
 * Fills the home screen from the game model and passes its presses on to a callback. present()
 * stores the data and callback and sets the title, the map and the marks; update() then keeps the
 * switch marks and the shop mark in step with the model. The title and the map are refreshed by
 * present() alone, so a changed level shows only after another present(). Two pieces of state last
 * between calls: whether the settings strip is out, and the shop offer the player has already
 * pressed for.
 */
#include "game/screens/home/home_view_script.h"

#include <stdexcept>
#include <string>

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/helpers/vibrations_manager.h"
#include "game/sound/game_sounds.h"
#include "game/i18n/language_manager.h"
#include "game/model/game_constants.h"
#include "game/shop/shop_items_manager.h"

namespace RolvexGame::Screens {

using GameFramework::Vibrations::VibrationsManager;
using GameFramework::Views::requireField;

namespace {

// The result can be null, so both callers test it before writing a title.
engine::Text* firstText(engine::Transform& panel) { return panel.sceneObject().getComponentInChildren<engine::Text>(true); }

} // namespace

// Null data throws before a member changes, so the view keeps what it was last presented with. A
// null callback is accepted; the click methods test for it.
void HomeViewScript::present(std::shared_ptr<HomeViewData> data, std::shared_ptr<HomeViewCallback> callback) {
    if (!data) throw std::invalid_argument("HomeViewScript needs a HomeViewData");
    requireField(*this, settingsAnimator, "settingsAnimator");
    requireField(*this, bonusLevelTitlePanel, "bonusLevelTitlePanel");
    requireField(*this, levelTitlePanel, "levelTitlePanel");
    requireField(*this, level1Panel, "level1Panel");
    requireField(*this, level2Panel, "level2Panel");
    requireField(*this, level3Panel, "level3Panel");
    requireField(*this, level4Panel, "level4Panel");
    requireField(*this, level5Panel, "level5Panel");
    requireField(*this, holdToPlayText, "holdToPlayText");
    requireField(*this, settingVibrateImage, "settingVibrateImage");
    requireField(*this, settingSoundImage, "settingSoundImage");
    requireField(*this, settingMusicImage, "settingMusicImage");
    requireField(*this, shopButtonNotification, "shopButtonNotification");
    homeViewData = std::move(data);
    homeViewCallback = std::move(callback);

    // `data` has been moved from by now, so the model is read through the member.
    const Model::GameModel& model = homeViewData->gameModel;
    const Model::GameSettings& settings = model.gameSettings;
    const auto& texts = Localization::LanguageManager::getInstance().getLanguageTexts();
    refreshBonusMap(settings.level);

    bool bonus = Model::GameModel::isBonusLevel(settings.level);
    // Both panels are set each time, so the title of the other kind disappears when the view is
    // presented again for a new level.
    levelTitlePanel->sceneObject().setActive(!bonus);
    bonusLevelTitlePanel->sceneObject().setActive(bonus);
    if (bonus) {
        if (engine::Text* title = firstText(*bonusLevelTitlePanel)) title->text = texts.bonus_level_key();
    } else if (engine::Text* title = firstText(*levelTitlePanel)) {
        // The displayed number: it keeps counting after the thirty levels start over.
        title->text = std::string(texts.level_key()) + " " + std::to_string(settings.levelDisplay);
    }
    holdToPlayText->text = texts.hold_to_play_key();
    settingVibrateImage->sceneObject().setActive(settings.vibrate);
    settingSoundImage->sceneObject().setActive(settings.sound);
    settingMusicImage->sceneObject().setActive(settings.music);
    // Forgetting the pressed offer lets an affordable ball be marked again. It has to come before
    // the refresh, which would otherwise keep the mark hidden for the same offer.
    seenShopOffer.reset();
    refreshShopNotification();
}

void HomeViewScript::update() {
    // Until present() has stored the data there is no model to follow.
    if (!homeViewData) return;
    refreshShopNotification();
    // The pause's switches change the settings under this screen.
    const Model::GameSettings& settings = homeViewData->gameModel.gameSettings;
    // setActive runs only for a mark whose state differs, so an update with unchanged settings
    // leaves these objects alone.
    for (auto [mark, on] : {std::pair{settingVibrateImage, settings.vibrate}, std::pair{settingSoundImage, settings.sound},
                            std::pair{settingMusicImage, settings.music}})
        if (mark->sceneObject().activeSelf() != on) mark->sceneObject().setActive(on);
}

// Without a shop manager the default offer comes back, not affordable, which keeps the mark
// hidden. homeViewData is dereferenced unchecked, so callers must make sure it is set.
HomeViewScript::ShopOffer HomeViewScript::shopOffer() const {
    const Shop::ShopItemsManager* shop = homeViewData->shopItemsManager;
    if (!shop) return {};
    const Model::GameModel& model = homeViewData->gameModel;
    return {shop->getNextAvailableCommonItem(model), shop->canPurchaseNextAvailableCommonItem(model)};
}

void HomeViewScript::refreshShopNotification() {
    ShopOffer offer = shopOffer();
    // Pressing at {ball A, affordable} hides the mark. If the coins then fall short, the offer
    // differs from the seen one, which is dropped; once A is affordable again the mark returns.
    if (seenShopOffer && *seenShopOffer != offer) seenShopOffer.reset();
    bool show = offer.affordable && !seenShopOffer;
    if (shopButtonNotification->sceneObject().activeSelf() != show) shopButtonNotification->sceneObject().setActive(show);
}

// Level 7 gives (6 % 5 + 5) % 5 + 1 = 2: the first marker is done and the second selected. Adding
// 5 keeps the place within 1 to 5 for levels below 1 too, where % yields a negative remainder:
// level 0 gives 5.
void HomeViewScript::refreshBonusMap(int level) {
    // The place of the level in its group of five; a multiple of five is the bonus level, 5.
    int p = ((level - 1) % 5 + 5) % 5 + 1;
    engine::SceneObject* markers[] = {level1Panel, level2Panel, level3Panel, level4Panel};
    // On level 10 the place is 5, so these four are all done and none is selected; only the fifth
    // panel is enlarged.
    for (int i = 1; i <= 4; ++i) setLevelPanel(*markers[i - 1], i == p, i < p);
    setBonusPanel(*level5Panel, p == 5);
}

// The marks are found by child position, so reordering the template's children would switch the
// wrong objects. The count checks let a panel without these children pass; it just gets its scale.
void HomeViewScript::setLevelPanel(engine::SceneObject& panel, bool selected, bool done) {
    engine::Transform& t = panel.transform();
    if (t.childCount() > 0 && t.child(0).childCount() > 0) t.child(0).child(0).sceneObject().setActive(selected);
    float s = selected ? 1.3f : 1.0f;
    // The normal scale is written as well, so a marker enlarged for an earlier level shrinks back.
    t.setLocalScale(engine::Vec3(s));
    if (t.childCount() >= 2) t.child(1).sceneObject().setActive(done);
}

void HomeViewScript::setBonusPanel(engine::SceneObject& panel, bool selected) {
    panel.transform().setLocalScale(engine::Vec3(selected ? 1.3f : 1.0f));
}

void HomeViewScript::onScreenPressed() {
    // A press beside the open strip only folds it: the player was closing the settings.
    if (settingsOpen) {
        setSettingsOpen(false);
        return;
    }
    if (homeViewCallback) homeViewCallback->onPlayClick();
}

void HomeViewScript::onSettingsClick() {
    setSettingsOpen(!settingsOpen);
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

// The flag and the animator's parameter are set together here, and changing settingsOpen elsewhere
// would let them drift apart. A press on the screen calls this directly, so that fold comes
// without haptic or click sound.
void HomeViewScript::setSettingsOpen(bool open) {
    settingsOpen = open;
    settingsAnimator->setBool(GameConstants::SETTINGS_ANIMATION_PARAMETER, settingsOpen);
}

// Folding goes through onSettingsClick(), which gives the same haptic and sound as the gear
// button. True means a strip was folded, false that nothing was done.
bool HomeViewScript::onBack() {
    if (!settingsOpen) return false;
    onSettingsClick();
    return true;
}

void HomeViewScript::onVibrateClick() {
    // The callback comes first, so a handler that switches vibration has done so before the impact
    // is requested.
    if (homeViewCallback) homeViewCallback->onVibrateClick(*this);
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

// The press is heard after the switch: turning sound on is answered, turning it off is not.
void HomeViewScript::onSoundClick() {
    if (homeViewCallback) homeViewCallback->onSoundClick(*this);
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

void HomeViewScript::onMusicClick() {
    if (homeViewCallback) homeViewCallback->onMusicClick(*this);
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

void HomeViewScript::onGDPRClick() {
    if (homeViewCallback) homeViewCallback->onGDPRClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

void HomeViewScript::onInstagramClick() {
    if (homeViewCallback) homeViewCallback->onInstagramClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

void HomeViewScript::onTikTokClick() {
    if (homeViewCallback) homeViewCallback->onTikTokClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

void HomeViewScript::onShopClick() {
    // Remembered before the callback runs, so later refreshes keep the mark hidden for this offer.
    // A press while the ball is too dear stores it as not affordable; when the coins suffice the
    // offer differs and the mark appears.
    if (homeViewData) seenShopOffer = shopOffer();
    shopButtonNotification->sceneObject().setActive(false);
    if (homeViewCallback) homeViewCallback->onShopClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

} // namespace RolvexGame::Screens
