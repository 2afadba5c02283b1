/*
 * Detaches a dying handler from the UI system tracking it.
 */
#include "engine/ui/pointer.h"

#include "engine/ui/ui_system.h"

namespace engine {

PointerHandler::~PointerHandler() {
    if (tracker_) tracker_->forget(*this);
}

} // namespace engine
