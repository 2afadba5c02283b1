#include <SDL.h>
#include "engine/render/gl_api.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/platform/loop.h"
#include "engine/platform/sdl_events.h"
#include "engine/platform/window_icon.h"
#include "engine/platform/window_settings.h"
#include "engine/ui/ui_system.h"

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

// One windowed run: the window, the renderer and the frame clock. The desktop drives frames in a
// loop; the browser calls frame() from its animation frames, so on the web the run lives on the
// heap and owns a copy of its options (the caller's stack is gone by the first frame).
class WindowedRun {
public:
    WindowedRun(Engine& engine, const LoopOptions& options) : engine_(engine), options_(options), router_(engine) {}
    Engine& engine() { return engine_; }

    // 0 once the window and the renderer are up; else the exit code.
    int open(const BackendFactory& makeBackend);
    // Feeds events, steps and draws one frame; false when the run is over.
    bool frame();
    // Waits for the next frame's turn at the target rate (the desktop's own pacing).
    void pace();
    // Saves, lets go of the renderer; the exit code.
    int finish();

private:
    void remember();
    void draw(int dw, int dh);
    void toggleFullscreen();

    using Clock = std::chrono::steady_clock;
    Engine& engine_;
    LoopOptions options_;
    Window win_;
    std::unique_ptr<RenderBackend> backend_;
    SdlEventRouter router_;
    WindowSettings remembered_;
    bool fullscreen_ = false;
    int largest_ = 0;
    bool clampLogged_ = false;
    bool screenshotTaken_ = false;
    int exitCode_ = 0;
    int frame_ = 0;  // frames stepped: a run of --frames N plays N frames however long it is away
    Clock::time_point last_ = Clock::now();
    Clock::time_point frameDue_ = last_;  // when the frame just drawn was due, at the target rate
};

