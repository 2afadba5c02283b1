/*
 * Keeps a held flag between calls from the phase of touch 0: a beginning sets it, an end or
 * cancellation clears it, anything else leaves it.
 */
#include "framework/helpers/touch_input_manager.h"

namespace GameFramework::TouchInput {

bool TouchInputManager::getTouchInput() {
    if (input.touchCount() < 1) return touchInput;
    switch (input.getTouch(0).phase) {
    case engine::TouchPhase::Began:
        touchInput = true;
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
        touchInput = false;
        break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        break;
    }
    return touchInput;
}

} // namespace GameFramework::TouchInput
