// libFuzzer target for level files as the game reads and plays them: the game's own components
// and templates, the file loaded the way a level is, then two seconds of frames with the finger
// down and half a second after letting go. Every input is either refused with a SceneError that
// names the file, or plays. Anything else (another exception, an abort, a sanitizer report, a
// run that outgrows the fuzzer's memory or time limit) is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "content/level_registries.h"
#include "engine/content/scene_file.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"

namespace level_fuzz {

constexpr const char* FILE_NAME = "FuzzLevel.json";
constexpr float FRAME = 1.0f / 60.0f;

enum class Outcome { Refused, Played };

inline const content::LevelRegistries& registries() {
    static const content::LevelRegistries r;
    return r;
}

inline Outcome refused(const engine::SceneError& e) {
    // A designer must be told which file is wrong.
    if (std::string_view(e.what()).find(FILE_NAME) == std::string_view::npos) std::abort();
    return Outcome::Refused;
}

inline Outcome run(std::string_view text) {
    engine::Log::setQuiet(true);
    const content::LevelRegistries& r = registries();
    std::shared_ptr<const engine::SceneFile> file;
    try {
        file = engine::SceneFile::parse(text, FILE_NAME, r.components, r.templates);
    } catch (const engine::SceneError& e) {
        return refused(e);
    }
    engine::Engine engine;
    engine.input().setScreenSize({720.0f, 1280.0f});
    engine.world().registerScene("FuzzLevel", [file](engine::World& w, engine::Scene& s) { file->build(w, s); });
    try {
        engine.world().loadSceneNow("FuzzLevel");
        engine.input().press(engine::Input::kScript, {360.0f, 640.0f});
        for (int i = 0; i < 120; ++i) engine.step(FRAME);
        engine.input().release(engine::Input::kScript);
        for (int i = 0; i < 30; ++i) engine.step(FRAME);
    } catch (const engine::SceneError& e) {
        return refused(e);
    }
    engine.shutdown();
    return Outcome::Played;
}

} // namespace level_fuzz

#ifndef LEVEL_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    level_fuzz::run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
#endif
