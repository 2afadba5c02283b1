#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A control that reports a click: a press released over it, while it is interactable.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    // Clicks the button as a player would: nothing happens while it is not interactable.
    void press();

    void pointerClick(const PointerEvent&) override { press(); }
};

} // namespace engine
