/*
 * Drives the engine without a window or display, in a loop that takes scripted window events, then
 * either waits out a pause or feeds input and steps.
 */
#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/platform/loop.h"

namespace engine {

int runHeadless(Engine& engine, const LoopOptions& options) {
    constexpr float kFrame = 1.0f / 60.0f;
    engine.input().setScreenSize(Vec2(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)));
    // Frames stepped: one the script keeps in the background does not count.
    for (int frame = 0; options.frames < 0 || frame < options.frames;) {
        if (engine.application().quitRequested()) break;
        // Drained before the pause test and on paused passes too, so a scripted return to the
        // foreground can still arrive.
        if (options.script)
            while (std::optional<WindowEvent> e = options.script->windowEvent()) engine.windowEvent(*e);
        if (engine.application().paused()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Looks one step ahead: at a run time of 1.0 s the script is fed for about 1.017 s.
        if (options.script) options.script->feed(engine.input(), engine.time().runTime() + kFrame);
        engine.step(kFrame);
        ++frame;
        if (options.afterFrame && !options.afterFrame(engine)) break;
    }
    // Quit, the frame limit and a false from afterFrame all end up here; frames = 0 comes straight
    // here.
    engine.shutdown();
    return 0;
}

} // namespace engine
