#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Transform;
}

// Access to the main camera's node.
class MainCameraScript : public engine::Component {
public:
    engine::Transform* mainCameraTransform = nullptr;

    engine::Vec3 getCameraPosition() const;
    void setCameraPosition(const engine::Vec3& position);
    void setCameraRotation(const engine::Quat& rotation);
    // Turns by Euler angles in degrees about the world axes (z first, then x, then y).
    void rotateCamera(const engine::Vec3& eulerAngles);

private:
    engine::Transform& cameraTransform() const;
};
