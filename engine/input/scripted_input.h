#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/input/input.h"

namespace engine {

// A script that cannot be read or used; what() names the file and, for a bad line, its number.
class InputScriptError : public std::runtime_error {
public:
    explicit InputScriptError(const std::string& message);
};

// Touches read from a file, one event a line, times in seconds of the run (game time, and the
// frames the player's pause holds it still: a script can pause and resume):
//   T down [X Y]   press (X, Y fractions of the window from its top left; the centre by default)
//   T up           release
//   T tap NAME     press and release at the centre of the active UI object NAME
//   T key KEY      a key: escape, p or f11 (what Escape, P and F11 do)
//   T blur S       the window loses focus for S seconds of the wall clock (no game time passes
//                  meanwhile), then has it again
// Blank lines and lines starting with '#' are ignored; times must not decrease.
class ScriptedInput {
public:
    enum class Kind { Down, Up, Tap, Key, Blur };
    struct Event {
        double time = 0;
        Kind kind = Kind::Down;
        Vec2 at{0.5f, 0.5f};
        std::string target;
        KeyAction key = KeyAction::Back;
        double seconds = 0;  // of a blur
        int line = 0;
    };
    // A blur longer than this is a typo, not a test of the pause.
    static constexpr double kMaxBlurSeconds = 600;
    // Finds the centre of a named UI object in pixels (bottom-left origin), if it is active.
    using TapResolver = std::function<std::optional<Vec2>(const std::string& name)>;

    // Far more than hours of play; a bound so that no file can exhaust memory.
    static constexpr std::size_t kMaxBytes = 4u * 1024 * 1024;

    static ScriptedInput parse(const std::string& text, const std::string& sourceName);
    // Reads a regular file, pipe or device up to kMaxBytes; a folder or anything longer is refused.
    static ScriptedInput load(const std::string& path);

    void setTapResolver(TapResolver resolver) { resolver_ = std::move(resolver); }
    // Feeds every event due by `time` into `input`; call before Input::beginFrame.
    void feed(Input& input, double time);
    // The window event a blur asks for now, if any: focus lost when the blur came due, focus
    // back once its seconds have passed on the wall clock. The loop hands it to the engine as it
    // does the desktop's own; call it every turn of the loop, paused or not.
    std::optional<WindowEvent> windowEvent();
    bool finished() const { return next_ >= events_.size() && !releasePending_ && !blurPending_ && !focusBackAt_; }
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
    bool releasePending_ = false;
    bool blurPending_ = false;
    double blurSeconds_ = 0;
    std::optional<std::chrono::steady_clock::time_point> focusBackAt_;
    std::string sourceName_;
    TapResolver resolver_;
};

} // namespace engine
