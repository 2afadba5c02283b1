/*
 * Keeps a number within a range and shows it through the anchors of the fill and the handle. A
 * press or drag is turned into a fraction of the track, then into a value, and ends in set() like
 * the calls from code. There the value is clamped, stored and drawn before listeners hear of it,
 * so they see the finished state.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace engine {

float Slider::clampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN has to be replaced before the clamp, whose comparisons would let it through, and it
    // would then never equal the stored value in set().
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float value) { set(value, true); }
void Slider::setValueWithoutNotify(float value) { set(value, false); }

void Slider::set(float value, bool notify) {
    float v = clampValue(value);
    if (v == value_) {
        // The range and the direction are public fields, so the anchors can be out of date even
        // when the value is the same.
        updateVisuals();
        return;
    }
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // A range that runs downwards works too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    // The clamp covers a range changed after the value was set.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float fraction) { setValue(minValue + (maxValue - minValue) * fraction); }

void Slider::updateVisuals() {
    float n = normalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = horizontal ? 0 : 1;
    if (fillRect) {
        Vec2 lo(0.0f), hi(1.0f);
        // At n = 0.25 a reversed fill spans 0.75 to 1 and its handle sits at 0.75; across the axis
        // the anchors stay at 0 and 1.
        if (reversed) lo[axis] = 1.0f - n;
        else hi[axis] = n;
        fillRect->setAnchors(lo, hi);
    }
    if (handleRect) {
        Vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handleRect->setAnchors(lo, hi);
    }
}

void Slider::setFromPointer(Vec2 position) {
    // The handle and the fill move within their parents' rectangles: the slider's track.
    RectTransform* track = nullptr;
    if (handleRect) track = handleRect->parentRect();
    if (!track && fillRect) track = fillRect->parentRect();
    if (!track) track = getComponent<RectTransform>();
    if (!track) return;
    UiFrame f = track->frame();
    if (f.scale.x == 0.0f || f.scale.y == 0.0f) return;
    // The track's rotation and then its scale are undone around the pivot, which puts the point in
    // the space of f.local. With local.x = -100 and width 200, p.x = 50 gives 150 / 200 = 0.75, or
    // 0.25 when reversed.
    float r = glm::radians(-f.rotation);
    Vec2 d = position - f.pivot;
    Vec2 p = Vec2(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)) / f.scale;
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float length = horizontal ? f.local.width : f.local.height;
    if (length <= 0.0f) return;
    float n = horizontal ? (p.x - f.local.x) / length : (p.y - f.local.y) / length;
    n = std::clamp(n, 0.0f, 1.0f);
    setNormalizedValue(reversed ? 1.0f - n : n);
}

void Slider::pointerDown(const PointerEvent& e) {
    Selectable::pointerDown(e);
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::drag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

} // namespace engine
