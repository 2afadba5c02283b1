#pragma once

#include "engine/core/math.h"

namespace engine {

class UiSystem;

// One finger as the UI sees it.
struct PointerEvent {
    int fingerId = 0;
    Vec2 position{0.0f};       // pixels, bottom-left origin
    Vec2 pressPosition{0.0f};  // where the finger went down
    Vec2 delta{0.0f};          // since the previous event of this finger
};

// A component that receives presses routed by the UI system (see UiSystem).
class PointerHandler {
public:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = delete;
    PointerHandler& operator=(const PointerHandler&) = delete;
    virtual ~PointerHandler();

    // Buttons, sliders and scroll-snap controls take a press before any press area beneath
    // them, and a touch they take counts as taken by the UI.
    virtual bool isControl() const { return true; }
    // Whether it takes presses now.
    virtual bool acceptsPress() const = 0;
    // Whether it follows a moving finger (and then takes the finger from a button it started on).
    virtual bool handlesDrag() const { return false; }

    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerUp(const PointerEvent&) {}
    // Released over the element it went down on, without a drag in between.
    virtual void pointerClick(const PointerEvent&) {}
    virtual void beginDrag(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void endDrag(const PointerEvent&) {}

private:
    friend class UiSystem;
    UiSystem* tracker_ = nullptr;  // told when this handler goes away while a finger holds it
};

} // namespace engine
