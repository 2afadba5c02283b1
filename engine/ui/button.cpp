/*
 * Puts clicks from code and from the pointer through one interactable check.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::press() {
    if (!isInteractable()) return;
    onClick.invoke();
}

} // namespace engine
