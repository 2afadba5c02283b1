#include "game/shop/shop_platform_script.h"

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/model/game_constants.h"

void ShopPlatformScript::update() {
    currentAngle = DEFAULT_SPEED * deltaTime();
    if (rotatingPlatform) rotatingPlatform->transform().rotate(engine::Vec3(0.0f, currentAngle, 0.0f));
}

void ShopPlatformScript::setPlayerBall(engine::SceneObject& nextBallInstance) {
    dropPendingSwap();
    // With no ball shown the task runs to its end at once; only a waiting swap keeps its id.
    engine::TaskId task = startTask(setPlayerBallTask(&nextBallInstance));
    swapTask_ = pendingBallInstance_ ? task : 0;
}

engine::Routine ShopPlatformScript::setPlayerBallTask(engine::SceneObject* nextBallInstance) {
    if (currentBallInstance_) {
        pendingBallInstance_ = nextBallInstance;
        if (shopPlatofrmAnimator) shopPlatofrmAnimator->setBool(GameConstants::SHOP_PLATFORM_SHOW_ANIMATION_PARAMETER, false);
        co_await engine::WaitSeconds{GameConstants::SHOP_PLATFORM_CHANGE_BALL_ANIMATION_DURATION};
        pendingBallInstance_ = nullptr;
        swapTask_ = 0;
        world().destroy(*currentBallInstance_);
        currentBallInstance_ = nullptr;
    }
    show(*nextBallInstance);
}

void ShopPlatformScript::show(engine::SceneObject& ball) {
    ball.transform().setLocalScale(GameConstants::SHOP_PLATFORM_BALL_SCALE);
    // The whole model, not only its root: the UI camera draws only what is on its layer.
    ball.setLayerRecursively(GameConstants::UI_LAYER);
    currentBallInstance_ = &ball;
    if (shopPlatofrmAnimator) shopPlatofrmAnimator->setBool(GameConstants::SHOP_PLATFORM_SHOW_ANIMATION_PARAMETER, true);
}

void ShopPlatformScript::dropPendingSwap() {
    if (swapTask_) stopTask(swapTask_);
    swapTask_ = 0;
    if (pendingBallInstance_) world().destroy(*pendingBallInstance_);
    pendingBallInstance_ = nullptr;
}

void ShopPlatformScript::destroyCurrentPlayerBall() {
    dropPendingSwap();
    if (currentBallInstance_) world().destroy(*currentBallInstance_);
    currentBallInstance_ = nullptr;
}

// Deactivation stops the swap task; the ball it was to show must not stay behind unseen.
void ShopPlatformScript::onDisable() {
    swapTask_ = 0;
    if (pendingBallInstance_) world().destroy(*pendingBallInstance_);
    pendingBallInstance_ = nullptr;
}
