/*
 * Derives the view and projection matrices from the object's transform and the lens fields, and
 * uses the same pair to turn world points into pixels and pixels into rays. Enabled cameras list
 * themselves in CameraRegistry.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/transform.h"

namespace engine {

Mat4 Camera::viewMatrix() const {
    // Scale on the camera's object must not squash the picture.
    const Transform& t = transform();
    Mat4 camToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(glm::normalize(t.rotation()));
    return glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    float n = std::max(nearClip, 1e-4f);
    // Far must stay beyond near or the projection divides by zero: near 0.3 with far 0 gives
    // 0.3003.
    float f = std::max(farClip, n * 1.001f);
    Mat4 rightHanded = glm::perspectiveRH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)),
                                             std::max(aspect, 1e-4f), n, f);
    // A point 10 in front has view z 10; the flip makes it -10, which perspectiveRH_NO treats as
    // ahead.
    return rightHanded * glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix(screenSize.x / std::max(screenSize.y, 1.0f)) * view;
    // Keeps a point level with the camera from dividing by zero.
    float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    Vec2 ndc = Vec2(clip) / w;
    return Vec3((ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, view.z);
}

Camera::Ray Camera::screenPointToRay(Vec2 pixel, Vec2 screenSize) const {
    Mat4 inv = glm::inverse(projectionMatrix(screenSize.x / std::max(screenSize.y, 1.0f)) * viewMatrix());
    // Pixel 600 of 800 gives 0.75 * 2 - 1 = 0.5.
    Vec2 ndc = pixel / glm::max(screenSize, Vec2(1.0f)) * 2.0f - 1.0f;
    Vec4 nearPoint = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inv * Vec4(ndc, 1.0f, 1.0f);
    Vec3 a = Vec3(nearPoint) / nearPoint.w;
    Vec3 b = Vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

void Camera::onEnable() { engine().system<CameraRegistry>().cameras_.push_back(this); }

void Camera::onDisable() { std::erase(engine().system<CameraRegistry>().cameras_, this); }

} // namespace engine