int WindowedRun::open(const BackendFactory& makeBackend) {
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
#ifdef __EMSCRIPTEN__
    // WebGL 2; the multisampled frame resolves into the canvas only when it has alpha.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    const char* wanted = "WebGL 2";
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const char* wanted = "OpenGL 3.3";
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    remembered_ = WindowSettings::load(engine_.preferences());
    fullscreen_ = remembered_.fullscreen;
    int openW = 0, openH = 0;
    openingSize(options_, remembered_, openW, openH);
    win_.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, openW, openH,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                       (remembered_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!win_.window) {
        Log::write(std::string("Cannot open the window: ") + SDL_GetError());
        return 1;
    }
    win_.context = SDL_GL_CreateContext(win_.window);
    if (!win_.context) {
        Log::write(std::string("Cannot create an ") + wanted + " context: " + SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(options_.uncapped ? 0 : 1);
    largest_ = largestDrawable();
    if (!options_.iconPath.empty()) setWindowIcon(win_.window, options_.iconPath);
    // Pads come and go while the game runs; without the subsystem the game plays without them.
    win_.padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!win_.padsStarted) Log::write(std::string("No game controllers: ") + SDL_GetError());

    backend_ = makeBackend ? makeBackend() : nullptr;
    router_.setFollowsFocus(!options_.fixedStep);
    screenshotTaken_ = options_.screenshotPath.empty();
    last_ = frameDue_ = Clock::now();
    return 0;
}

// The windowed size as the player left it; a fullscreen window's size is the screen's.
void WindowedRun::remember() {
    if (!fullscreen_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(win_.window, &w, &h);
        remembered_.width = std::clamp(w, WindowSettings::kMinSide, WindowSettings::kMaxSide);
        remembered_.height = std::clamp(h, WindowSettings::kMinSide, WindowSettings::kMaxSide);
    }
    remembered_.fullscreen = fullscreen_;
    remembered_.save(engine_.preferences());
}

void WindowedRun::draw(int dw, int dh) {
    if (backend_) backend_->render(engine_, dw, dh);
    else {
        glViewport(0, 0, dw, dh);
        glClearColor(0.53f, 0.76f, 0.96f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void WindowedRun::toggleFullscreen() {
    remember();  // the windowed size, to come back to
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(win_.window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::write(std::string("Cannot change to fullscreen: ") + SDL_GetError());
        fullscreen_ = !fullscreen_;
    } else if (!fullscreen_ && remembered_.width && remembered_.height) {
        // Not every desktop gives the window its old size back by itself.
        SDL_SetWindowSize(win_.window, *remembered_.width, *remembered_.height);
    }
    remembered_.fullscreen = fullscreen_;
    remembered_.save(engine_.preferences());
}

bool WindowedRun::frame() {
    if (options_.frames >= 0 && frame_ >= options_.frames) return false;
    Input& input = engine_.input();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(win_.window, &dw, &dh);
    input.setScreenSize(Vec2(static_cast<float>(dw), static_cast<float>(dh)));
    router_.setWindow(win_.window, dw, dh);

    SDL_Event ev;
#ifndef __EMSCRIPTEN__
    // In the background the loop sleeps until the desktop says something.
    if (engine_.application().paused() && SDL_WaitEventTimeout(&ev, 50)) router_.handle(ev);
#endif
    while (SDL_PollEvent(&ev)) router_.handle(ev);
    if (options_.script)
        while (std::optional<WindowEvent> e = options_.script->windowEvent()) engine_.windowEvent(*e);
    if (router_.takeResize()) remember();
    if (engine_.application().quitRequested()) return false;

    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    // A stall (a dragged window, a debugger) must not fling the ball down the path.
    dt = options_.fixedStep ? 1.0f / 60.0f : std::clamp(dt, 0.0f, 0.1f);
    if (engine_.application().paused()) {
        // Only what the desktop needs: the last frame again when it was uncovered or resized.
        if (router_.takeRedrawRequest()) {
            SDL_GL_GetDrawableSize(win_.window, &dw, &dh);
            draw(dw, dh);
            SDL_GL_SwapWindow(win_.window);
        }
        frameDue_ = Clock::now();
        return true;
    }
    router_.takeRedrawRequest();
    if (options_.script) options_.script->feed(input, engine_.time().runTime() + dt);
    engine_.step(dt);
    ++frame_;
    if (input.consumeKey(KeyAction::Fullscreen)) toggleFullscreen();
    if (shrinkOversizedWindow(win_.window, largest_, clampLogged_)) return true;

    draw(dw, dh);
    if (!screenshotTaken_ && engine_.time().runTime() + 1e-9 >= options_.screenshotAt) {
        screenshotTaken_ = true;
        if (!backend_ || !backend_->screenshot(options_.screenshotPath, dw, dh)) exitCode_ = 1;
        SDL_GL_SwapWindow(win_.window);
        return false;
    }
    SDL_GL_SwapWindow(win_.window);
    if (frame_ == 1) {
        // Start-up benchmarks wait for this line.
        glFinish();
        Log::write("First frame on screen");
    }
    return !options_.afterFrame || options_.afterFrame(engine_);
}

void WindowedRun::pace() {
    int fps = options_.uncapped ? 0 : engine_.time().targetFrameRate();
    if (fps <= 0 || engine_.application().paused()) return;
    // Frames fall due on a steady grid, so the rate holds at the target rather than drifting
    // above it by each frame's wake-up. Vsync usually paces us: sleep only when the driver
    // returned early; a frame that ran late starts the grid afresh.
    frameDue_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto afterFrame = Clock::now();
    if (frameDue_ - afterFrame > std::chrono::milliseconds(1)) std::this_thread::sleep_until(frameDue_);
    else frameDue_ = afterFrame;
}

int WindowedRun::finish() {
    if (!screenshotTaken_) {
        // The run ended (closed, quit, or out of frames) before the screenshot was due.
        Log::write("No screenshot written to " + options_.screenshotPath + ": the run ended at " +
                   std::to_string(engine_.time().runTime()) + " s, before " + std::to_string(options_.screenshotAt) + " s");
        exitCode_ = 1;
    }
    remember();
    engine_.shutdown();
    backend_.reset();
    return exitCode_;
}

} // namespace

#ifdef __EMSCRIPTEN__
namespace {
std::unique_ptr<WindowedRun> webRun;  // the run the browser's frames drive, for the page's life
} // namespace

// For scripts in the page (the browser tests): where the active UI object of that name is, as a
// tap script finds it, left in Module.uiPoint as [x, y] in fractions of the canvas from its top
// left. 0 when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE int rolvex_ui_point(const char* name) {
    if (!webRun || !name) return 0;
    Engine& engine = webRun->engine();
    const std::optional<Vec2> at = engine.system<UiSystem>().tapResolver()(name);
    const Vec2 screen = engine.input().screenSize();
    if (!at || screen.x <= 0.0f || screen.y <= 0.0f) return 0;
    EM_ASM({ Module.uiPoint = new Array($0, $1); }, at->x / screen.x, 1.0f - at->y / screen.y);
    return 1;
}

int runWindowed(Engine& engine, const LoopOptions& options, const BackendFactory& makeBackend) {
    webRun = std::make_unique<WindowedRun>(engine, options);
    if (int failed = webRun->open(makeBackend)) return failed;
    // The browser's animation frames pace the loop. This call does not return: it unwinds the
    // callers' frames below main's, which is why the run owns everything it uses.
    emscripten_set_main_loop(
        [] {
            if (webRun->frame()) return;
            emscripten_cancel_main_loop();
            const int code = webRun->finish();
            Log::write("The game ended (exit code " + std::to_string(code) + ")");
        },
        0, 1);
    return 0;
}
#else
int runWindowed(Engine& engine, const LoopOptions& options, const BackendFactory& makeBackend) {
    WindowedRun run(engine, options);
    if (int failed = run.open(makeBackend)) return failed;
    while (run.frame()) run.pace();
    return run.finish();
}
#endif

} // namespace engine
