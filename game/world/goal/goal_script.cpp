/*
 * Fills the goal's rows with randomly chosen spectators at start, and later sets goal, confetti
 * and crowd going together. start collects the spectators' animators in spectatorAnimators, and
 * both the idle and the cheering pass walk that list, so the crowd must be built before either has
 * anything to play. Placing the goal is independent of this and touches only its transform.
 */
#include "game/world/goal/goal_script.h"

#include <stdexcept>
#include <string>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/fx/particle_system.h"
#include "game/model/game_constants.h"
#include "game/sound/game_sounds.h"

void GoalScript::start() {
    engine::Random& random = engine().random();
    // Rows without templates are refused by the component's check.
    if (spectatorTemplates.empty()) return;
    for (engine::Transform* row : spectatorsRows) {
        if (!row) continue;
        // The first spectator stands between -6.2 and -2.2, so rows need not begin at the same
        // place.
        float x = random.range(-ROW_MAX_POSITION, -ROW_MAX_POSITION + SPECTATORS_MAX_DISTANCE);
        currentRowPosition = x;
        for (int i = 0; i < MAX_SPECTATORS_PER_ROW; ++i) {
            // Gaps are at least 1, so x only grows and a row past 6.2 gets nobody more. A start at
            // -5 with gaps 3, 4, 4 and 2 fills -5, -2, 2 and 6; the fifth, at 8, is left out.
            if (x <= ROW_MAX_POSITION) {
                engine::SceneObject& spectator =
                    createSpectator(x, *row);
                spectatorAnimators.push_back(spectator.getComponentInChildren<engine::Animator>(true));
            }
            x = currentRowPosition + random.range(SPECTATORS_MIN_DISTANCE, SPECTATORS_MAX_DISTANCE);
            currentRowPosition = x;
        }
    }
    playSpectatorIdleAnimations();
}

void GoalScript::setGoalPosition(const engine::Vec3& position, const engine::Quat& rotation) {
    transform().setPositionAndRotation(position, rotation);
    // Turned after the pose is set, since setting it replaces the whole rotation and would undo
    // the half turn.
    transform().rotate(engine::Vec3(0.0f, 180.0f, 0.0f));
}

void GoalScript::playGoalAnimations() {
    // The registry's check keeps these set on every goal a file or template makes.
    if (goalAnimatorController) goalAnimatorController->setTrigger(GameConstants::GOAL_ANIMATION_TRIGGER_PARAMETER);
    for (engine::ParticleSystem* confetti : {confettiBlast, confettiSpray1, confettiSpray2})
        if (confetti) confetti->play();
    RolvexGame::Sound::audioPlay(RolvexGame::Sound::CONFETTI, 0.6f);
    playSpectatorAnimations();
    RolvexGame::Sound::audioPlay(RolvexGame::Sound::CHEER, 0.5f);
}

engine::SceneObject& GoalScript::createSpectator(float rowPosition, engine::Transform& parent) {
    // The integer range leaves out its upper end, so the index stays below the size.
    const int index = engine().random().range(0, static_cast<int>(spectatorTemplates.size()));
    const engine::Template& tmpl = spectatorTemplates[static_cast<std::size_t>(index)];
    engine::SceneObject& spectator = world().instantiate(tmpl, &parent);
    spectator.transform().setLocalPosition(engine::Vec3(rowPosition, 0.0f, 0.0f));
    return spectator;
}

void GoalScript::playSpectatorIdleAnimations() {
    engine::Random& random = engine().random();
    for (engine::Animator* animator : spectatorAnimators) {
        // A random start, so the crowd does not move in step.
        if (animator) animator->play(GameConstants::SPECTATOR_IDLE_ANIMATION_PARAMETER, 0, random.range(0.0f, 1.0f));
    }
}

void GoalScript::playSpectatorAnimations() {
    engine::Random& random = engine().random();
    for (engine::Animator* animator : spectatorAnimators) {
        if (!animator) continue;
        // Drawn separately for each spectator as 0, 1 or 2, so neighbours can cheer differently.
        const int r = random.range(0, 3);
        const int state = r == 0   ? GameConstants::SPECTATOR_ANIMATION1_PARAMETER
                          : r == 1 ? GameConstants::SPECTATOR_ANIMATION2_PARAMETER
                                   : GameConstants::SPECTATOR_ANIMATION3_PARAMETER;
        animator->play(state, 0, random.range(0.0f, 1.0f));
    }
}
