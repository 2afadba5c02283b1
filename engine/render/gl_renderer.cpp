#include "engine/render/gl_renderer.h"

#include "engine/render/gl_api.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/mesh/material.h"
#include "engine/render/camera.h"
#include "engine/render/frame_cover.h"
#include "engine/render/gl_frame_target.h"
#include "engine/render/gl_mesh_pass.h"
#include "engine/render/gl_sky_pass.h"
#include "engine/render/gl_sprite_pass.h"
#include "engine/render/gl_trail_pass.h"
#include "engine/render/gl_ui_pass.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_list.h"
#include "engine/ui/draw_list.h"

namespace engine {

namespace {

// 4x on hardware GL; none on software GL, where it would cost several times the fill.
int frameSamples() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string name = renderer ? renderer : "";
    bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
    int samples = software ? 0 : 4;
    if (const char* forced = std::getenv("ROLVEX_MSAA")) samples = std::clamp(std::atoi(forced), 0, 16);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    return std::min(samples, static_cast<int>(maxSamples));
}


} // namespace

struct GlRenderer::Impl {
    RenderList list;
    GlMeshPrograms programs;
    GlSkyPass sky;
    GlMeshPass meshes{programs};
    GlSpritePass sprites;
    GlTrailPass trails{programs};
    GlUiPass ui;
    GlFrameTarget target{frameSamples()};
    UiDrawList uiList;
    FrameCover cover;
    GLuint frameUbo = 0;
    GlDrawState state;
    FrameStats stats;
    Vec2 screen{0.0f};
    std::unordered_set<unsigned> reportedErrors;
    std::size_t programsBuilt = 0;  // when the compiler was last let go
    bool depthClearOwed = false;    // a camera's depth clear, put off until something tests depth

    // The GLSL compiler keeps its built-in library (Mesa: about 7 MB) until told otherwise. Programs
    // a frame needs that are not built yet (a pattern no level had) are built before it draws and
    // the compiler let go at once, so that memory is free again when the driver builds its
    // draw-time code for them.
    void prepareFrame() {
        // The UI's stages are all built at start; only a mesh pattern can be new.
        list.forEachDraw([&](const Mesh&, const Material& m) { programs.prepare(m.texture.kind); });
        releaseCompiler();
    }
    void releaseCompiler() {
        const std::size_t built = programs.size() + ui.stagesBuilt() + (sky.built() ? 1 : 0);
        if (built == programsBuilt) return;
        programsBuilt = built;
        glReleaseShaderCompiler();
    }

    Impl() {
        glGenBuffers(1, &frameUbo);
        glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
        glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameUbo);
        // What every screen of the game draws with is built now: the compiler is let go once,
        // before any drawing, and not brought back (with its library) when a screen opens later.
        for (TextureKind kind : {TextureKind::None, TextureKind::Checker, TextureKind::Panels}) programs.prepare(kind);
        ui.prepareAll();
        releaseCompiler();
    }
    ~Impl() { glDeleteBuffers(1, &frameUbo); }

    void clear(const Camera& camera, const std::optional<Vec3>& flatSky);
    // Clears the depth a camera asked to clear, before anything that tests it is drawn.
    void settleDepth();
    void drawCamera(const Camera& camera, bool worldHidden, int width, int height);
    void drawTransparent(const RenderView& view);
    void drawCanvases(const Camera* camera);
    void drawOverlays();
};

