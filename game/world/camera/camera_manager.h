#pragma once

#include "game/model/player_ball.h"

class MainCameraScript;

// Keeps the main camera straight behind the ball along world z, at the designer's height; after
// the level is completed it also turns the camera a little more every frame.
class CameraManager {
public:
    static constexpr float LEVEL_COMPLETED_CAMERA_ROTATION_SPEED = 0.4f;

    CameraManager(MainCameraScript& mainCameraScript, const RolvexGame::Model::PlayerBall& playerBall);

    // Every frame, right after the ball moved.
    void updateCameraPosition();
    void onLevelInit();
    void onLevelCompleted() { levelCompleted = true; }

    MainCameraScript& mainCameraScript;
    const RolvexGame::Model::PlayerBall& playerBall;
    bool levelCompleted = false;
    float cameraBackOffset = 5.5f;
    float currentRotationAngle = 0.0f;  // this frame's turn factor, not accumulated
};
