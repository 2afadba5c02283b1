/*
 * Routes one SDL event at a time into the engine, keeping just enough state to merge and filter
 * them. handle() picks a case by event type, and padHeld() works out the shared pad pointer again
 * after a pad's state changes. setWindow() must come first with the current sizes, since pointer
 * positions are scaled by what it stored. Redraws and resizes are not acted on here: they set
 * flags that the frame loop collects through the take calls, each of which clears its flag.
 */
#include "engine/platform/sdl_events.h"

#include <SDL.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// A trigger counts as pulled past this, and as let go below the lower mark, so a shaking
// finger near the middle does not flicker the ball between rolling and braking.
constexpr Sint16 kTriggerPulled = 16000;
// With the two marks, 17000 pulls the trigger, 12000 then leaves it pulled, and 7000 lets it go.
constexpr Sint16 kTriggerLetGo = 8000;

} // namespace

// Pads must close before the controller subsystem stops; WindowedRun declares its router after its
// window, so the router is destroyed first.
SdlEventRouter::~SdlEventRouter() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

// WindowedRun calls this each frame before it reads events, so a resize reaches the pointer
// positions by the next frame. Sizes below 1 become 1.
void SdlEventRouter::setWindow(SDL_Window* window, int drawableWidth, int drawableHeight) {
    window_ = window;
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
}

bool SdlEventRouter::takeRedrawRequest() { return std::exchange(redraw_, false); }
bool SdlEventRouter::takeResize() { return std::exchange(resized_, false); }

void SdlEventRouter::handle(const SDL_Event& ev) {
    Input& input = engine_.input();
    const float dw = static_cast<float>(drawableWidth_), dh = static_cast<float>(drawableHeight_);
    const Vec2 centre(dw * 0.5f, dh * 0.5f);
    // The mouse comes in window units from the top left, which on a high-density screen are not
    // pixels. With an 800x600 window and a 1600x1200 drawable, (200, 150) becomes (400, 900).
    auto mouseAt = [&](int x, int y) {
        int w = 1, h = 1;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        // Touch positions count from the bottom left.
        return Vec2(static_cast<float>(x) * dw / static_cast<float>(std::max(1, w)),
                    dh - static_cast<float>(y) * dh / static_cast<float>(std::max(1, h)));
    };
    switch (ev.type) {
    case SDL_QUIT: engine_.application().requestQuit(); break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) input.press(Input::kMouse, mouseAt(ev.button.x, ev.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) input.release(Input::kMouse);
        break;
    case SDL_MOUSEMOTION: input.move(Input::kMouse, mouseAt(ev.motion.x, ev.motion.y)); break;
    case SDL_KEYDOWN: {
        // A held key sends repeats; dropping them keeps one hold to one press.
        if (ev.key.repeat) break;
        const SDL_Keycode key = ev.key.keysym.sym;
        if (key == SDLK_SPACE) input.press(Input::kSpaceBar, centre);
        else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) input.pressKey(KeyAction::Back);
        else if (key == SDLK_p) input.pressKey(KeyAction::Pause);
        else if (key == SDLK_F11) input.pressKey(KeyAction::Fullscreen);
        else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT))
            input.pressKey(KeyAction::Fullscreen);
        break;
    }
    case SDL_KEYUP:
        if (ev.key.keysym.sym == SDLK_SPACE) input.release(Input::kSpaceBar);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Each finger gets its own source by its id modulo 1024, so ids 1 and 1025 would share
        // one. Finger positions are already fractions of the window and need only the drawable
        // size: y 0.25 of 800 pixels becomes 600.
        int source = Input::kFingerBase + static_cast<int>(ev.tfinger.fingerId % 1024);
        Vec2 at(ev.tfinger.x * dw, (1.0f - ev.tfinger.y) * dh);
        if (ev.type == SDL_FINGERDOWN) input.press(source, at);
        else if (ev.type == SDL_FINGERMOTION) input.move(source, at);
        else input.release(source);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
            // The added event carries a device index, while later pad events carry the instance
            // id, so the map is keyed by the latter. SDL counts opens of one pad, so closing the
            // duplicate leaves the first handle open.
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.contains(id)) SDL_GameControllerClose(c);  // told twice of one pad
            else {
                pads_[id].controller = c;
                const char* name = SDL_GameControllerName(c);
                Log::write(std::string("Game controller: ") + (name ? name : "unnamed"));
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(ev.cdevice.which);
        if (it == pads_.end()) break;
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
        // Erasing comes first, so a pad unplugged while held no longer counts and its pointer is
        // released.
        padHeld();
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(ev.cbutton.which);
        if (it == pads_.end()) break;
        const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
        if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
            it->second.button = down;
            padHeld();
        } else if (down && (ev.cbutton.button == SDL_CONTROLLER_BUTTON_B || ev.cbutton.button == SDL_CONTROLLER_BUTTON_START)) {
            input.pressKey(KeyAction::Back);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(ev.caxis.which);
        if (it == pads_.end() || ev.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) break;
        // The trigger's earlier state decides which mark applies, so it is kept for each pad.
        bool& pulled = it->second.trigger;
        if (!pulled && ev.caxis.value > kTriggerPulled) pulled = true;
        else if (pulled && ev.caxis.value < kTriggerLetGo) pulled = false;
        padHeld();
        break;
    }
    case SDL_WINDOWEVENT: windowEvent(ev); break;
    default: break;
    }
}

