#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/scripted_input.h"
#include "engine/platform/render_backend.h"

namespace engine {

class Engine;

struct LoopOptions {
    int frames = -1;                    // stop after this many frames; -1 runs until quit
    ScriptedInput* script = nullptr;
    int windowWidth = 720;
    int windowHeight = 1280;
    // The size above was asked for (--window); otherwise the window opens as it was left.
    bool windowSizeGiven = false;
    std::string iconPath;               // a PNG; the window keeps the desktop's icon without it
    std::string title = "Rolvex";
    std::string screenshotPath;         // written once `screenshotAt` seconds of the run passed (Time::runTime)
    double screenshotAt = 0.0;
    // Step a fixed 1/60 s a frame instead of the wall clock, so a run replays exactly.
    bool fixedStep = false;
    // Draw as fast as the machine can: no wait for the target frame rate or the display.
    bool uncapped = false;
    // Called after every frame; returning false ends the loop.
    std::function<bool(Engine&)> afterFrame;
};

// Steps a fixed 1/60 s a frame with no window; a script's blur holds it as the background would.
// Returns the process exit code.
int runHeadless(Engine& engine, const LoopOptions& options);

// Makes the renderer once the GL context exists.
using BackendFactory = std::function<std::unique_ptr<RenderBackend>()>;

// Opens an SDL window with an OpenGL 3.3 core context and runs frames until the window closes.
// Mouse, touch, the space bar and pads drive the touches; losing focus, hiding or minimising puts
// the game in the background. F11 and Alt+Enter toggle fullscreen; the window's size and
// fullscreen state are remembered in the preferences.
int runWindowed(Engine& engine, const LoopOptions& options, const BackendFactory& makeBackend);

} // namespace engine
