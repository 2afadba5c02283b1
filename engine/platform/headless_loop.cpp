/*
 * Steps the engine without drawing until the frame limit, a quit request or the callback ends the
 * loop; each of these leads to shutdown.
 */
#include "engine/engine.h"
#include "engine/platform/loop.h"

namespace engine {

int runHeadless(Engine& engine, const LoopOptions& options) {
    constexpr float kFrame = 1.0f / 60.0f;
    engine.input().setScreenSize(Vec2(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)));
    // A negative limit never ends the loop; 0 steps nothing but still shuts down.
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (engine.application().quitRequested()) break;
        // Fed before the step, with the time at this frame's end rather than its start.
        if (options.script) options.script->feed(engine.input(), engine.time().time() + kFrame);
        engine.step(kFrame);
        if (options.afterFrame && !options.afterFrame(engine)) break;
    }
    engine.shutdown();
    return 0;
}

} // namespace engine
