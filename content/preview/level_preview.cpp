#include "content/preview/level_preview.h"

#include <stdexcept>
#include <fmt/format.h>

#include "content/preview/level_preview_script.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/loop.h"
#include "framework/helpers/helper.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/path/path_script.h"

namespace content::preview {

std::string LevelOutcome::describe() const {
    if (won) return fmt::format("won in {:.1f} s, distance {:.1f} of {:.1f}", time, distance, pathLength);
    std::string line = fmt::format("lost at {:.1f} s, distance {:.1f} of {:.1f}", time, distance, pathLength);
    if (!cause.empty()) line += " (" + cause + ")";
    return line;
}

// The level's scene files, each followed by the object that composes the level. One per engine,
// owned by the engine, so the world never holds a source that is gone; a preview attaches to it
// while it lives.
class LevelPreview::Source final : public engine::EngineSystem, public engine::SceneSource {
public:
    explicit Source(engine::Engine& engine) { engine.world().addSceneSource(*this); }

    void attach(LevelPreview& preview, std::filesystem::path folder, const engine::ComponentRegistry& components,
                const engine::TemplateRegistry& templates) {
        preview_ = &preview;
        files_ = std::make_unique<engine::FileSceneSource>(std::move(folder), components, templates);
    }
    void detach(const LevelPreview& preview) {
        if (preview_ != &preview) return;
        preview_ = nullptr;
        files_.reset();
    }

    engine::SceneBuilder prepare(const std::string& name) override {
        if (!preview_) return {};
        engine::SceneBuilder build = files_->prepare(name);
        if (!build) return {};
        return [build = std::move(build), preview = preview_](engine::World& world, engine::Scene& scene) {
            build(world, scene);
            world.createObject("Level Preview").addComponent<LevelPreviewScript>(*preview);
        };
    }

    const engine::FileSceneSource& files() const { return *files_; }

private:
    LevelPreview* preview_ = nullptr;
    std::unique_ptr<engine::FileSceneSource> files_;
};

LevelPreview::LevelPreview(engine::Engine& engine, const engine::ComponentRegistry& components,
                           const engine::TemplateRegistry& templates, std::filesystem::path contentDir,
                           std::string sceneName)
    : engine_(engine), templates_(templates), sceneName_(std::move(sceneName)), source_(engine.system<Source>()) {
    source_.attach(*this, std::move(contentDir), components, templates);
}

LevelPreview::~LevelPreview() {
    source_.detach(*this);
    if (scripts_ > 0) engine_.world().unloadAll();
}

void LevelPreview::start() {
    const std::filesystem::path file = source_.files().fileFor(sceneName_);
    if (file.empty() || !std::filesystem::is_regular_file(file))
        throw engine::SceneError("no scene file for '" + sceneName_ + "' in " + source_.files().folder().string());
    engine_.world().loadSceneNow(sceneName_);
    const std::string fileName = file.filename().string();
    if (!engine_.world().findComponent<PathScript>())
        throw engine::SceneError(fileName + ": no object has a PathScript, so the level has no path");
    if (!engine_.world().findComponent<MainCameraScript>())
        throw engine::SceneError(fileName + ": no object has a MainCameraScript, so the level has no camera");
}

void LevelPreview::attach(LevelPreviewScript& level) {
    level_ = &level;
    ++runs_;
    outcome_.reset();
}

void LevelPreview::detach(const LevelPreviewScript& level) {
    if (level_ == &level) level_ = nullptr;
}

bool LevelPreview::report(LevelPreviewScript& level, LevelOutcome outcome) {
    if (&level != level_ || outcome_) return false;
    Helper::Log(sceneName_ + ": " + outcome.describe());
    outcome_ = std::move(outcome);
    return restarts_;
}

LevelOutcome runPreviewHeadless(engine::Engine& engine, LevelPreview& preview, engine::LoopOptions loop) {
    if (!loop.script) throw std::invalid_argument("runPreviewHeadless needs scripted input");
    engine::ScriptedInput& script = *loop.script;
    preview.setRestarts(false);
    std::optional<LevelOutcome> stopped;
    auto standing = [&](const LevelPreviewScript& level, std::string cause) {
        LevelOutcome o;
        o.time = level.levelTime();
        o.distance = level.distance();
        o.pathLength = level.pathScript()->getPathLength();
        o.cause = std::move(cause);
        return o;
    };
    loop.fixedStep = true;
    loop.afterFrame = [&](engine::Engine&) {
        if (preview.outcome()) return false;
        const LevelPreviewScript* level = preview.level();
        // Nothing left to press and the ball at rest: it will never move again.
        if (level && script.finished() && !level->held() && level->speed() == 0.0f) {
            stopped = standing(*level, "stood still with no more input");
            return false;
        }
        return true;
    };
    engine::runHeadless(engine, loop);
    if (preview.outcome()) return *preview.outcome();
    if (stopped) return *stopped;
    if (const LevelPreviewScript* level = preview.level()) return standing(*level, "ran out of frames");
    LevelOutcome none;
    none.cause = "the level never started";
    return none;
}

} // namespace content::preview