void GlRenderer::Impl::clear(const Camera& camera, const std::optional<Vec3>& flatSky) {
    glDepthMask(GL_TRUE);
    // Sky and colour clears wipe the depth too; a camera that draws over what is there keeps
    // whatever depth clear is still owed.
    if (camera.clear == CameraClear::Sky || camera.clear == CameraClear::SolidColor) depthClearOwed = false;
    switch (camera.clear) {
    case CameraClear::Sky:
        if (flatSky) {
            glClearColor(flatSky->r, flatSky->g, flatSky->b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        break;
    case CameraClear::SolidColor: {
        Vec4 c = camera.backgroundColor.toVec4();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClear::DepthOnly: depthClearOwed = true; break;
    case CameraClear::Nothing: break;
    }
}

void GlRenderer::Impl::settleDepth() {
    if (!depthClearOwed) return;
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    depthClearOwed = false;
}

void GlRenderer::Impl::drawCamera(const Camera& camera, bool worldHidden, int width, int height) {
    if (worldHidden) {
        // A screen drawn later covers its world; its canvases that lie over the world may
        // still show (the covering screen itself).
        clear(camera, std::nullopt);
        ++stats.camerasHidden;
        list.forEachDraw([&](const Mesh& mesh, const Material&) { meshes.cache().keep(mesh); });
        drawCanvases(&camera);
        return;
    }
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    list.buildView(camera, aspect);
    const RenderView& view = list.view();
    // A view that looks down past the horizon's gradient sees the dome in one colour: clearing
    // to it costs far less than shading every pixel through the dome.
    std::optional<Vec3> flatSky;
    if (camera.clear == CameraClear::Sky) flatSky = GlSkyPass::flatColor(view.frame, view.highestSine);
    clear(camera, flatSky);
    bool dome = camera.clear == CameraClear::Sky && !flatSky;
    if (dome && !sky.built()) {
        sky.prepare();
        releaseCompiler();
    }
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &view.frame);

    // The UI camera shows its screens first and its 3D objects over them; its sky, if it has
    // one, must go under the screens.
    bool skyFirst = camera.uiCamera && dome;
    // Screens ignore depth: a camera that draws nothing else leaves its depth clear owed, to a
    // later camera that draws over what is there (a full-screen clear is a pass over the whole
    // depth buffer for software GL).
    bool usesDepth = dome || !view.opaque.empty() || !view.transparent.empty() || view.shadowCount > 0;
    if (usesDepth) settleDepth();
    if (skyFirst) sky.draw(state);
    if (camera.uiCamera) drawCanvases(&camera);

    meshes.upload(view.instances);
    sprites.upload(view.sprites);
    trails.upload(view.ribbons);
    meshes.drawOpaque(view.opaque, state);
    // After the opaque surfaces, so the sky is shaded only where none of them is.
    if (dome && !skyFirst) sky.draw(state);
    sprites.drawShadows(view.shadowCount, state);
    drawTransparent(view);
    if (!camera.uiCamera) drawCanvases(&camera);

    stats.meshesDrawn += view.meshesDrawn;
    stats.meshesCulled += view.meshesCulled;
    stats.particles += view.particles;
}

void GlRenderer::Impl::drawTransparent(const RenderView& view) {
    if (view.transparent.empty()) return;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const TransparentItem& item : view.transparent) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        switch (item.kind) {
        case TransparentItem::Kind::Mesh: meshes.draw(view.transparentMeshes[item.index], state); break;
        case TransparentItem::Kind::Particles: sprites.drawParticles(view.particleRuns[item.index], state); break;
        case TransparentItem::Kind::Trail: trails.draw(view.ribbonRuns[item.index], state); break;
        }
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::Impl::drawCanvases(const Camera* camera) {
    for (std::size_t k = 0; k < uiList.canvases.size(); ++k) {
        const UiCanvasDraw& canvas = uiList.canvases[k];
        if (canvas.overlay) continue;
        const Camera* owner = canvas.camera ? canvas.camera : list.sceneUiCamera();
        if (owner == camera && !cover.canvasHidden(k)) ui.draw(canvas, screen, state);
    }
}

void GlRenderer::Impl::drawOverlays() {
    for (std::size_t k = 0; k < uiList.canvases.size(); ++k)
        if (uiList.canvases[k].overlay && !cover.canvasHidden(k)) ui.draw(uiList.canvases[k], screen, state);
}

GlRenderer::GlRenderer() : impl_((readGlCapabilities(), std::make_unique<Impl>())) {
    const GlCapabilities& caps = glCapabilities();
    Log::write(std::string("Renderer: ") + (caps.separable ? "separable programs" : "linked programs") + ", " +
               (caps.baseInstance ? "base instances" : "instance pointers moved per draw") +
               (caps.es ? ", GLSL ES" : ""));
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::render(Engine& engine, int width, int height) {
    Impl& r = *impl_;
    r.stats = FrameStats{};
    r.state = GlDrawState{};
    r.depthClearOwed = false;
    r.list.collect(engine.world());
    width = std::max(width, 1);
    height = std::max(height, 1);
    r.target.bind(width, height);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (r.list.cameras().empty()) {
        // Nothing looks at the world: a calm dark screen rather than stale pixels.
        glClearColor(0.09f, 0.1f, 0.13f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    r.screen = Vec2(static_cast<float>(width), static_cast<float>(height));
    buildUiDrawList(engine.world(), r.screen, r.uiList);
    r.cover.find(r.list.cameras(), r.list.sceneUiCamera(), r.uiList, r.screen);
    r.prepareFrame();
    r.ui.resetCounters();
    for (std::size_t i = 0; i < r.list.cameras().size(); ++i) {
        ++r.stats.cameras;
        r.drawCamera(*r.list.cameras()[i], r.cover.worldHidden(i), width, height);
    }
    // Without a UI camera, canvases that name none lie over everything.
    if (!r.list.sceneUiCamera()) r.drawCanvases(nullptr);
    r.drawOverlays();
    r.ui.endFrame();
    r.stats.drawCalls = r.state.drawCalls + r.ui.drawCalls();
    r.target.resolve(width, height);
    glBindVertexArray(0);
    glUseProgram(0);
#ifndef __EMSCRIPTEN__
    if (glCapabilities().separable) glBindProgramPipeline(0);
#endif
    // Say once of each kind of GL error: a broken frame should leave a trace, not a flood.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        if (r.reportedErrors.insert(error).second) Log::write("OpenGL error " + std::to_string(error) + " while drawing a frame");
    GlMeshCache& cache = r.meshes.cache();
    r.stats.uploads = cache.uploadsThisFrame();
    r.stats.cachedMeshes = static_cast<int>(cache.size());
    cache.endFrame();
    // Anything built while drawing (a trail's stage before any mesh needed it) lets go here.
    r.releaseCompiler();
}

bool GlRenderer::screenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::write("Cannot write screenshot " + path + ": the window has no size");
        return false;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::write("Cannot write screenshot " + path + ": reading the frame failed (GL error " + std::to_string(error) + ")");
        return false;
    }
    return writePng(path, width, height, pixels, true);
}

const GlRenderer::FrameStats& GlRenderer::lastFrame() const { return impl_->stats; }

std::unique_ptr<RenderBackend> makeGlRenderer() {
    try {
        return std::make_unique<GlRenderer>();
    } catch (const std::exception& e) {
        Log::write(std::string("Cannot start the renderer: ") + e.what());
        return nullptr;
    }
}

} // namespace engine
