#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace engine {
class Animator;
class ParticleSystem;
class SceneObject;
class Transform;
} // namespace engine

// The goal at the path's end: rows of randomly chosen, randomly spaced spectators idling beside it
// until the level is completed, then the goal animation, confetti and cheering.
class GoalScript : public engine::Component {
public:
    static constexpr int MAX_SPECTATORS_PER_ROW = 5;
    static constexpr float ROW_MAX_POSITION = 6.2f;
    static constexpr float SPECTATORS_MIN_DISTANCE = 1.0f;
    static constexpr float SPECTATORS_MAX_DISTANCE = 4.0f;

    engine::ParticleSystem* confettiBlast = nullptr;
    engine::ParticleSystem* confettiSpray1 = nullptr;
    engine::ParticleSystem* confettiSpray2 = nullptr;
    engine::Animator* goalAnimatorController = nullptr;
    // Each with an animation controller on itself or below it.
    std::vector<engine::Template> spectatorTemplates;
    // Spectators stand along each row's local x axis.
    std::vector<engine::Transform*> spectatorsRows;
    float currentRowPosition = -ROW_MAX_POSITION;
    // One entry per spectator; empty where a spectator has no controller.
    std::vector<engine::Animator*> spectatorAnimators;

    void start() override;

    // The goal faces back along the path, towards the arriving ball.
    void setGoalPosition(const engine::Vec3& position, const engine::Quat& rotation);
    void playGoalAnimations();
    engine::SceneObject& createSpectator(float rowPosition, engine::Transform& parent);
    void playSpectatorIdleAnimations();
    void playSpectatorAnimations();
};
