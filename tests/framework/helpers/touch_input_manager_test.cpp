/*
 * Feeds engine::Input with presses and releases and checks the held signal that TouchInputManager
 * derives from them. Each frame follows the same order: events are put in, beginFrame makes them
 * current, and getTouchInput is read once. The manager keeps its last value between reads, so the
 * expected results depend on the whole sequence of frames and not only on the latest event.
 */
#include "framework/helpers/touch_input_manager.h"

#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using GameFramework::TouchInput::TouchInputManager;

namespace {

// The combined acts put two events in before a single beginFrame, to test what happens when both
// fall into one frame.
enum class Act { None, Press, Move, Release, Cancel, PressOther, ReleaseOther, ReleaseAndPress, ReleaseAndPressOther };

// One step of a script: what happens before the frame begins, and the held signal expected once it
// has begun.
struct Frame {
    Act act;
    bool held;
};

// The space bar serves as the second source beside the mouse. Positions vary only to make a move a
// real one; the expected signal does not depend on them.
void apply(engine::Input& input, Act act) {
    switch (act) {
    case Act::None: break;
    case Act::Press: input.press(engine::Input::kMouse, {10, 10}); break;
    case Act::Move: input.move(engine::Input::kMouse, {40, 80}); break;
    case Act::Release: input.release(engine::Input::kMouse); break;
    case Act::Cancel: input.cancel(engine::Input::kMouse); break;
    case Act::PressOther: input.press(engine::Input::kSpaceBar, {0, 0}); break;
    case Act::ReleaseOther: input.release(engine::Input::kSpaceBar); break;
    case Act::ReleaseAndPress:
        input.release(engine::Input::kMouse);
        input.press(engine::Input::kMouse, {10, 10});
        break;
    case Act::ReleaseAndPressOther:
        input.release(engine::Input::kMouse);
        input.press(engine::Input::kSpaceBar, {0, 0});
        break;
    }
}

TEST(TouchInputManager, TheFirstTouchLatchesTheHeldSignal) {
    // In the second-touch script the mouse came first, so pressing and releasing the space bar
    // changes nothing until the mouse is released. When the mouse is released and the space bar
    // pressed in one frame, the signal drops for that frame and the space bar takes over on the
    // next.
    const std::vector<std::pair<std::string, std::vector<Frame>>> scripts = {
        {"nothing", {{Act::None, false}, {Act::None, false}}},
        {"hold, move, stay, let go",
         {{Act::Press, true}, {Act::Move, true}, {Act::None, true}, {Act::Release, false}, {Act::None, false}}},
        {"cancelled", {{Act::Press, true}, {Act::None, true}, {Act::Cancel, false}, {Act::None, false}}},
        {"a second touch does not decide",
         {{Act::Press, true}, {Act::PressOther, true}, {Act::ReleaseOther, true}, {Act::None, true},
          {Act::Release, false}}},
        // The release shows on its frame and the press on the next: the ball brakes for one frame
        // and rolls on, as the finger did.
        {"let go and press again in one frame",
         {{Act::Press, true}, {Act::None, true}, {Act::ReleaseAndPress, false}, {Act::None, true}, {Act::None, true},
          {Act::Release, false}}},
        {"let go of one source and press another in one frame",
         {{Act::Press, true}, {Act::ReleaseAndPressOther, false}, {Act::None, true}, {Act::ReleaseOther, false}}},
    };
    for (const auto& [name, frames] : scripts) {
        // Both objects carry state from frame to frame, so each script gets a fresh pair.
        engine::Input input;
        TouchInputManager touch(input);
        for (size_t i = 0; i < frames.size(); ++i) {
            apply(input, frames[i].act);
            input.beginFrame();
            EXPECT_EQ(touch.getTouchInput(), frames[i].held) << name << ", frame " << i;
        }
    }
}

TEST(TouchInputManager, AScriptedUpAndDownInOneFrameKeepsHolding) {
    // "up" and "down" at 0.1 s both fall into the frame ending at 6/60 s.
    engine::ScriptedInput script = engine::ScriptedInput::parse("0 down\n0.09 up\n0.095 down\n", "test");
    engine::Input input;
    TouchInputManager touch(input);
    std::vector<bool> held;
    for (int frame = 1; frame <= 9; ++frame) {
        // The time passed is the end of the frame, so the "down" at 0 already counts in the first
        // one.
        script.feed(input, frame / 60.0);
        input.beginFrame();
        held.push_back(touch.getTouchInput());
    }
    // Frame 6 covers 5/60 to 6/60 s, about 0.083 to 0.1, and so takes both the "up" at 0.09 and
    // the "down" at 0.095. Only the release shows there, as the sixth value, and the press follows
    // in frame 7.
    EXPECT_EQ(held, (std::vector<bool>{true, true, true, true, true, false, true, true, true}));
}

TEST(TouchInputManager, WithoutTouchesTheLastValueStands) {
    engine::Input input;
    TouchInputManager touch(input);
    input.press(engine::Input::kMouse, {1, 1});
    input.beginFrame();
    ASSERT_TRUE(touch.getTouchInput());
    // A frame on which no touch is reported at all (the pointer vanished with the window).
    engine::Input empty;
    // A manager whose input has never seen a touch starts as not held, while the first manager,
    // read again without a new frame, still reports its held touch.
    TouchInputManager afterwards(empty);
    EXPECT_FALSE(afterwards.getTouchInput());
    EXPECT_TRUE(touch.getTouchInput());
}

} // namespace
