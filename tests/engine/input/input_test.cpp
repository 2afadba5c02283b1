/*
 * Drives Input directly, and through ScriptedInput, which turns timed text lines into the same
 * presses, moves, releases and keys. What is reported between frames shows only after the next
 * `beginFrame`, so the tests alternate reporting or feeding with `beginFrame` and then read the
 * touches. A script is parsed once and then fed with rising times. Window events do not pass
 * through Input: they are fetched from the script with `windowEvent`.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

using namespace engine;

namespace {
// Gives the phase of the first touch for each frame that has one. Frames without a touch add
// nothing, so the result can be shorter than `frames`.
std::vector<TouchPhase> phasesOverFrames(Input& in, int frames) {
    std::vector<TouchPhase> out;
    for (int i = 0; i < frames; ++i) {
        in.beginFrame();
        if (in.touchCount() > 0) out.push_back(in.getTouch(0).phase);
    }
    return out;
}
} // namespace

TEST(Input, PhasesOfAHeldAndMovedTouch) {
    Input in;
    in.press(Input::kMouse, {10, 10});
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    in.move(Input::kMouse, {20, 10});
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    // The delta is the way moved since the frame before: from x 10 to x 20.
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(10, 0));
    in.release(Input::kMouse);
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    in.beginFrame();
    // Ended is shown for exactly one frame, and then the touch is gone.
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, TapWithinOneFrameIsNotLost) {
    Input in;
    in.press(Input::kSpaceBar, {0, 0});
    // Both calls come before the first frame. The release has to wait a frame, or the tap would
    // never be seen as Began; the third frame has no touch and adds no entry.
    in.release(Input::kSpaceBar);
    EXPECT_EQ(phasesOverFrames(in, 3), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST(Input, PressRightAfterAReleaseBeginsOnTheNextFrame) {
    // The same source lifted and pressed again, and one source lifted as another is pressed: the
    // first touch reads Ended, then Began, never a finished touch with a new one hidden behind it.
    for (int other : {Input::kMouse, Input::kSpaceBar}) {
        Input in;
        in.press(Input::kMouse, {0, 0});
        in.beginFrame();
        in.release(Input::kMouse);
        in.press(other, {5, 5});
        EXPECT_EQ(phasesOverFrames(in, 3),
                  (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Began, TouchPhase::Stationary}))
            << "source " << other;
        // The second press is still held, as the only touch and at its own position, with nothing
        // left of the first one at (0, 0).
        EXPECT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.getTouch(0).position, Vec2(5, 5));
    }
}

TEST(Input, CancelAndSecondSourceKeepFirstTouchFirst) {
    Input in;
    in.press(Input::kMouse, {0, 0});
    in.press(Input::kSpaceBar, {0, 0});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    // Touches are listed in the order they were pressed, so code that reads only touch 0 keeps
    // following the same finger.
    EXPECT_EQ(in.getTouch(0).fingerId, 0);
    in.cancelAll();
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Cancelled);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, LosingFocusLeavesAScriptedTouchHeld) {
    Input in;
    in.press(Input::kScript, {0, 0});
    in.press(Input::kMouse, {0, 0});
    in.beginFrame();
    // Cancels the mouse touch but passes over `kScript`, so a scripted run is not disturbed when
    // the window loses focus.
    in.cancelAll();
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Cancelled);
}

TEST(ScriptedInput, FeedsEventsWhenTheirTimeComes) {
    ScriptedInput s = ScriptedInput::parse("# comment\n0.5 down 0.25 0.75\n1 up\n", "t.txt");
    Input in;
    // The script gives positions as fractions of the screen, so the size must be known before a
    // `down` is fed: 0.25 of 100 is x 25.
    in.setScreenSize({100, 200});
    s.feed(in, 0.4);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    // An event is due at exactly its own time, not only after it.
    s.feed(in, 0.5);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).position, Vec2(25, 50));  // 0.75 down from the top is 50 px up
    s.feed(in, 1.0);
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(s.finished());
}

TEST(ScriptedInput, TapPressesForOneFrameAtTheResolvedObject) {
    ScriptedInput s = ScriptedInput::parse("0 tap PlayButton\n", "t.txt");
    // Turns an object's name into a screen position, which is used as it is; this test therefore
    // needs no screen size.
    s.setTapResolver([](const std::string& name) -> std::optional<Vec2> {
        if (name == "PlayButton") return Vec2(5, 6);
        return std::nullopt;
    });
    Input in;
    s.feed(in, 0.0);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).position, Vec2(5, 6));
    // The tap releases by itself, but only on a later `feed`: without this call the touch would
    // stay down.
    s.feed(in, 0.016);
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
}

// A tap while the script's finger holds the ball comes as a second finger, as a player would tap
// a button with the other hand; the held one stays down.
TEST(ScriptedInput, ATapWhileTheFingerIsHeldIsASecondFinger) {
    ScriptedInput s = ScriptedInput::parse("0 down 0.5 0.5\n1 tap ClaimButton\n", "t.txt");
    s.setTapResolver([](const std::string&) -> std::optional<Vec2> { return Vec2(5, 6); });
    Input in;
    in.setScreenSize({100, 200});
    s.feed(in, 0.0);
    in.beginFrame();
    s.feed(in, 1.0);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    // The held finger has not moved from the middle: half of 100 and half of 200.
    EXPECT_EQ(in.getTouch(0).position, Vec2(50, 100));
    EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(in.getTouch(1).position, Vec2(5, 6));
    s.feed(in, 1.016);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Ended);
}

TEST(ScriptedInput, BadLinesNameFileAndLine) {
    struct Case { const char* text; const char* expected; };
    // Each expected text is only the part of the message that must appear, beginning with file and
    // line. The blur rows include nan because it compares false with any limit, so a plain check
    // for too small or too large would let it pass.
    for (Case c : {Case{"x down\n", "t.txt:1: 'x' is not a time"}, Case{"1 down\n0.5 up\n", "t.txt:2: time 0.5 is earlier"},
                   Case{"1 jump\n", "t.txt:1: unknown event 'jump'"}, Case{"1 down 2 0\n", "t.txt:1: down needs X and Y"},
                   Case{"1 tap\n", "t.txt:1: tap needs the name"}, Case{"1\n", "t.txt:1: missing event"},
                   Case{"1 key q\n", "t.txt:1: unknown key 'q'"}, Case{"1 key\n", "t.txt:1: key needs one key"},
                   Case{"1 blur\n", "t.txt:1: blur needs the seconds"}, Case{"1 blur -2\n", "t.txt:1: blur needs"},
                   Case{"1 blur 601\n", "t.txt:1: blur needs"}, Case{"1 blur nan\n", "t.txt:1: blur needs"}}) {
        try {
            ScriptedInput::parse(c.text, "t.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(Input, AKeyShowsForOneFrameAndIsConsumedOnce) {
    Input in;
    in.pressKey(KeyAction::Back);
    EXPECT_FALSE(in.keyPressed(KeyAction::Back));  // not before its frame
    in.beginFrame();
    EXPECT_TRUE(in.keyPressed(KeyAction::Back));
    EXPECT_FALSE(in.keyPressed(KeyAction::Pause));
    // Consuming reports the key once and hides it from whoever asks next in the same frame.
    EXPECT_TRUE(in.consumeKey(KeyAction::Back));
    EXPECT_FALSE(in.consumeKey(KeyAction::Back));
    in.pressKey(KeyAction::Pause);
    in.beginFrame();
    // The second frame drops the key although nobody consumed it.
    in.beginFrame();
    EXPECT_FALSE(in.keyPressed(KeyAction::Pause));
}

// A blur holds everything after it until the focus is back, and the focus comes back only after
// its seconds; keys arrive as the keyboard's do.
TEST(ScriptedInput, KeysAndABlurInTheirOrder) {
    ScriptedInput s = ScriptedInput::parse("0 key escape\n0 key f11\n1 blur 0.05\n1 key p\n", "t.txt");
    Input in;
    s.feed(in, 0.0);
    in.beginFrame();
    EXPECT_TRUE(in.keyPressed(KeyAction::Back));
    EXPECT_TRUE(in.keyPressed(KeyAction::Fullscreen));
    EXPECT_EQ(s.windowEvent(), std::nullopt);
    s.feed(in, 1.0);
    EXPECT_EQ(s.windowEvent(), WindowEvent::FocusLost);
    // The `p` has been due since 1, but the blur holds it back even with the script's time at 5.
    s.feed(in, 5.0);  // away: nothing more is due
    in.beginFrame();
    EXPECT_FALSE(in.keyPressed(KeyAction::Pause));
    EXPECT_FALSE(s.finished());
    std::optional<WindowEvent> back;
    // The blur's 0.05 s run on the real clock, since no script time is fed in this loop. A
    // thousand waits of at least 1 ms give it a second or more, and the loop ends as soon as the
    // event arrives.
    for (int i = 0; i < 1000 && !back; ++i) {
        back = s.windowEvent();
        if (!back) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(back, WindowEvent::FocusGained);
    // The time is the same as in the feed above; what lets the key through now is the returned
    // focus.
    s.feed(in, 5.0);
    in.beginFrame();
    EXPECT_TRUE(in.keyPressed(KeyAction::Pause));
    EXPECT_TRUE(s.finished());
}
