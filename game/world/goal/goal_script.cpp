#include "game/world/goal/goal_script.h"

#include <stdexcept>
#include <string>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/fx/particle_system.h"
#include "game/model/game_constants.h"
#include "game/world/world_fields.h"

void GoalScript::start() {
    engine::Random& random = engine().random();
    for (engine::Transform* row : spectatorsRows) {
        float x = random.range(-ROW_MAX_POSITION, -ROW_MAX_POSITION + SPECTATORS_MAX_DISTANCE);
        currentRowPosition = x;
        for (int i = 0; i < MAX_SPECTATORS_PER_ROW; ++i) {
            if (x <= ROW_MAX_POSITION) {
                engine::SceneObject& spectator =
                    createSpectator(x, requireField(*this, "GoalScript", row, "spectatorsRows"));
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
    transform().rotate(engine::Vec3(0.0f, 180.0f, 0.0f));
}

void GoalScript::playGoalAnimations() {
    requireField(*this, "GoalScript", goalAnimatorController, "goalAnimatorController")
        .setTrigger(GameConstants::GOAL_ANIMATION_TRIGGER_PARAMETER);
    requireField(*this, "GoalScript", confettiBlast, "confettiBlast").play();
    requireField(*this, "GoalScript", confettiSpray1, "confettiSpray1").play();
    requireField(*this, "GoalScript", confettiSpray2, "confettiSpray2").play();
    playSpectatorAnimations();
}

engine::SceneObject& GoalScript::createSpectator(float rowPosition, engine::Transform& parent) {
    if (spectatorTemplates.empty())
        throw std::logic_error("GoalScript on '" + sceneObject().name() +
                               "': field 'spectatorTemplates' is empty but there are spectator rows");
    const int index = engine().random().range(0, static_cast<int>(spectatorTemplates.size()));
    const engine::Template& tmpl =
        requireTemplate(*this, "GoalScript", spectatorTemplates[static_cast<std::size_t>(index)], "spectatorTemplates");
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
        const int r = random.range(0, 3);
        const int state = r == 0   ? GameConstants::SPECTATOR_ANIMATION1_PARAMETER
                          : r == 1 ? GameConstants::SPECTATOR_ANIMATION2_PARAMETER
                                   : GameConstants::SPECTATOR_ANIMATION3_PARAMETER;
        animator->play(state, 0, random.range(0.0f, 1.0f));
    }
}
