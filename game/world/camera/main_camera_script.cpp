/*
 * Passes position and rotation calls straight to the transform in mainCameraTransform, which must
 * be set before the first of them runs.
 */
#include "game/world/camera/main_camera_script.h"

#include "engine/scene/transform.h"

// Required by the component's declaration.
engine::Transform& MainCameraScript::cameraTransform() const { return *mainCameraTransform; }

engine::Vec3 MainCameraScript::getCameraPosition() const { return cameraTransform().position(); }

void MainCameraScript::setCameraPosition(const engine::Vec3& position) { cameraTransform().setPosition(position); }

void MainCameraScript::setCameraRotation(const engine::Quat& rotation) { cameraTransform().setRotation(rotation); }

// Adds to the rotation the camera already has, whereas setCameraRotation replaces it.
void MainCameraScript::rotateCamera(const engine::Vec3& eulerAngles) {
    cameraTransform().rotate(eulerAngles, /*worldSpace=*/true);
}
