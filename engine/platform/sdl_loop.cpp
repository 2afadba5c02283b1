#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <thread>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/platform/loop.h"
#include "engine/platform/sdl_events.h"
#include "engine/platform/window_icon.h"
#include "engine/platform/window_settings.h"

namespace engine {

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool padsStarted = false;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

// The windowed size to open at: the command line's, else the one remembered, no larger than the
// desktop has room for (a size saved on a bigger monitor).
void openingSize(const LoopOptions& options, const WindowSettings& saved, int& w, int& h) {
    w = options.windowWidth;
    h = options.windowHeight;
    if (!options.windowSizeGiven && saved.width && saved.height) {
        w = *saved.width;
        h = *saved.height;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            w = std::min(w, usable.w);
            h = std::min(h, usable.h);
        }
    }
}

// The largest drawable side the context can draw into: beyond it the driver fails its buffers
// and crashes.
int largestDrawable() {
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    GLint texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    int largest = std::numeric_limits<int>::max();
    for (GLint limit : {viewport[0], viewport[1], renderbuffer, texture})
        if (limit > 0) largest = std::min(largest, static_cast<int>(limit));
    return largest;
}

// Shrinks a window whose drawable is larger than the context can hold, and says so once. The
// driver sizes its buffers to the window as it draws, so nothing is drawn until it has shrunk.
bool shrinkOversizedWindow(SDL_Window* window, int largest, bool& logged) {
    int dw = 0, dh = 0, w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw <= largest && dh <= largest) return false;
    SDL_GetWindowSize(window, &w, &h);
    const double scaleX = w > 0 ? static_cast<double>(dw) / w : 1.0;
    const double scaleY = h > 0 ? static_cast<double>(dh) / h : 1.0;
    const int fitW = std::max(1, static_cast<int>(std::min(dw, largest) / scaleX));
    const int fitH = std::max(1, static_cast<int>(std::min(dh, largest) / scaleY));
    if (!logged)
        Log::write("The window's " + std::to_string(dw) + "x" + std::to_string(dh) +
                   " pixels are more than the OpenGL context can draw (" + std::to_string(largest) +
                   " a side); the window is made " + std::to_string(fitW) + "x" + std::to_string(fitH));
    logged = true;
    SDL_SetWindowMaximumSize(window, fitW, fitH);
    SDL_SetWindowSize(window, fitW, fitH);
    return true;
}

} // namespace

