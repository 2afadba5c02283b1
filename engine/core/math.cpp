#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color32 Color32::fromVec4(const Vec4& v) {
    auto channel = [](float x) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(v.r), channel(v.g), channel(v.b), channel(v.a)};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

namespace {

// angleAxis(+0, axis) to the bit, without its sine and cosine: most turns are about one or two
// of the three axes (a spin, a bent knee).
Quat turnAbout(float degrees, const Vec3& axis) {
    if (degrees == 0.0f && !std::signbit(degrees)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return angleAxis(degrees, axis);
}

} // namespace

Quat quatFromEuler(const Vec3& degrees) {
    return turnAbout(degrees.y, kUp) * turnAbout(degrees.x, kRight) * turnAbout(degrees.z, kForward);
}

Vec3 eulerFromQuat(const Quat& qIn) {
    // Inverse of y * x * z; angles in [0, 360).
    Quat q = glm::normalize(qIn);
    Mat4 m = glm::mat4_cast(q);
    // m = Ry * Rx * Rz; element m[col][row].
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        if (d >= 359.9995f) d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::length(forwardIn) < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: pick any stable right axis.
        r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

} // namespace engine
