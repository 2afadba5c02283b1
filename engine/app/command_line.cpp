/*
 * Turns the argument list into a CommandLine, or throws CommandLineError at the first thing wrong.
 * parse() splits each argument with splitOption(), matches the flag in one if-chain and fetches
 * its value through lambdas that share the loop index, so a value may sit in the same argument or
 * in the next one. Numbers go through parseInteger() and parseSeconds(), which check the range.
 * Rules that tie two options together are tested after the loop, so the order of the flags does
 * not matter.
 */
#include "engine/app/command_line.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/printable.h"
#include <cmath>
#include <limits>

namespace engine {

// Messages quote raw arguments, so the text goes through printable() before what() can return it.
CommandLineError::CommandLineError(const std::string& message) : std::runtime_error(printable(message)) {}

namespace {

// Parses as long long and compares there, so -1 for an unsigned T is refused instead of wrapping
// in the cast. T's whole range must therefore fit in long long.
template <class T> T parseInteger(const std::string& flag, const std::string& value, T min, T max) {
    long long v = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 and only the
    // end-pointer test refuses it. An empty value or one too big for long long sets ec.
    if (ec != std::errc() || p != value.data() + value.size() || v < static_cast<long long>(min) ||
        v > static_cast<long long>(max))
        throw CommandLineError(flag + ": '" + value + "' is not a whole number from " + std::to_string(min) + " to " +
                               std::to_string(max));
    return static_cast<T>(v);
}

double parseSeconds(const std::string& flag, const std::string& value, double max) {
    double v = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The range test is written as a negation because from_chars accepts "nan": each comparison
    // with NaN is false, so the negated form refuses it.
    if (ec != std::errc() || p != value.data() + value.size() || !(v >= 0 && v <= max))
        throw CommandLineError(fmt::format("{}: '{}' is not a number of seconds from 0 to {}", flag, value, max));
    return v;
}

} // namespace

OptionArgument splitOption(const std::string& arg) {
    const auto eq = arg.find('=');
    // rfind at position 0 is a prefix test. "--input=a=b" gives "--input" and "a=b", "--lang="
    // gives an attached empty string rather than nullopt, and "-h=1" stays whole.
    if (arg.rfind("--", 0) != 0 || eq == std::string::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Named, not bound: the lambdas below use them (clang 14, the web build's, cannot
        // capture a structured binding).
        const OptionArgument option = splitOption(args[i]);
        const std::string& flag = option.flag;
        const std::optional<std::string>& attached = option.attached;
        bool attachedTaken = false;
        // Call this once per option at most: without an attached value it advances i past the next
        // argument, so a second call would swallow another one.
        auto value = [&]() -> const std::string& {
            if (attached) {
                attachedTaken = true;
                return *attached;
            }
            // An argument such as "--preview" counts as the next option, so "--scene --preview"
            // reports a missing value. "-5" and a bare "--" are still taken as values; one that
            // starts with "--" has to be attached with '='.
            if (i + 1 >= args.size() || (args[i + 1].rfind("--", 0) == 0 && args[i + 1].size() > 2))
                throw CommandLineError(flag + " needs a value");
            return args[++i];
        };
        // Empty text is refused because an empty string in CommandLine means the option was not
        // given, which the checks after the loop rely on.
        auto text = [&]() -> std::string {
            const std::string& v = value();
            if (v.empty()) throw CommandLineError(flag + " needs a non-empty value");
            return v;
        };
        if (flag == "--scene") cl.scene = text();
        else if (flag == "--preview") cl.preview = true;
        else if (flag == "--headless") cl.headless = true;
        else if (flag == "--frames") cl.frames = parseInteger<int>(flag, value(), 0, std::numeric_limits<int>::max());
        else if (flag == "--seed") cl.seed = parseInteger<std::uint32_t>(flag, value(), 0, std::numeric_limits<std::uint32_t>::max());
        else if (flag == "--data-dir") cl.dataDir = text();
        else if (flag == "--content-dir") cl.contentDir = text();
        else if (flag == "--lang") cl.lang = text();
        else if (flag == "--window") {
            const std::string& v = value();
            // "720x1280" splits into 720 and 1280. Only the first 'x' splits, so "720x1280x2"
            // leaves "1280x2" for the height, which parseInteger refuses.
            auto x = v.find('x');
            if (x == std::string::npos) throw CommandLineError("--window: '" + v + "' is not WIDTHxHEIGHT");
            cl.windowWidth = parseInteger<int>("--window", v.substr(0, x), 64, 16384);
            cl.windowHeight = parseInteger<int>("--window", v.substr(x + 1), 64, 16384);
            cl.windowGiven = true;
        } else if (flag == "--screenshot") cl.screenshot = text();
        else if (flag == "--at") cl.at = parseSeconds(flag, value(), CommandLine::kMaxScreenshotAt);
        else if (flag == "--input") cl.input = text();
        else if (flag == "--ads") {
            // Turns a bad spec into the one exception type callers of parse() handle. The error
            // text() throws is a runtime_error, not an invalid_argument, so it passes this catch
            // unchanged.
            try {
                cl.ads = AdNetworkBehaviour::parse(text());
            } catch (const std::invalid_argument& e) {
                throw CommandLineError(std::string("--ads: ") + e.what() + " (expected " + AdNetworkBehaviour::syntax() + ")");
            }
        }
        else if (flag == "--show-fps") cl.showFps = true;
        else if (flag == "--uncapped") cl.uncapped = true;
        else if (flag == "--help" || flag == "-h") cl.help = true;
        else if (flag == "--version") cl.version = true;
        else throw CommandLineError("unknown option '" + flag + "' (try --help)");
        // Catches values attached to plain switches: "--headless=1" matches its branch, but
        // nothing there called value().
        if (attached && !attachedTaken) throw CommandLineError(flag + " takes no value");
    }
    // Returns before the cross-option checks, so "--help --preview" works without a scene. An
    // unknown or malformed option has already thrown in the loop.
    if (cl.help || cl.version) return cl;
    // The check after this one skips frames at -1, which means no limit was given. With --frames
    // 120, --at 2 gives 120 and passes while --at 2.1 gives 126 and throws; the 1e-6 keeps
    // rounding from refusing a time right on the last frame.
    if (cl.at && cl.screenshot.empty()) throw CommandLineError("--at needs --screenshot FILE");
    // A screenshot run steps 1/60 s a frame, so --frames N ends N/60 s into the run.
    if (cl.at && cl.frames >= 0 && *cl.at * 60.0 > cl.frames + 1e-6)
        throw CommandLineError(fmt::format("--at {} is after the last of --frames {} ({} s)", *cl.at, cl.frames,
                                           cl.frames / 60.0));
    if (!cl.screenshot.empty() && cl.headless) throw CommandLineError("--screenshot needs a window; drop --headless");
    if (cl.preview && cl.scene.empty()) throw CommandLineError("--preview needs --scene NAME");
    return cl;
}

// Written by hand, so a change to the flags in parse(), to kMaxScreenshotAt or to the default
// window size has to be repeated here.
std::string CommandLine::usage() {
    return "Usage: rolvex [options]\n"
           "  --scene NAME          start in this scene (e.g. Level1Scene)\n"
           "  --preview             play the scene as a bare level, without the game's screens\n"
           "  --headless            run without a window, 1/60 s of game time a frame\n"
           "  --frames N            stop after N frames\n"
           "  --seed S              seed the random source so a run replays exactly\n"
           "  --data-dir DIR        keep saved progress, log and analytics in DIR\n"
           "  --content-dir DIR     read scene files from DIR\n"
           "  --lang CODE           use this language instead of the system's (e.g. de, zh-Hans)\n"
           "  --window WxH          window size in pixels (default: as it was left, first 720x1280)\n"
           "  --screenshot FILE     write a PNG of the window --at SECONDS into the run, then quit\n"
           "  --at SECONDS          when to take the screenshot, 0 to 3600 (default 0)\n"
           "  --input FILE          scripted input: 'T down [X Y]', 'T up', 'T tap NAME', 'T key KEY',\n"
           "                        'T blur S' a line\n"
           "  --ads SPEC            how the simulated ad network behaves, any of (comma-separated):\n"
           "                        delay=S (load delay, default 1), video=S (video length, default 5),\n"
           "                        fill=F (chance 0..1 that a load gets a video, 0: no fill),\n"
           "                        fail-load, fail-show; times in seconds of game time\n"
           "  --show-fps            show the frame-rate counter in the bottom-left corner\n"
           "  --uncapped            draw frames as fast as the machine can, past the target frame rate\n"
           "  -h, --help            show this text\n"
           "  --version             show the game's name and version\n"
           "Every option that takes a value also takes it as --option=VALUE.\n"
           "\n"
           "Keys: hold the left mouse button, a finger, Space, a pad's A or right trigger to roll;\n"
           "let go to brake. Escape, P, a pad's B or Start pause a level (and go back on a screen);\n"
           "F11 or Alt+Enter toggles fullscreen.\n";
}

} // namespace engine
