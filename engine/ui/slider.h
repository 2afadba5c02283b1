#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A value between `minValue` and `maxValue` shown by a fill rectangle and a handle; dragged by the
// player while interactable. The fill's anchors cover the part of its parent up to the value, the
// handle's anchors sit at the value; both are set whenever the value changes.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded when `wholeNumbers`); tells the listeners if it changed.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    bool handlesDrag() const override { return true; }
    void pointerDown(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;

    void awake() override { updateVisuals(); }

private:
    float clampValue(float v) const;
    void set(float value, bool notify);
    void setFromPointer(Vec2 position);
    void updateVisuals();

    float value_ = 0.0f;
};

} // namespace engine
