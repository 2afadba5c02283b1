#pragma once

#include <memory>
#include <string>

#include "engine/platform/render_backend.h"

namespace engine {

// The OpenGL 3.3 core renderer. Each frame it reads the scene graph: cameras in order of depth,
// each clearing as it says and drawing the objects on its layers (opaque front to back, the
// sky where nothing was drawn, blob shadows, then transparent things back to front); the UI
// camera draws the canvases first, then the 3D objects on its layers over them.
// Particle systems name their look: "" or "soft" (a soft round dot), "dot" or "circle" (a round
// dot with a crisp edge), "square" or "confetti" (flat squares); any other name is logged once
// and drawn soft. Trails are flat colour ribbons facing the eye.
// Each frame is a render list built from the scene graph without GL (render_list.h), sent by
// one small pass per kind: meshes, sky, sprites (shadows and particles), trails, UI. Whatever
// an opaque full-screen rectangle drawn later hides (the level under the shop) is not drawn.
// On hardware GL frames are drawn 4x multisampled (the ROLVEX_MSAA environment variable sets
// the sample count, 0 for none); on software GL they are not, as it would cost several times
// the fill.
// Make it only while a GL context is current; it compiles its shaders at once and throws
// std::runtime_error if the driver refuses one.
class GlRenderer : public RenderBackend {
public:
    GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer() override;

    void render(Engine& engine, int drawableWidth, int drawableHeight) override;
    bool screenshot(const std::string& path, int drawableWidth, int drawableHeight) override;

    // What the last frame cost, for benchmarks and tests.
    struct FrameStats {
        int cameras = 0;
        int camerasHidden = 0;  // their world drawn not at all: a screen covers it
        int drawCalls = 0;
        int meshesDrawn = 0;
        int meshesCulled = 0;
        int particles = 0;
        int uploads = 0;        // meshes sent to the GPU this frame
        int cachedMeshes = 0;   // meshes held on the GPU
    };
    const FrameStats& lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The factory for runWindowed: a GlRenderer, or none (with a log line saying why) when the
// driver cannot run its shaders.
std::unique_ptr<RenderBackend> makeGlRenderer();

} // namespace engine
