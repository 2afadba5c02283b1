#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Press events of an area: pointer down, up and click over the element's rectangle. A press
// reaches it only when no button, slider or scroll-snap control under the finger takes it, and a
// press taken by an area does not count as taken by the UI: the same finger can go on to drive
// the game (the home screen starts the level this way).
class PressArea : public Component, public PointerHandler {
public:
    UiEvent<const PointerEvent&> onPointerDown;
    UiEvent<const PointerEvent&> onPointerUp;
    UiEvent<const PointerEvent&> onPointerClick;

    bool isControl() const override { return false; }
    bool acceptsPress() const override { return isActiveAndEnabled(); }
    void pointerDown(const PointerEvent& e) override { onPointerDown.invoke(e); }
    void pointerUp(const PointerEvent& e) override { onPointerUp.invoke(e); }
    void pointerClick(const PointerEvent& e) override { onPointerClick.invoke(e); }
};

} // namespace engine
