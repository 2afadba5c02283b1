/*
 * Turns a parsed command line into a running game: the content folder is found first, then its
 * scene files are added to the engine's world, and only then can the first scene load by name and
 * the loop start. A failure before the loop ends the command with 2.
 */
#include "content/game_command.h"

#include <cstdio>
#include <memory>

#include "content/content_paths.h"
#include "content/level_registries.h"
#include "engine/app/command_line.h"
#include "engine/content/scene_file.h"
#include "engine/engine.h"
#include "engine/render/gl_renderer.h"

namespace content {

namespace {

// The game's scene files, owned by the engine so the world never holds a source that is gone.
class GameScenes final : public engine::EngineSystem {
public:
    explicit GameScenes(engine::Engine& engine) : engine_(engine) {}

    void open(const std::filesystem::path& folder) {
        // Later calls keep the first folder, even if given another, so the source the world
        // already uses isn't destroyed.
        if (files_) return;
        files_ = std::make_unique<engine::FileSceneSource>(folder, registries_.components, registries_.templates);
        engine_.world().addSceneSource(*files_);
    }

private:
    engine::Engine& engine_;
    // Declared before files_, which is built from both registries, so they are destroyed after it.
    LevelRegistries registries_;
    std::unique_ptr<engine::FileSceneSource> files_;
};

} // namespace

int runGameCommand(engine::Engine& engine, const engine::CommandLine& commandLine, engine::LoopOptions loop) {
    const std::filesystem::path folder = contentDirForCommand(commandLine.contentDir);
    if (folder.empty()) return 2;
    engine.system<GameScenes>().open(folder);
    loop.iconPath = windowIconFile(folder).string();
    const std::string first = commandLine.scene.empty() ? "StartupScene" : commandLine.scene;
    // Only a SceneError becomes exit code 2; other exceptions pass to the caller.
    try {
        engine.world().loadSceneNow(first);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "rolvex: %s\n", e.what());
        return 2;
    }
    return commandLine.headless ? engine::runHeadless(engine, loop)
                                : engine::runWindowed(engine, loop, engine::makeGlRenderer);
}

} // namespace content
