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
    win.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.windowWidth, options.windowHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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

    std::unique_ptr<RenderBackend> backend = makeBackend ? makeBackend() : nullptr;
    Input& input = engine.input();
    bool screenshotTaken = options.screenshotPath.empty();
    int exitCode = 0;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto frameDue = last;  // when the frame just drawn was due, at the target rate
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(win.window, &dw, &dh);
        input.setScreenSize(Vec2(static_cast<float>(dw), static_cast<float>(dh)));

        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
            case SDL_QUIT: engine.application().requestQuit(); break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    input.press(Input::kMouse, toGamePixels(win.window, dw, dh, ev.button.x, ev.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT) input.release(Input::kMouse);
                break;
            case SDL_MOUSEMOTION:
                input.move(Input::kMouse, toGamePixels(win.window, dw, dh, ev.motion.x, ev.motion.y));
                break;
            case SDL_KEYDOWN:
                if (ev.key.keysym.sym == SDLK_SPACE && !ev.key.repeat)
                    input.press(Input::kSpaceBar, Vec2(dw * 0.5f, dh * 0.5f));
                if (ev.key.keysym.sym == SDLK_ESCAPE) engine.application().requestQuit();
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
                case SDL_WINDOWEVENT_HIDDEN: engine.setPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    if (!(SDL_GetWindowFlags(win.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
                        engine.setPaused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: input.cancelAll(); break;
                default: break;
                }
                break;
            default: break;
            }
        }
        if (engine.application().quitRequested()) break;

        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A stall (a dragged window, a debugger) must not fling the ball down the path.
        dt = options.fixedStep ? 1.0f / 60.0f : std::clamp(dt, 0.0f, 0.1f);
        if (engine.application().paused()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        if (options.script) options.script->feed(input, engine.time().time() + dt);
        engine.step(dt);
        if (shrinkOversizedWindow(win.window, largest, clampLogged)) continue;

        if (backend) backend->render(engine, dw, dh);
        else {
            glViewport(0, 0, dw, dh);
            glClearColor(0.53f, 0.76f, 0.96f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (!screenshotTaken && engine.time().time() + 1e-9 >= options.screenshotAt) {
            screenshotTaken = true;
            if (!backend || !backend->screenshot(options.screenshotPath, dw, dh)) exitCode = 1;
            SDL_GL_SwapWindow(win.window);
            break;
        }
        SDL_GL_SwapWindow(win.window);
        if (frame == 0) {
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
                   std::to_string(engine.time().time()) + " s, before " + std::to_string(options.screenshotAt) + " s");
        exitCode = 1;
    }
    engine.shutdown();
    backend.reset();
    return exitCode;
}

} // namespace engine