int runWindowed(Engine& engine, const LoopOptions& options, const BackendFactory& makeBackend) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse drives its own pointer
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // and fingers are not doubled as a mouse
    // The game reads no typed text, so X's table of compose sequences, which the input method
    // parses as the video system starts (about 6 ms), stands empty; programs the game opens later
    // see the environment as it was.
    const bool composeChosen = std::getenv("XCOMPOSEFILE") != nullptr;
    if (!composeChosen) setenv("XCOMPOSEFILE", "/dev/null", 0);
    const int videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!composeChosen) unsetenv("XCOMPOSEFILE");
    if (videoStarted != 0) {
        Log::write(std::string("Cannot start the video system: ") + SDL_GetError());
        return 1;
    }
    Window win;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    WindowSettings remembered = WindowSettings::load(engine.preferences());
    int openW = 0, openH = 0;
    openingSize(options, remembered, openW, openH);
    win.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, openW, openH,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                      (remembered.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!win.window) {
        Log::write(std::string("Cannot open the window: ") + SDL_GetError());
        return 1;
    }
    win.context = SDL_GL_CreateContext(win.window);
    if (!win.context) {
        Log::write(std::string("Cannot create an OpenGL 3.3 context: ") + SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(options.uncapped ? 0 : 1);
    const int largest = largestDrawable();
    bool clampLogged = false;
    if (!options.iconPath.empty()) setWindowIcon(win.window, options.iconPath);
    // Pads come and go while the game runs; without the subsystem the game plays without them.
    win.padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!win.padsStarted) Log::write(std::string("No game controllers: ") + SDL_GetError());

    std::unique_ptr<RenderBackend> backend = makeBackend ? makeBackend() : nullptr;
    Input& input = engine.input();
    SdlEventRouter router(engine);
    router.setFollowsFocus(!options.fixedStep);
    bool screenshotTaken = options.screenshotPath.empty();
    int exitCode = 0;
    bool fullscreen = remembered.fullscreen;
    // The windowed size as the player left it; a fullscreen window's size is the screen's.
    auto remember = [&] {
        if (!fullscreen) {
            int w = 0, h = 0;
            SDL_GetWindowSize(win.window, &w, &h);
            remembered.width = std::clamp(w, WindowSettings::kMinSide, WindowSettings::kMaxSide);
            remembered.height = std::clamp(h, WindowSettings::kMinSide, WindowSettings::kMaxSide);
        }
        remembered.fullscreen = fullscreen;
        remembered.save(engine.preferences());
    };
    auto draw = [&](int dw, int dh) {
        if (backend) backend->render(engine, dw, dh);
        else {
            glViewport(0, 0, dw, dh);
            glClearColor(0.53f, 0.76f, 0.96f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    };

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto frameDue = last;  // when the frame just drawn was due, at the target rate
    // Frames stepped: a run of --frames N plays N frames of game however long it is away.
    for (int frame = 0; options.frames < 0 || frame < options.frames;) {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(win.window, &dw, &dh);
        input.setScreenSize(Vec2(static_cast<float>(dw), static_cast<float>(dh)));
        router.setWindow(win.window, dw, dh);

        SDL_Event ev;
        // In the background the loop sleeps until the desktop says something.
        if (engine.application().paused() && SDL_WaitEventTimeout(&ev, 50)) router.handle(ev);
        while (SDL_PollEvent(&ev)) router.handle(ev);
        if (options.script)
            while (std::optional<WindowEvent> e = options.script->windowEvent()) engine.windowEvent(*e);
        if (router.takeResize()) remember();
        if (engine.application().quitRequested()) break;

        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A stall (a dragged window, a debugger) must not fling the ball down the path.
        dt = options.fixedStep ? 1.0f / 60.0f : std::clamp(dt, 0.0f, 0.1f);
        if (engine.application().paused()) {
            // Only what the desktop needs: the last frame again when it was uncovered or resized.
            if (router.takeRedrawRequest()) {
                SDL_GL_GetDrawableSize(win.window, &dw, &dh);
                draw(dw, dh);
                SDL_GL_SwapWindow(win.window);
            }
            frameDue = Clock::now();
            continue;
        }
        router.takeRedrawRequest();
        if (options.script) options.script->feed(input, engine.time().runTime() + dt);
        engine.step(dt);
        ++frame;
        if (input.consumeKey(KeyAction::Fullscreen)) {
            remember();  // the windowed size, to come back to
            fullscreen = !fullscreen;
            if (SDL_SetWindowFullscreen(win.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
                Log::write(std::string("Cannot change to fullscreen: ") + SDL_GetError());
                fullscreen = !fullscreen;
            } else if (!fullscreen && remembered.width && remembered.height) {
                // Not every desktop gives the window its old size back by itself.
                SDL_SetWindowSize(win.window, *remembered.width, *remembered.height);
            }
            remembered.fullscreen = fullscreen;
            remembered.save(engine.preferences());
        }
        if (shrinkOversizedWindow(win.window, largest, clampLogged)) continue;

        draw(dw, dh);
        if (!screenshotTaken && engine.time().runTime() + 1e-9 >= options.screenshotAt) {
            screenshotTaken = true;
            if (!backend || !backend->screenshot(options.screenshotPath, dw, dh)) exitCode = 1;
            SDL_GL_SwapWindow(win.window);
            break;
        }
        SDL_GL_SwapWindow(win.window);
        if (frame == 1) {
            // Start-up benchmarks wait for this line.
            glFinish();
            Log::write("First frame on screen");
        }

        if (options.afterFrame && !options.afterFrame(engine)) break;
        int fps = options.uncapped ? 0 : engine.time().targetFrameRate();
        if (fps > 0) {
            // Frames fall due on a steady grid, so the rate holds at the target rather than
            // drifting above it by each frame's wake-up. Vsync usually paces us: sleep only when
            // the driver returned early; a frame that ran late starts the grid afresh.
            frameDue += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            auto afterFrame = Clock::now();
            if (frameDue - afterFrame > std::chrono::milliseconds(1)) std::this_thread::sleep_until(frameDue);
            else frameDue = afterFrame;
        }
    }
    if (!screenshotTaken) {
        // The run ended (closed, quit, or out of frames) before the screenshot was due.
        Log::write("No screenshot written to " + options.screenshotPath + ": the run ended at " +
                   std::to_string(engine.time().runTime()) + " s, before " + std::to_string(options.screenshotAt) + " s");
        exitCode = 1;
    }
    remember();
    engine.shutdown();
    backend.reset();
    return exitCode;
}

} // namespace engine
