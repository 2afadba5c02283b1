// The held signal from real window events: mouse buttons arrive through SDL's event queue, the
// way a player's clicks do, and the frame loop hands them to the input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/loop.h"
#include "engine/scene/component.h"
#include "framework/helpers/touch_input_manager.h"

namespace {

class HeldRecorder : public engine::Component {
public:
    std::vector<bool>* held = nullptr;
    void start() override { latch_.emplace(engine().input()); }
    void update() override { held->push_back(latch_->getTouchInput()); }

private:
    std::optional<GameFramework::TouchInput::TouchInputManager> latch_;
};

void pushButton(Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.x = 32;
    ev.button.y = 32;
    SDL_PushEvent(&ev);
}

// Notes whether the window lost the X server's focus, which cancels a held mouse by design.
int noteFocusLost(void* lost, SDL_Event* ev) {
    if (ev->type == SDL_WINDOWEVENT && ev->window.event == SDL_WINDOWEVENT_FOCUS_LOST) *static_cast<bool*>(lost) = true;
    return 0;
}

TEST(TouchInputLive, MouseLiftedAndPressedInOneFrameKeepsTheBallRolling) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the window's events need an X server";
    // Other tests' windows on the same X server may take the focus mid-run; such a run says
    // nothing about the press and is played again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        engine::Engine engine;
        std::vector<bool> held;
        engine.world().registerScene("Empty", [&](engine::World& w, engine::Scene&) {
            w.createObject("Recorder").addComponent<HeldRecorder>().held = &held;
        });
        engine.world().loadSceneNow("Empty");

        engine::LoopOptions options;
        options.windowWidth = 64;
        options.windowHeight = 64;
        options.fixedStep = true;
        int frame = 0;
        bool focusLost = false;
        // Events pushed after a frame are read at the start of the next one.
        options.afterFrame = [&](engine::Engine&) {
            ++frame;
            if (frame == 1) SDL_AddEventWatch(noteFocusLost, &focusLost);
            if (frame == 2) pushButton(SDL_MOUSEBUTTONDOWN);
            if (frame == 4) {
                pushButton(SDL_MOUSEBUTTONUP);
                pushButton(SDL_MOUSEBUTTONDOWN);
            }
            if (frame == 6) SDL_DelEventWatch(noteFocusLost, &focusLost);
            return frame < 6;
        };
        ASSERT_EQ(engine::runWindowed(engine, options, nullptr), 0);
        if (focusLost) continue;
        // The frames: before the press, held, lifted and pressed again (the release shows, then
        // the press on the next frame).
        EXPECT_EQ(held, (std::vector<bool>{false, false, true, true, false, true}));
        return;
    }
    GTEST_SKIP() << "the window lost the X server's focus in every run";
}

} // namespace
