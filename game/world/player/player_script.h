#pragma once

#include "engine/scene/component.h"
#include "game/model/player_ball.h"
#include "game/model/player_ball_enum.h"

namespace engine {
class Animator;
class ParticleSystem;
class SceneObject;
class TrailRenderer;
class Transform;
} // namespace engine

class PlayerCollisionCallback;

// The player ball's scene component: shows the model's pose, carries the current ball model with
// its trail and explosion, plays the death effect and reports contacts.
//
// Nodes: the move node carries position and path heading (trail and explosion hang here, so they
// do not roll); the rotate node below it rolls; the animated node below that holds the ball model.
class PlayerScript : public engine::Component {
public:
    engine::Transform* playerBallMoveTransform = nullptr;
    engine::Transform* playerBallRotateTransform = nullptr;
    engine::Animator* playerBallAnimator = nullptr;
    engine::TrailRenderer* pathTrailRenderer = nullptr;
    engine::SceneObject* playerBallInstance = nullptr;
    engine::ParticleSystem* trailParticleSystem = nullptr;
    engine::ParticleSystem* explodeParticleSystem = nullptr;
    PlayerCollisionCallback* playerCollisionCallback = nullptr;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void setCollisionCallback(PlayerCollisionCallback* playerCollisionCallback);
    // Takes ownership of the three instances and drops the previous ones.
    void setPlayerBallInstances(RolvexGame::Model::PlayerBallEnum playerBallEnum, engine::SceneObject& ball,
                                engine::SceneObject& trail, engine::SceneObject& explosion);
    void updatePositionRotation(const RolvexGame::Model::PlayerBall& playerBall);
    void playPlayerBallDeadAnimation(bool playerDead);
};
