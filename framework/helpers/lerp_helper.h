#pragma once

#include <cstdint>

namespace GameFramework::Lerping {

enum class LerpEase : std::int32_t {
    Linear = 0,       // progress limited to 0..1: stays at the end value
    EaseInCubic = 1,  // progress not limited: keeps growing past the end value
};

// A value moved along an easing curve by its owner's frame time; it keeps no clock of its own.
class LerpHelper {
public:
    void startLerp(float valueStart, float valueEnd, float lerpDuration, LerpEase learpEase);
    // Advances by deltaTime seconds and returns the value there.
    float updateLerp(float deltaTime);
    bool doneLerp() const { return lerp >= 1.0f; }

private:
    float valueStart = 0.0f;
    float valueEnd = 0.0f;
    float lerpDuration = 0.0f;
    LerpEase learpEase = LerpEase::Linear;
    float lerp = 0.0f;
};

} // namespace GameFramework::Lerping
