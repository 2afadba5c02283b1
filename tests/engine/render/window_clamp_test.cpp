// A window made larger than the GL context can draw (a window manager's resize, a script's):
// the driver once ran out of memory sizing its buffers to it and crashed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/platform/loop.h"
#include "engine/render/gl_renderer.h"
#include "support/display.h"

namespace {

TEST(WindowClamp, AWindowLargerThanTheContextCanDrawIsShrunkWithOneLogLine) {
    if (!testsupport::hasDisplay()) GTEST_SKIP() << "no X display";
    engine::Engine engine;
    engine.world().registerScene("Empty", [](engine::World&, engine::Scene&) {});
    engine.world().loadSceneNow("Empty");
    engine::LoopOptions options;
    options.windowWidth = 64;
    options.windowHeight = 64;
    options.fixedStep = true;
    int frame = 0;
    int width = 0, height = 0;
    options.afterFrame = [&](engine::Engine&) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ++frame;
        // Twice: the second time is not logged again.
        if (frame == 2 || frame == 8) SDL_SetWindowSize(window, 32767, 32767);
        if (frame == 14) SDL_GetWindowSize(window, &width, &height);
        return frame < 14;
    };
    engine::Log::clearRecent();
    EXPECT_EQ(engine::runWindowed(engine, options, engine::makeGlRenderer), 0);
    int said = 0;
    for (const std::string& line : engine::Log::recent())
        if (line.find("more than the OpenGL context can draw") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
    EXPECT_GT(width, 0);
    EXPECT_LT(width, 32767);
    EXPECT_LT(height, 32767);
}

} // namespace
