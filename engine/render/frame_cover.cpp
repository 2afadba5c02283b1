/*
 * Finds what need not be drawn because an opaque full-screen rectangle is painted over it later.
 * The walk in find goes from the last thing drawn to the first with one running flag, which
 * coversScreen raises through canvasCovers, and records that flag for each camera's world and each
 * canvas. It has to mirror the renderer's drawing order, or something visible would be skipped.
 */
#include "engine/render/frame_cover.h"

#include "engine/render/camera.h"
#include "engine/ui/draw_list.h"

namespace engine {

bool coversScreen(const UiDrawCommand& c, Vec2 screen) {
    if (c.kind != UiCommandKind::RoundedRect || c.rotation != 0.0f || c.color.a < 1.0f) return false;
    if (c.outlineWidth > 0.0f && c.outlineColor.a < 1.0f) return false;
    // Inset shrinks the rectangle on all four sides. On a 1280 by 720 screen, a rectangle at -20,
    // -20 sized 1320 by 760 passes with inset 20 and fails with 21.
    auto spans = [&](const UiRect& r, float inset) {
        return r.x + inset <= 0.0f && r.y + inset <= 0.0f && r.x + r.width - inset >= screen.x &&
               r.y + r.height - inset >= screen.y;
    };
    // A rounded corner is cut only within its radius of the corner.
    return spans(c.rect, c.cornerRadius) && (!c.clipped || spans(c.clip, 0.0f));
}

namespace {

bool canvasCovers(const UiCanvasDraw& canvas, Vec2 screen) {
    for (const UiDrawCommand& c : canvas.commands)
        if (coversScreen(c, screen)) return true;
    return false;
}

} // namespace

void FrameCover::find(const std::vector<Camera*>& cameras, const Camera* sceneUiCamera, const UiDrawList& ui,
                      Vec2 screen) {
    worldHidden_.assign(cameras.size(), 0);
    canvasHidden_.assign(ui.canvases.size(), 0);
    // Walk the frame's drawing order backwards: once a cover is met, all that comes before it
    // is hidden.
    bool covered = false;
    auto canvasesOf = [&](const Camera* camera) {
        for (std::size_t k = ui.canvases.size(); k-- > 0;) {
            const UiCanvasDraw& canvas = ui.canvases[k];
            const Camera* owner = canvas.camera ? canvas.camera : sceneUiCamera;
            if (owner != camera) continue;
            // Stored before this canvas is tested, so a covering canvas hides what lies under it
            // but not itself.
            canvasHidden_[k] = covered;
            if (!covered && canvasCovers(canvas, screen)) covered = true;
        }
    };
    if (!sceneUiCamera) canvasesOf(nullptr);
    for (std::size_t i = cameras.size(); i-- > 0;) {
        const Camera* camera = cameras[i];
        // A UI camera's world lies over its own canvases, so they cannot hide it; another camera's
        // canvases can hide its world.
        if (camera->uiCamera) {
            worldHidden_[i] = covered;
            canvasesOf(camera);
        } else {
            canvasesOf(camera);
            worldHidden_[i] = covered;
        }
    }
}

} // namespace engine
