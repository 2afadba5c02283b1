// SDL's own events as the windowed loop hands them over: keys, window events, and a pad plugged
// in through SDL's virtual joystick, so its buttons come the whole way a real pad's do.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/sdl_events.h"

using namespace engine;

namespace {

// Builds a key press by hand. The other fields stay zero, and `repeat` marks the presses a held
// key goes on sending.
SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = sym;
    ev.key.keysym.mod = mod;
    ev.key.repeat = repeat;
    return ev;
}

SDL_Event window(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
}

// Joins an engine and a router without a real window: the null window comes with a size of 720 by
// 1280, which positions are worked out from. The router refers to the engine, so the engine must
// be declared first.
struct Routed : ::testing::Test {
    Engine engine;
    SdlEventRouter router{engine};
    Routed() { router.setWindow(nullptr, 720, 1280); }
    // Input handed to the router can be read only after a step, so tests call this between
    // handling an event and checking it.
    void frame() { engine.step(1.0f / 60.0f); }
};

} // namespace

TEST_F(Routed, KeysBecomeTheirActions) {
    struct Case {
        SDL_Event ev;
        std::optional<KeyAction> action;
    };
    for (const Case& c : {Case{key(SDLK_ESCAPE), KeyAction::Back}, Case{key(SDLK_p), KeyAction::Pause},
                          Case{key(SDLK_F11), KeyAction::Fullscreen},
                          Case{key(SDLK_RETURN, KMOD_LALT), KeyAction::Fullscreen},
                          Case{key(SDLK_RETURN), std::nullopt}, Case{key(SDLK_ESCAPE, KMOD_NONE, true), std::nullopt}}) {
        router.handle(c.ev);
        frame();
        // All three actions are checked for each key, so a key that sets off a second action fails
        // too. An empty `action` equals none of them, which is how plain Return and a repeated
        // Escape are expected to do nothing.
        for (KeyAction a : {KeyAction::Back, KeyAction::Pause, KeyAction::Fullscreen})
            EXPECT_EQ(engine.input().keyPressed(a), c.action == a)
                << "key " << c.ev.key.keysym.sym << " mod " << c.ev.key.keysym.mod << " action " << static_cast<int>(a);
    }
}

TEST_F(Routed, LosingFocusPausesUnlessAScriptHasTheFocus) {
    router.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(engine.application().paused());
    router.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(engine.application().paused());
    router.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(engine.application().paused());
    router.handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(engine.application().paused());

    // From here on the window's focus no longer decides the pause. The game is running at this
    // point, so a pause could only come from the next event.
    router.setFollowsFocus(false);
    router.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(engine.application().paused());
}

// Adds a virtual pad to the router and engine. Each change to the pad goes through SDL's event
// queue and is followed by one frame, so one call to `button` or `trigger` moves a touch on by one
// phase.
struct VirtualPad : Routed {
    SDL_Joystick* joystick = nullptr;
    int index = -1;

    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        trigger(0);  // a virtual axis starts in the middle, a trigger at rest
    }
    void TearDown() override {
        // Runs even when `SetUp` skipped or failed, so the joystick may be null. A test that
        // unplugs the pad itself sets it to null as well.
        if (joystick) {
            SDL_JoystickClose(joystick);
            SDL_JoystickDetachVirtual(index);
            pump();
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // What SDL has for the router, then a frame.
    void pump() {
        // Turns the state set on the virtual joystick into events, which the loop below passes to
        // the router.
        SDL_JoystickUpdate();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) router.handle(ev);
        frame();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        pump();
    }
    // A trigger's 0 to 32767 comes from the whole range of its joystick axis.
    void trigger(int value) {
        // Doubles and shifts the value to fill the axis: 0 becomes -32768, 12000 becomes -8768 and
        // 32767 becomes 32766, all within a Sint16.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, static_cast<Sint16>(2 * value - 32768));
        pump();
    }
    // No value means that nothing is touching, which is different from a touch that has just
    // ended.
    std::optional<TouchPhase> phase() {
        const Input& in = engine.input();
        if (in.touchCount() == 0) return std::nullopt;
        return in.getTouch(0).phase;
    }
};

TEST_F(VirtualPad, AHoldsTheBallAtTheCentreLikeAFinger) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    ASSERT_EQ(phase(), TouchPhase::Began);
    // The centre of the 720 by 1280 size given to the router.
    EXPECT_EQ(engine.input().getTouch(0).position, Vec2(360.0f, 640.0f));
    pump();
    EXPECT_EQ(phase(), TouchPhase::Stationary);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(phase(), TouchPhase::Ended);
    pump();
    EXPECT_EQ(phase(), std::nullopt);
}

// Past half pulls, under a quarter lets go: between the two the trigger keeps what it was.
TEST_F(VirtualPad, TheRightTriggerHoldsPastHalfAndLetsGoNearRest) {
    // 12000 is about 37% of the full pull, between the two limits, and 20000 is about 61%. From
    // rest the first does not press; after a pull the same value does not let go.
    trigger(12000);
    EXPECT_EQ(phase(), std::nullopt);
    trigger(20000);
    EXPECT_EQ(phase(), TouchPhase::Began);
    trigger(12000);
    EXPECT_EQ(phase(), TouchPhase::Stationary);
    // A held as well: letting the trigger go keeps the ball rolling until A is let go too.
    button(SDL_CONTROLLER_BUTTON_A, true);
    trigger(0);
    EXPECT_EQ(phase(), TouchPhase::Stationary);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(phase(), TouchPhase::Ended);
}

TEST_F(VirtualPad, BAndStartGoBack) {
    // Each button is released before the next is tried, so Back has to come anew from each of
    // them.
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START}) {
        button(b, true);
        EXPECT_TRUE(engine.input().keyPressed(KeyAction::Back)) << b;
        button(b, false);
        EXPECT_FALSE(engine.input().keyPressed(KeyAction::Back)) << b;
    }
    button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_FALSE(engine.input().keyPressed(KeyAction::Back));
}

TEST_F(VirtualPad, APadHeldWhenThePadIsUnpluggedLetsGo) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    ASSERT_EQ(phase(), TouchPhase::Began);
    SDL_JoystickClose(joystick);
    // Keeps `TearDown` from closing and detaching the same joystick again.
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    // Delivers the removal. The button was never set to up, so the touch can end only because the
    // pad is gone.
    pump();
    EXPECT_EQ(phase(), TouchPhase::Ended);
}
