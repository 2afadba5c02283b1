#pragma once

#include "engine/input/input.h"

namespace GameFramework::TouchInput {

// Turns the touches into one held signal: on from the frame the first touch begins until the
// frame it ends or is cancelled.
class TouchInputManager {
public:
    explicit TouchInputManager(const engine::Input& input) : input(input) {}

    // Samples this frame's touches; call once per frame.
    bool getTouchInput();

private:
    const engine::Input& input;
    bool touchInput = false;
};

} // namespace GameFramework::TouchInput
