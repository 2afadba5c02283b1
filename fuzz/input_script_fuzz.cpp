// libFuzzer target for the input-script reader: any text is either refused with one clean line
// naming the file and the line, or read into events with finite, ordered times and positions on
// the window, which then all come due when fed.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"

namespace input_script_fuzz {

enum class Outcome { Refused, Read };

inline bool cleanLine(std::string_view message) {
    for (unsigned char c : message)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

inline Outcome run(std::string_view text) {
    engine::Log::setQuiet(true);
    engine::ScriptedInput script;
    try {
        script = engine::ScriptedInput::parse(std::string(text), "fuzz.txt");
    } catch (const engine::InputScriptError& e) {
        const std::string_view message = e.what();
        if (!message.starts_with("fuzz.txt:") || !cleanLine(message)) std::abort();
        return Outcome::Refused;
    }
    double last = 0;
    for (const auto& event : script.events()) {
        if (!std::isfinite(event.time) || event.time < last) std::abort();
        if (!(event.at.x >= 0 && event.at.x <= 1 && event.at.y >= 0 && event.at.y <= 1)) std::abort();
        last = event.time;
    }
    // Named taps land on the even names only, so both kinds of tap are played.
    script.setTapResolver([](const std::string& name) -> std::optional<engine::Vec2> {
        if (name.size() % 2) return std::nullopt;
        return engine::Vec2(10.0f, 20.0f);
    });
    engine::Input input;
    input.setScreenSize({720.0f, 1280.0f});
    // Feed at each event's own time, as frames would reach it, then once more for a tap's release.
    for (std::size_t guard = 0; !script.finished(); ++guard) {
        if (guard > 2 * script.events().size() + 2) std::abort();
        script.feed(input, last);
        input.beginFrame();
    }
    return Outcome::Read;
}

} // namespace input_script_fuzz

#ifndef INPUT_SCRIPT_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input_script_fuzz::run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
#endif
