/*
 * Prepares an engine for one level, starts the level and chooses between three loops: a scripted
 * headless run that prints its outcome, a plain headless run, and a window. The preferences are
 * replaced and the analytics file closed before the level loads.
 */
#include "content/preview/preview_command.h"

#include <cstdio>
#include <memory>

#include "content/content_paths.h"
#include "content/preview/level_preview.h"
#include "content/level_registries.h"
#include "engine/analytics/analytics_service.h"
#include "engine/app/command_line.h"
#include "engine/engine.h"
#include "engine/render/gl_renderer.h"

namespace content::preview {

int runLevelPreviewCommand(engine::Engine& engine, const engine::CommandLine& commandLine, engine::LoopOptions loop) {
    const std::string scene = commandLine.scene.empty() ? "Level1Scene" : commandLine.scene;
    const std::filesystem::path folder = contentDirForCommand(commandLine.contentDir);
    if (folder.empty()) return 2;
    // A designer's preview never touches the player's saved game.
    engine.setPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    engine.system<engine::AnalyticsService>().closeFile();
    // Declared before the preview and so destroyed after it, because both registries must outlive
    // the preview.
    const LevelRegistries registries;
    LevelPreview preview(engine, registries.components, registries.templates, folder, scene);
    try {
        preview.start();
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "rolvex: %s\n", e.what());
        return 2;
    }
    if (commandLine.headless && loop.script) {
        LevelOutcome outcome = runPreviewHeadless(engine, preview, loop);
        std::printf("%s\n", outcome.describe().c_str());
        // A lost run answers 0 as well; only the printed line tells the two apart.
        return 0;
    }
    return commandLine.headless ? engine::runHeadless(engine, loop)
                                : engine::runWindowed(engine, loop, engine::makeGlRenderer);
}

} // namespace content::preview