// Merges all pads into one pointer: it is pressed when the first hold begins and released when the
// last one ends. With two pads holding A, letting go of one changes nothing. Calls that leave the
// answer the same send nothing, so each axis motion may call this.
void SdlEventRouter::padHeld() {
    const bool held = std::any_of(pads_.begin(), pads_.end(), [](const auto& p) { return p.second.button || p.second.trigger; });
    if (held == padPressed_) return;
    padPressed_ = held;
    if (held) engine_.input().press(Input::kGamepad, Vec2(drawableWidth_ * 0.5f, drawableHeight_ * 0.5f));
    else engine_.input().release(Input::kGamepad);
}

// Forgets the holds without sending a release; on focus loss cancelAll() has already run. A button
// let go later then finds padPressed_ false and sends no stray release.
void SdlEventRouter::releasePads() {
    for (auto& [id, pad] : pads_) pad.button = pad.trigger = false;
    padPressed_ = false;
}

void SdlEventRouter::windowEvent(const SDL_Event& ev) {
    // These are the window's flags now, not when the event was queued. Without a window they are
    // 0, so shown and exposed events report both Restored and Shown.
    const Uint32 flags = window_ ? SDL_GetWindowFlags(window_) : 0;
    switch (ev.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        engine_.input().cancelAll();
        if (followsFocus_) engine_.windowEvent(WindowEvent::FocusLost);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (followsFocus_) engine_.windowEvent(WindowEvent::FocusGained);
        break;
    case SDL_WINDOWEVENT_MINIMIZED: engine_.windowEvent(WindowEvent::Minimized); break;
    case SDL_WINDOWEVENT_HIDDEN: engine_.windowEvent(WindowEvent::Hidden); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: engine_.windowEvent(WindowEvent::Restored); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        redraw_ = true;
        // Some desktops bring a window back from the task bar without saying it was restored.
        if (!(flags & SDL_WINDOW_MINIMIZED)) engine_.windowEvent(WindowEvent::Restored);
        if (!(flags & SDL_WINDOW_HIDDEN)) engine_.windowEvent(WindowEvent::Shown);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The two flags are separate because the loop takes them for different ends: the resize to
        // save the window's size, the redraw to repaint while paused.
        redraw_ = true;
        resized_ = true;
        break;
    default: break;
    }
    // The pointers were let go with the focus: a pad held meanwhile is pressed again when back.
    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || engine_.application().paused()) releasePads();
}

} // namespace engine
