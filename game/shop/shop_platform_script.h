#pragma once

#include "engine/scene/component.h"

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

// The turning stand that shows a ball above the shop screen. It turns while active and swaps the
// ball it shows with a short hide-and-show: the old ball shrinks away, the new one pops up.
class ShopPlatformScript : public engine::Component {
public:
    // Filled by the platform's template.
    engine::SceneObject* rotatingPlatform = nullptr;  // the part that turns about its own up axis
    engine::SceneObject* ballParent = nullptr;        // where the shown ball stands
    engine::Animator* shopPlatofrmAnimator = nullptr; // bool "Show": true shows the ball, false hides it

    const float DEFAULT_SPEED = 70.0f;  // degrees a second
    float currentAngle = 0.0f;          // turned in the current frame

    // Shows `nextBallInstance` (already made under ballParent) in place of the ball shown now:
    // at once when none is shown, else after the old one has been hidden. A swap still waiting
    // is dropped together with the ball it would have shown.
    void setPlayerBall(engine::SceneObject& nextBallInstance);
    // Destroys the shown ball and any ball still waiting to be shown.
    void destroyCurrentPlayerBall();

    engine::SceneObject* currentBallInstance() const { return currentBallInstance_; }
    engine::SceneObject* pendingBallInstance() const { return pendingBallInstance_; }

    void update() override;
    void onDisable() override;

private:
    engine::Routine setPlayerBallTask(engine::SceneObject* nextBallInstance);
    void show(engine::SceneObject& ball);
    void dropPendingSwap();

    engine::SceneObject* currentBallInstance_ = nullptr;
    engine::SceneObject* pendingBallInstance_ = nullptr;  // made, waiting for the old one to go
    engine::TaskId swapTask_ = 0;
};
