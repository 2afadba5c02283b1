#pragma once

#include <map>

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace engine {

class Engine;

// Turns SDL's events into the engine's: the mouse, fingers and the space bar into pointers; keys
// and a pad's B and Start into key actions; a pad's A button or right trigger into a pointer held
// at the centre; the window's focus, minimising and hiding into window events. Pads are opened as
// they are plugged in (the game-controller subsystem must be started) and closed with the router.
class SdlEventRouter {
public:
    explicit SdlEventRouter(Engine& engine) : engine_(engine) {}
    SdlEventRouter(const SdlEventRouter&) = delete;
    SdlEventRouter& operator=(const SdlEventRouter&) = delete;
    ~SdlEventRouter();

    // The window the mouse is read in, and its drawable size in pixels (null: no window, as in
    // tests of the pads alone).
    void setWindow(SDL_Window* window, int drawableWidth, int drawableHeight);
    // A run that replays a script leaves focus to the script: another window taking the
    // desktop's focus must not hold it up.
    void setFollowsFocus(bool follows) { followsFocus_ = follows; }

    void handle(const SDL_Event& event);

    // Whether the desktop asked for the window's content again since the last call (shown,
    // exposed, resized): a paused game draws its last frame again then, and nothing otherwise.
    bool takeRedrawRequest();
    // Whether the window's size changed since the last call.
    bool takeResize();

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        bool button = false;   // A held
        bool trigger = false;  // the right trigger pulled past half
    };
    void windowEvent(const SDL_Event& event);
    void padHeld();
    void releasePads();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    bool followsFocus_ = true;
    bool redraw_ = false;
    bool resized_ = false;
    bool padPressed_ = false;
    std::map<int, Pad> pads_;  // by joystick instance id
};

} // namespace engine
