#pragma once

#include <string>

namespace engine {

class Engine;

// Draws the scene graph once per frame. Headless runs have none.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void render(Engine& engine, int drawableWidth, int drawableHeight) = 0;
    // Writes the last drawn frame as a PNG; false with a log line on failure.
    virtual bool screenshot(const std::string& path, int drawableWidth, int drawableHeight) = 0;
};

} // namespace engine
