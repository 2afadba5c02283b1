/*
 * Keeps the coin label in step with the stored score and plays the count-up when coins are paid. A
 * count-up starts as a task that waits, then arms the lerp and the tick timer; from there update
 * advances both until the lerp is done. Label writes here go through show, which skips an
 * unchanged number. The present method must come first, as it checks the template's fields and
 * supplies the data.
 */
#include "game/screens/score/score_view_script.h"

#include <stdexcept>
#include <string>

#include "engine/animation/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/helpers/vibrations_manager.h"
#include "game/model/game_constants.h"
#include "game/model/saturating.h"
#include "game/sound/game_sounds.h"

namespace RolvexGame::Screens {

using GameFramework::Vibrations::VibrationsManager;
using GameFramework::Views::requireField;

void ScoreViewScript::present(std::shared_ptr<ScoreViewData> data, std::shared_ptr<ScoreViewCallback>) {
    if (!data) throw std::invalid_argument("ScoreViewScript needs a ScoreViewData");
    requireField(*this, scoreText, "scoreText");
    requireField(*this, scorePosition, "scorePosition");
    requireField(*this, scoreAnimator, "scoreAnimator");
    scoreViewData = std::move(data);
    refreshScore();
}

void ScoreViewScript::show(int value) {
    // Since shown_ starts at -1, a first score of 0 is still written.
    if (value == shown_) return;
    shown_ = value;
    scoreText->text = std::to_string(value);
}

void ScoreViewScript::refreshScore() {
    if (scoreViewData) show(scoreViewData->gameModel.gameSettings.score);
}

engine::Vec3 ScoreViewScript::getScorePosition() { return scorePosition->worldPosition(); }

void ScoreViewScript::startScoreAnimationDelayed(float startDelayTime, float scoreAnimationDuration, int rewardCoins) {
    if (!scoreViewData) return;  // never presented: nothing to count from
    // Read now, not after the wait, because callers add the coins in the meantime: with 100 coins
    // and a reward of 20 it counts from 100 to 120, even if the model holds 120 by then.
    int startScore = scoreViewData->gameModel.gameSettings.score;
    startTask(startScoreAnimationDelayedTask(startDelayTime, scoreAnimationDuration, startScore, rewardCoins));
}

engine::Routine ScoreViewScript::startScoreAnimationDelayedTask(float startDelayTime, float scoreAnimationDuration,
                                                                int startScore, int rewardCoins) {
    co_await engine::WaitSeconds{startDelayTime};
    scoreAnimator->setTrigger(GameConstants::SCORE_ANIMATION_TRIGGER_PARAMETER);
    scoreValueLerpHelper.startLerp(static_cast<float>(startScore), static_cast<float>(Model::saturatingAdd(startScore, rewardCoins)),
                                   scoreAnimationDuration, GameFramework::Lerping::LerpEase::Linear);
    scoreValueLerpAnimation = true;
    VibrationsManager::triggerMediumImpact();
    Sound::audioPlay(Sound::TICK);
    // The first tick has just played, so the timer spaces the next one.
    vibrationsWaitForTime.start(VIBRATIONS_FREQ);
}

void ScoreViewScript::update() {
    if (!scoreValueLerpAnimation) return;
    float dt = deltaTime();
    show(Model::saturatingInt(scoreValueLerpHelper.updateLerp(dt)));
    // The timer is restarted by hand after each tick, so a long frame gives one tick, not several.
    if (vibrationsWaitForTime.update(dt)) {
        VibrationsManager::triggerMediumImpact();
        Sound::audioPlay(Sound::TICK);
        vibrationsWaitForTime.start(VIBRATIONS_FREQ);
    }
    // Cleared only after show has run, so the last value of the lerp reaches the label.
    if (scoreValueLerpHelper.doneLerp()) scoreValueLerpAnimation = false;
}

} // namespace RolvexGame::Screens
