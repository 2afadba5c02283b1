#include <SDL.h>
#include "engine/render/gl_api.h"

#include <algorithm>
#include <optional>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/platform/loop.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

Vec2 toGamePixels(SDL_Window* window, int drawableW, int drawableH, int x, int y) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    float sx = static_cast<float>(drawableW) / static_cast<float>(std::max(1, w));
    float sy = static_cast<float>(drawableH) / static_cast<float>(std::max(1, h));
    // Touch positions count from the bottom left.
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(drawableH) - static_cast<float>(y) * sy);
}

// One windowed run: the window, the renderer and the frame clock. The desktop drives frames in a
// loop; the browser calls frame() from its animation frames, so on the web the run lives on the
// heap and owns a copy of its options (the caller's stack is gone by the first frame).
class WindowedRun {
public:
    WindowedRun(Engine& engine, const LoopOptions& options) : engine_(engine), options_(options) {}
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
    void handle(const SDL_Event& ev, int dw, int dh);

    using Clock = std::chrono::steady_clock;
    Engine& engine_;
    LoopOptions options_;
    Window win_;
    std::unique_ptr<RenderBackend> backend_;
    bool screenshotTaken_ = false;
    int exitCode_ = 0;
    int frame_ = 0;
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
    win_.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.windowWidth, options_.windowHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
    backend_ = makeBackend ? makeBackend() : nullptr;
    screenshotTaken_ = options_.screenshotPath.empty();
    last_ = frameDue_ = Clock::now();
    return 0;
}

void WindowedRun::handle(const SDL_Event& ev, int dw, int dh) {
    Input& input = engine_.input();
    switch (ev.type) {
    case SDL_QUIT: engine_.application().requestQuit(); break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT)
            input.press(Input::kMouse, toGamePixels(win_.window, dw, dh, ev.button.x, ev.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) input.release(Input::kMouse);
        break;
    case SDL_MOUSEMOTION:
        input.move(Input::kMouse, toGamePixels(win_.window, dw, dh, ev.motion.x, ev.motion.y));
        break;
    case SDL_KEYDOWN:
        if (ev.key.keysym.sym == SDLK_SPACE && !ev.key.repeat) input.press(Input::kSpaceBar, Vec2(dw * 0.5f, dh * 0.5f));
#ifndef __EMSCRIPTEN__
        // A page is closed by the browser, not by a key.
        if (ev.key.keysym.sym == SDLK_ESCAPE) engine_.application().requestQuit();
#endif
        break;
    case SDL_KEYUP:
        if (ev.key.keysym.sym == SDLK_SPACE) input.release(Input::kSpaceBar);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int source = Input::kFingerBase + static_cast<int>(ev.tfinger.fingerId % 1024);
        Vec2 at(ev.tfinger.x * dw, (1.0f - ev.tfinger.y) * dh);
        if (ev.type == SDL_FINGERDOWN) input.press(source, at);
        else if (ev.type == SDL_FINGERMOTION) input.move(source, at);
        else input.release(source);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: engine_.setPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            if (!(SDL_GetWindowFlags(win_.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) engine_.setPaused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: input.cancelAll(); break;
        default: break;
        }
        break;
    default: break;
    }
}

bool WindowedRun::frame() {
    if (options_.frames >= 0 && frame_ >= options_.frames) return false;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(win_.window, &dw, &dh);
    Input& input = engine_.input();
    input.setScreenSize(Vec2(static_cast<float>(dw), static_cast<float>(dh)));

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handle(ev, dw, dh);
    if (engine_.application().quitRequested()) return false;

    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    // A stall (a dragged window, a debugger) must not fling the ball down the path.
    dt = options_.fixedStep ? 1.0f / 60.0f : std::clamp(dt, 0.0f, 0.1f);
    if (engine_.application().paused()) {
#ifndef __EMSCRIPTEN__
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
        ++frame_;
        return true;
    }
    if (options_.script) options_.script->feed(input, engine_.time().time() + dt);
    engine_.step(dt);

    if (backend_) backend_->render(engine_, dw, dh);
    else {
        glViewport(0, 0, dw, dh);
        glClearColor(0.53f, 0.76f, 0.96f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!screenshotTaken_ && engine_.time().time() + 1e-9 >= options_.screenshotAt) {
        screenshotTaken_ = true;
        if (!backend_ || !backend_->screenshot(options_.screenshotPath, dw, dh)) exitCode_ = 1;
        SDL_GL_SwapWindow(win_.window);
        return false;
    }
    SDL_GL_SwapWindow(win_.window);
    if (frame_ == 0) {
        // Start-up benchmarks wait for this line.
        glFinish();
        Log::write("First frame on screen");
    }
    ++frame_;
    return !options_.afterFrame || options_.afterFrame(engine_);
}

void WindowedRun::pace() {
    int fps = options_.uncapped ? 0 : engine_.time().targetFrameRate();
    if (fps <= 0) return;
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
                   std::to_string(engine_.time().time()) + " s, before " + std::to_string(options_.screenshotAt) + " s");
        exitCode_ = 1;
    }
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
