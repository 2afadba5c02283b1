#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Camera;
struct UiCanvasDraw;
struct UiDrawCommand;
struct UiDrawList;

// A rectangle that paints every pixel of a `screen`-sized frame opaquely: unturned, fully
// opaque (its outline too), and any rounded corners or clip outside the screen.
bool coversScreen(const UiDrawCommand& command, Vec2 screen);

// What an opaque full-screen rectangle (a screen over the level, the shop) hides this frame:
// everything drawn before it. Each camera draws its world (for a UI camera, after its canvases)
// and its canvases (for any other camera, after its world); canvases that name no camera, when
// there is no UI camera, come last. Storage is reused from frame to frame.
class FrameCover {
public:
    void find(const std::vector<Camera*>& cameras, const Camera* sceneUiCamera, const UiDrawList& ui, Vec2 screen);
    // By position in `cameras` and in `ui.canvases`.
    bool worldHidden(std::size_t camera) const { return worldHidden_[camera] != 0; }
    bool canvasHidden(std::size_t canvas) const { return canvasHidden_[canvas] != 0; }

private:
    std::vector<std::uint8_t> worldHidden_;
    std::vector<std::uint8_t> canvasHidden_;
};

} // namespace engine
