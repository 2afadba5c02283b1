/*
 * Moves a value between two ends by accumulated frame time: startLerp sets the span and resets the
 * progress, updateLerp advances it and applies the easing.
 */
#include "framework/helpers/lerp_helper.h"

#include <algorithm>

namespace GameFramework::Lerping {

void LerpHelper::startLerp(float valueStart, float valueEnd, float lerpDuration, LerpEase learpEase) {
    this->valueStart = valueStart;
    this->valueEnd = valueEnd;
    this->lerpDuration = lerpDuration;
    this->learpEase = learpEase;
    lerp = 0.0f;
}

float LerpHelper::updateLerp(float deltaTime) {
    // No duration means already there; dividing would make 0/0 on a frame without time.
    if (lerpDuration > 0.0f)
        lerp += deltaTime / lerpDuration;
    else
        lerp = std::max(lerp, 1.0f);
    const float t = lerp;
    switch (learpEase) {
    case LerpEase::EaseInCubic:
        // The progress is not clamped here: from 0 to 10, progress 0.5 gives 1.25 and progress 2
        // gives 80.
        return valueStart + (valueEnd - valueStart) * t * t * t;
    case LerpEase::Linear:
        break;
    }
    return valueStart + (valueEnd - valueStart) * std::clamp(t, 0.0f, 1.0f);
}

} // namespace GameFramework::Lerping
