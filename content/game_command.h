#pragma once

#include "engine/platform/loop.h"

namespace engine {
class Engine;
struct CommandLine;
} // namespace engine

namespace content {

// `rolvex` (and `rolvex --scene NAME`): the game itself, from the start-up scene (or the named
// scene, with the saved progress as it is), in a window or headless. A missing content folder or
// a first scene that cannot be loaded prints one line and answers 2.
int runGameCommand(engine::Engine& engine, const engine::CommandLine& commandLine, engine::LoopOptions loop);

} // namespace content
