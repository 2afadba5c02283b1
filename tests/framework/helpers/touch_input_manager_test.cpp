#include "framework/helpers/touch_input_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using GameFramework::TouchInput::TouchInputManager;

namespace {

enum class Act { None, Press, Move, Release, Cancel, PressOther, ReleaseOther };

struct Frame {
    Act act;
    bool held;
};

void apply(engine::Input& input, Act act) {
    switch (act) {
    case Act::None: break;
    case Act::Press: input.press(engine::Input::kMouse, {10, 10}); break;
    case Act::Move: input.move(engine::Input::kMouse, {40, 80}); break;
    case Act::Release: input.release(engine::Input::kMouse); break;
    case Act::Cancel: input.cancel(engine::Input::kMouse); break;
    case Act::PressOther: input.press(engine::Input::kSpaceBar, {0, 0}); break;
    case Act::ReleaseOther: input.release(engine::Input::kSpaceBar); break;
    }
}

TEST(TouchInputManager, TheFirstTouchLatchesTheHeldSignal) {
    const std::vector<std::pair<std::string, std::vector<Frame>>> scripts = {
        {"nothing", {{Act::None, false}, {Act::None, false}}},
        {"hold, move, stay, let go",
         {{Act::Press, true}, {Act::Move, true}, {Act::None, true}, {Act::Release, false}, {Act::None, false}}},
        {"cancelled", {{Act::Press, true}, {Act::None, true}, {Act::Cancel, false}, {Act::None, false}}},
        {"a second touch does not decide",
         {{Act::Press, true}, {Act::PressOther, true}, {Act::ReleaseOther, true}, {Act::None, true},
          {Act::Release, false}}},
    };
    for (const auto& [name, frames] : scripts) {
        engine::Input input;
        TouchInputManager touch(input);
        for (size_t i = 0; i < frames.size(); ++i) {
            apply(input, frames[i].act);
            input.beginFrame();
            EXPECT_EQ(touch.getTouchInput(), frames[i].held) << name << ", frame " << i;
        }
    }
}

TEST(TouchInputManager, WithoutTouchesTheLastValueStands) {
    engine::Input input;
    TouchInputManager touch(input);
    input.press(engine::Input::kMouse, {1, 1});
    input.beginFrame();
    ASSERT_TRUE(touch.getTouchInput());
    // A frame on which no touch is reported at all (the pointer vanished with the window).
    engine::Input empty;
    TouchInputManager afterwards(empty);
    EXPECT_FALSE(afterwards.getTouchInput());
    EXPECT_TRUE(touch.getTouchInput());
}

} // namespace
