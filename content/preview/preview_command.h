#pragma once

#include "engine/platform/loop.h"

namespace engine {
class Engine;
struct CommandLine;
} // namespace engine

namespace content::preview {

// `rolvex --scene NAME --preview` (Level1Scene when no scene is named): plays the level without
// the game's screens, in a window or headless. Headless with --input, the run ends at its first
// outcome and prints one line: "won in 23.4 s, distance 187.2 of 187.2" or "lost at ...".
// A missing content folder or a bad scene file prints one line and answers 2.
int runLevelPreviewCommand(engine::Engine& engine, const engine::CommandLine& commandLine, engine::LoopOptions loop);

} // namespace content::preview
