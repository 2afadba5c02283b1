#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class ParticleSystem;
class SceneObject;
} // namespace engine

// A spinning coin that anything touching it collects: animation, burst, a haptic tap, gone.
class BonusLevelCoinScript : public engine::Component {
public:
    static constexpr float DESTROY_DELAY = 0.75f;  // lets the collect animation and burst play

    float DEFAULT_SPEED = 150.0f;  // degrees per second
    float currentAngle = 0.0f;     // this frame's spin, degrees
    engine::SceneObject* coinObject = nullptr;
    engine::Animator* coinAnimator = nullptr;
    engine::ParticleSystem* explodeParticleSystem = nullptr;

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    float spinAngle_ = 0.0f;             // the turn `spin_` is for
    engine::Quat spin_{1, 0, 0, 0};
};
