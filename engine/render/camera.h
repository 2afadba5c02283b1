#pragma once

#include <vector>

#include "engine/engine.h"

#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace engine {

// What a camera does to the frame before it draws.
enum class CameraClear {
    Sky,        // the world's sky gradient (RenderSettings) and a fresh depth buffer
    SolidColor, // `backgroundColor` and a fresh depth buffer
    DepthOnly,  // keeps the colour of the cameras drawn before, clears depth
    Nothing,    // draws over whatever is there
};

// A perspective camera at its object's transform, looking along the object's +z with +y up.
// Cameras draw in order of `depth`, lowest first; each draws the objects whose layer is in its
// `cullingMask`. The UI camera also draws the canvases that name it (or, when none do, all of
// them), after its 3D objects' clear and before the 3D objects on its layers.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    std::uint32_t cullingMask = kAllLayers;
    float depth = 0.0f;
    CameraClear clear = CameraClear::Sky;
    Color32 backgroundColor{49, 77, 121, 255};
    bool uiCamera = false;

    // World to view space: the left-handed camera frame, +z in front of the camera.
    Mat4 viewMatrix() const;
    // View space to OpenGL clip space for a viewport of this aspect (width / height); mirrors
    // z so the left-handed world lands in OpenGL's right-handed clip space.
    Mat4 projectionMatrix(float aspect) const;

    bool drawsLayer(int layer) const { return (cullingMask & layerBit(layer)) != 0; }

    // Pixel position (bottom-left origin, as touches are given) of a world point; z is the
    // distance in front of the camera, negative behind it.
    Vec3 worldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
    // The ray from the camera through a pixel (bottom-left origin): origin on the near plane.
    struct Ray {
        Vec3 origin;
        Vec3 direction;
    };
    Ray screenPointToRay(Vec2 pixel, Vec2 screenSize) const;

    void onEnable() override;
    void onDisable() override;
};

// The cameras that are switched on, for facilities that ask what can be seen.
class CameraRegistry final : public EngineSystem {
public:
    explicit CameraRegistry(Engine&) {}
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    friend class Camera;
    std::vector<Camera*> cameras_;
};

} // namespace engine
