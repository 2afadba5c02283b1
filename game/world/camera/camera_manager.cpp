/*
 * Each frame this puts the camera a fixed distance behind the ball on world z, keeping the height
 * it already has, and once the level is completed adds a small turn. Level start clears the
 * completed flag before its own position update, so that update cannot disturb the rotation just
 * set.
 */
#include "game/world/camera/camera_manager.h"

#include "engine/engine.h"
#include "game/world/camera/main_camera_script.h"

CameraManager::CameraManager(MainCameraScript& mainCameraScript, const RolvexGame::Model::PlayerBall& playerBall)
    : mainCameraScript(mainCameraScript), playerBall(playerBall) {}

void CameraManager::updateCameraPosition() {
    const float height = mainCameraScript.getCameraPosition().y;
    mainCameraScript.setCameraPosition(
        engine::Vec3(playerBall.position.x, height, playerBall.position.z - cameraBackOffset));
    if (!levelCompleted) return;

    currentRotationAngle = mainCameraScript.deltaTime() * LEVEL_COMPLETED_CAMERA_ROTATION_SPEED;
    const engine::Vec3 camera = mainCameraScript.getCameraPosition();
    // The offset from the ball serves as Euler angles: x comes out 0 because the camera shares the
    // ball's x, so the turn is about y and z.
    mainCameraScript.rotateCamera(currentRotationAngle * (camera - playerBall.position));
}

void CameraManager::onLevelInit() {
    levelCompleted = false;
    mainCameraScript.setCameraRotation(engine::quatFromEuler(engine::Vec3(65.0f, 0.0f, 0.0f)));
    updateCameraPosition();
}
