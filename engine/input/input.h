#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // pixels, origin at the bottom left as touch screens report to games
    Vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// What a key or a pad's button asks of the game, whichever it was: Escape, a pad's B or Start are
// Back (as a phone's back button); P is Pause; F11 and Alt+Enter are Fullscreen.
enum class KeyAction { Back, Pause, Fullscreen };

// Touches of the current frame. Pointer sources (the mouse's left button, the space bar, touch
// screen fingers, a script) report presses, moves and releases as they happen; beginFrame turns
// them into this frame's touches with their phases. A press and release within one frame still
// shows as Began on this frame and Ended on the next, so no tap is lost; a release and the next
// press within one frame show as Ended on this frame and Began on the next, so no press is lost.
class Input {
public:
    // Pointer source identifiers; fingers of a touch screen use kFingerBase + their index.
    static constexpr int kMouse = 0;
    static constexpr int kSpaceBar = 1;
    static constexpr int kScript = 2;
    static constexpr int kScriptTap = 3;  // a script's taps: a second finger while its first is held
    static constexpr int kGamepad = 4;    // a pad's A button or right trigger, held at the centre
    static constexpr int kFingerBase = 16;

    Input();

    void press(int source, Vec2 position);
    void move(int source, Vec2 position);
    void release(int source);
    void cancel(int source);
    // Cancels every pointer held on a device (focus lost, pause). A script's pointer is not on a
    // device and stays held: the window's focus has nothing to do with what the script does.
    void cancelAll();

    // A key action for the next frame; a key held down reports it once.
    void pressKey(KeyAction action);
    // Whether the action was pressed for this frame; consuming it answers true only once, so two
    // listeners (a screen and the pause) never both act on one press.
    bool keyPressed(KeyAction action) const { return keys_ & bit(action); }
    bool consumeKey(KeyAction action);

    void beginFrame();

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // The drawable size in pixels, for converting window fractions.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }
    // The part of the drawable that no notch, rounded corner or system bar covers, as insets in
    // pixels from each edge (none on a desktop window; a device or a test sets them).
    struct SafeAreaInsets {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    };
    SafeAreaInsets safeAreaInsets() const { return safeAreaInsets_; }
    void setSafeAreaInsets(SafeAreaInsets insets) { safeAreaInsets_ = insets; }

private:
    struct Pointer {
        int source;
        int fingerId;
        Vec2 position;
        Vec2 lastPosition;
        bool began = true;      // not yet reported as Began
        bool released = false;  // reported as Ended on the frame after Began at the latest
        bool cancelled = false;
        bool reportedEnd = false;
    };
    Pointer* find(int source);
    static unsigned bit(KeyAction a) { return 1u << static_cast<unsigned>(a); }
    unsigned pendingKeys_ = 0;
    unsigned keys_ = 0;

    std::vector<Pointer> pointers_;  // in the order they were pressed
    std::vector<Touch> touches_;
    Vec2 screenSize_{720.0f, 1280.0f};
    SafeAreaInsets safeAreaInsets_;
};

} // namespace engine
