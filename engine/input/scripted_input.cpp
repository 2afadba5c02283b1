/*
 * Turns a text script into timed presses, keys and focus changes. load reads the bytes and parse
 * checks them into a list of events in time order; feed then walks that list with one cursor and
 * acts on what is due. A blur is split between two methods: feed only raises blurPending_, and
 * windowEvent turns it into FocusLost and, once the wall clock has run, FocusGained. feed delivers
 * nothing in between, so the script moves past a blur only if windowEvent is called as well.
 */
#include "engine/input/scripted_input.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/printable.h"
#include "engine/log/log.h"

namespace engine {

InputScriptError::InputScriptError(const std::string& message) : std::runtime_error(printable(message)) {}

namespace {
// Finite numbers only: a NaN time never comes due and would hold back every later event.
bool parseNumber(const std::string& word, double& out) {
    // The whole word has to be used up: for "1.5s" from_chars stops at the s, ptr is not end, and
    // the word is refused.
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool isFraction(double v) { return v >= 0 && v <= 1; }

// A word as a message quotes it: a line can be megabytes long.
std::string shown(const std::string& word) { return word.size() > 40 ? word.substr(0, 40) + "..." : word; }
} // namespace

// The first bad line throws, so a caller gets a complete script or none.
ScriptedInput ScriptedInput::parse(const std::string& text, const std::string& sourceName) {
    ScriptedInput script;
    script.sourceName_ = sourceName;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    double last = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        auto fail = [&](const std::string& why) {
            throw InputScriptError(sourceName + ":" + std::to_string(lineNo) + ": " + why);
        };
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Only a first word starting with '#' makes a comment; after an event, the extra words
        // fail its count check.
        if (w.empty() || w[0][0] == '#') continue;
        Event e;
        e.line = lineNo;
        if (!parseNumber(w[0], e.time) || e.time < 0) fail("'" + shown(w[0]) + "' is not a time in seconds");
        // Equal times pass and fire in file order. feed stops at the first event that is not due,
        // so an earlier time further down would be held back by the one above.
        if (e.time < last) fail("time " + shown(w[0]) + " is earlier than the line before");
        last = e.time;
        if (w.size() < 2) fail("missing event (down, up, tap, key or blur)");
        if (w[1] == "down") {
            e.kind = Kind::Down;
            if (w.size() == 4) {
                // Unset if parsing fails; the || chain reaches isFraction only after both numbers
                // are read.
                double x, y;
                if (!parseNumber(w[2], x) || !parseNumber(w[3], y) || !isFraction(x) || !isFraction(y))
                    fail("down needs X and Y as fractions from 0 to 1");
                e.at = Vec2(static_cast<float>(x), static_cast<float>(y));
            } else if (w.size() != 2) {
                fail("down takes either no position or X and Y");
            }
        } else if (w[1] == "up") {
            if (w.size() != 2) fail("up takes no arguments");
            e.kind = Kind::Up;
        } else if (w[1] == "tap") {
            if (w.size() != 3) fail("tap needs the name of a UI object");
            e.kind = Kind::Tap;
            e.target = w[2];
        } else if (w[1] == "key") {
            if (w.size() != 3) fail("key needs one key: escape, p or f11");
            e.kind = Kind::Key;
            if (w[2] == "escape") e.key = KeyAction::Back;
            else if (w[2] == "p") e.key = KeyAction::Pause;
            else if (w[2] == "f11") e.key = KeyAction::Fullscreen;
            else fail("unknown key '" + shown(w[2]) + "' (escape, p or f11)");
        } else if (w[1] == "blur") {
            e.kind = Kind::Blur;
            // Zero is accepted: focus is then back on the call of windowEvent after the one that
            // reported the loss.
            if (w.size() != 3 || !parseNumber(w[2], e.seconds) || e.seconds < 0 || e.seconds > kMaxBlurSeconds)
                fail("blur needs the seconds without focus, from 0 to " + std::to_string(static_cast<int>(kMaxBlurSeconds)));
        } else {
            fail("unknown event '" + shown(w[1]) + "' (down, up, tap, key or blur)");
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

ScriptedInput ScriptedInput::load(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw InputScriptError(path + ": cannot be read: " + std::strerror(errno));
    // Closes the descriptor on each way out, including an exception thrown by parse.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw InputScriptError(path + ": cannot be read: " + std::strerror(errno));
    // Opening a folder for reading succeeds, so it has to be told apart here.
    if (S_ISDIR(info.st_mode)) throw InputScriptError(path + ": is a folder, not an input script");
    // Read at most one byte past the limit: a device or pipe without end is refused, not swallowed.
    std::string text;
    char buffer[65536];
    // A script of exactly kMaxBytes still gets the further read that returns 0 and leads to parse;
    // one byte more ends the loop and throws.
    while (text.size() <= kMaxBytes) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw InputScriptError(path + ": cannot be read: " + std::strerror(errno));
        if (got == 0) return parse(text, path);
        text.append(buffer, static_cast<std::size_t>(got));
    }
    throw InputScriptError(path + ": is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) +
                           " MiB; an input script is a short list of touches");
}

std::optional<WindowEvent> ScriptedInput::windowEvent() {
    const auto now = std::chrono::steady_clock::now();
    // The blur's seconds count from the call that reports the loss, not from the moment feed met
    // the event.
    if (blurPending_) {
        blurPending_ = false;
        focusBackAt_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(blurSeconds_));
        return WindowEvent::FocusLost;
    }
    if (focusBackAt_ && now >= *focusBackAt_) {
        focusBackAt_.reset();
        return WindowEvent::FocusGained;
    }
    return std::nullopt;
}

void ScriptedInput::feed(Input& input, double time) {
    // Nothing more is due while the window is away: its game time stands still.
    if (blurPending_ || focusBackAt_) return;
    // A tap holds for one frame, then lets go.
    if (releasePending_) {
        // Returning here gives the release a frame of its own. Two taps both due at 1.0 take
        // press, release, press, release over four calls.
        input.release(Input::kScriptTap);
        releasePending_ = false;
        return;
    }
    Vec2 size = input.screenSize();
    // The small margin absorbs rounding in a summed time: ten steps of 0.1 give just under 1, and
    // an event at 1 still fires then.
    while (next_ < events_.size() && events_[next_].time <= time + 1e-9) {
        const Event& e = events_[next_++];
        switch (e.kind) {
        case Kind::Down:
            // Script Y runs down from the top and Input's runs up, hence the flip: on 720 by 1280
            // pixels, 0.25 0.25 becomes (180, 960).
            input.press(Input::kScript, Vec2(e.at.x * size.x, (1.0f - e.at.y) * size.y));
            break;
        case Kind::Up:
            input.release(Input::kScript);
            break;
        case Kind::Tap: {
            // Looked up when the tap comes due, so the object may appear during the run. Without a
            // resolver the tap counts as not found.
            std::optional<Vec2> at = resolver_ ? resolver_(e.target) : std::nullopt;
            if (!at) {
                Log::write(sourceName_ + ":" + std::to_string(e.line) + ": no active UI object '" + e.target +
                           "' to tap");
                // Leaves the switch, not the loop: the missed tap is spent and later events that
                // are due still run in this call.
                break;
            }
            input.press(Input::kScriptTap, *at);
            releasePending_ = true;
            return;  // the release comes on the next frame
        }
        case Kind::Key: input.pressKey(e.key); break;
        case Kind::Blur:
            blurPending_ = true;
            blurSeconds_ = e.seconds;
            return;  // later events wait for the focus to come back
        }
    }
}

} // namespace engine
