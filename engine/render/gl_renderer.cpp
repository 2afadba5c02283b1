#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/log/log.h"
#include "engine/mesh/material.h"
#include "engine/mesh/mesh.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/gl_mesh_cache.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_buffers.h"
#include "engine/render/gl_ui_pass.h"
#include "engine/render/light.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_sources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/draw_list.h"

namespace engine {

namespace {

constexpr GLuint kFrameBinding = 0;
// Where the per-instance matrices of meshes enter the vertex shader (see GlProgram).
constexpr GLuint kModelSlot = 7;
constexpr GLuint kNormalSlot = 11;

// std140 image of the Frame block in shader_sources.h.
struct FrameBlock {
    Mat4 viewProj;
    Vec4 cameraPos;
    Vec4 cameraRight;
    Vec4 cameraUp;
    Vec4 cameraForward;
    Vec4 lightDir;
    Vec4 lightColor;
    Vec4 ambient;
    Vec4 ground;
    Vec4 fogColor;
    Vec4 fogRange;
    Vec4 skyTop;
    Vec4 skyHorizon;
    Vec4 skyBottom;
};

// One drawn copy of a mesh: its matrix and the one for its normals (columns, padded).
struct MeshInstance {
    Vec4 model[4];
    Vec4 normal[3];
};

struct SpriteInstance {
    Vec4 a;  // centre, size
    Vec4 b;  // colour
    Vec4 c;  // rotation, shape, softness, additive
};

Vec3 rgb(Color32 c) { return Vec3(c.r, c.g, c.b) / 255.0f; }

struct MeshProgram {
    GlProgram program;
    int color = -1, colorA = -1, colorB = -1, emission = -1, scale = -1;
};

// The shader variant a material needs.
std::uint32_t programKey(bool lit, bool vertexColors, TextureKind kind) {
    return (lit ? 1u : 0u) | (vertexColors ? 2u : 0u) | (static_cast<std::uint32_t>(kind) << 2);
}

// Planes of a view frustum, each with its normal pointing inwards.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    bool sphereVisible(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// One sub-mesh to draw with one material.
struct MeshDraw {
    const Mesh* mesh = nullptr;
    std::size_t subMesh = 0;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    Vec3 center{0.0f};
    float radius = 0.0f;
    int layer = 0;
    bool mirrored = false;  // a mirroring scale turns the winding around
};

// Copies of one sub-mesh with one material, drawn in one call.
struct Batch {
    std::uint32_t draw;      // the first draw, for its mesh and material
    std::uint32_t instance;  // offset into the frame's instances
    std::uint32_t count;
    float depth;             // of the nearest copy
};

// A transparent draw: a sub-mesh, a particle system or a trail, by index into its list.
struct Ordered {
    enum Kind : std::uint8_t { MeshItem, Particles, Trail };
    float depth;
    std::uint32_t index;
    Kind kind = MeshItem;
    std::uint32_t instance = 0;  // meshes: where its instance lies in the frame's instances
};

// What the renderer makes of a component, found once per component type.
enum class RenderKind : std::uint8_t { Other, Camera, Shadow, Light, Settings, Mesh, Particles, Trail };

// How particles look, by the material name a particle system gives.
struct SpriteLook {
    float shape;     // 0 round, 1 square
    float softness;  // fraction of the radius that fades
};

} // namespace

struct GlRenderer::Impl {
    std::unordered_map<std::uint32_t, MeshProgram> meshPrograms;
    GlProgram skyProgram;
    GlProgram spriteProgram;
    int spriteFlat = -1;
    GLuint frameUbo = 0;
    GLuint skyVao = 0, skyVbo = 0, skyIbo = 0;
    GLsizei skyIndexCount = 0;
    GLuint spriteVao = 0, spriteQuad = 0, spriteInstances = 0;
    std::size_t spriteCapacity = 0;
    GlMeshCache meshes{kModelSlot, 7};
    GLuint currentProgram = 0;
    FrameStats stats;

    // Gathered each frame; kept to reuse their storage.
    std::vector<Camera*> cameras;
    const Camera* sceneUiCamera = nullptr;
    const Light* light = nullptr;
    const RenderSettings* settings = nullptr;
    std::vector<MeshDraw> draws;
    std::vector<const BlobShadow*> shadows;
    std::vector<const ParticleSystem*> particleSystems;
    std::vector<const TrailRenderer*> trails;
    std::vector<GlVertex> ribbon;
    GLuint ribbonVao = 0, ribbonVbo = 0;
    std::size_t ribbonCapacity = 0;
    std::unordered_map<std::type_index, RenderKind> kinds;
    std::unordered_set<std::string> unknownLooks;
    std::unordered_set<unsigned> reportedErrors;
    GlUiPass ui;
    UiDrawList uiList;
    // Multisampled frame, resolved into the window at the end; off on software GL, where it
    // would cost several times the fill.
    int samples = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int msaaWidth = 0, msaaHeight = 0;
    Vec2 screen{0.0f};
    std::vector<Ordered> opaque, transparent;
    std::vector<Batch> batches;
    std::vector<MeshInstance> instances;
    GLuint instanceVbo = 0;
    std::size_t instanceCapacity = 0;
    std::vector<SpriteInstance> sprites;

    Impl();
    ~Impl();

    MeshProgram& meshProgram(std::uint32_t key);

    void collect(World& world);
    void visit(const SceneObject& object);
    RenderKind kindOf(const Component& component);
    void addMesh(const MeshRenderer& renderer);
    void drawCamera(const Camera& camera, int width, int height);
    void drawCanvases(const Camera* camera);
    void bindTarget(int width, int height);
    void resolveTarget(int width, int height);
    void setFrame(const Camera& camera, float aspect, FrameBlock& block);
    void drawMesh(const MeshDraw& draw, std::uint32_t instance, std::uint32_t count);
    void uploadInstances();
    void setIdentityInstance();
    void drawShadows(const Camera& camera);
    void drawSprites(const std::vector<SpriteInstance>& instances, bool ground);
    void drawSky();
    void drawParticles(const ParticleSystem& system);
    void drawTrail(const TrailRenderer& trail, const Vec3& eye);
    SpriteLook particleLook(const std::string& material);
    void buildSkyDome();
};

GlRenderer::Impl::Impl() {
    skyProgram = GlProgram("sky", std::string("#version 330 core\n") + shaders::kFrameBlock + shaders::kSkyVertex,
                           std::string("#version 330 core\n") + shaders::kFrameBlock + shaders::kSkyFragment);
    skyProgram.bindBlock("Frame", kFrameBinding);
    spriteProgram = GlProgram("sprite", std::string("#version 330 core\n") + shaders::kFrameBlock + shaders::kSpriteVertex,
                              std::string("#version 330 core\n") + shaders::kFrameBlock + shaders::kSpriteFragment);
    spriteProgram.bindBlock("Frame", kFrameBinding);
    spriteFlat = spriteProgram.uniform("uFlat");
    // The everyday variants, so the first frames do not stall on the compiler.
    for (bool lit : {true, false}) meshProgram(programKey(lit, false, TextureKind::None));

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string rendererName = renderer ? renderer : "";
    bool software = rendererName.find("llvmpipe") != std::string::npos || rendererName.find("softpipe") != std::string::npos;
    samples = software ? 0 : 4;
    if (const char* forced = std::getenv("ROLVEX_MSAA")) samples = std::clamp(std::atoi(forced), 0, 16);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, static_cast<int>(maxSamples));
    if (samples == 1) samples = 0;

    glGenBuffers(1, &instanceVbo);
    glGenBuffers(1, &frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameUbo);

    buildSkyDome();

    glGenVertexArrays(1, &ribbonVao);
    glBindVertexArray(ribbonVao);
    glGenBuffers(1, &ribbonVbo);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo);
    setGlVertexLayout();
    glBindVertexArray(0);
    meshProgram(programKey(false, true, TextureKind::None));

    const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    glGenVertexArrays(1, &spriteVao);
    glBindVertexArray(spriteVao);
    glGenBuffers(1, &spriteQuad);
    glBindBuffer(GL_ARRAY_BUFFER, spriteQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    vertexAttribute(0, 3, GL_FLOAT, false, 3 * sizeof(float), 0);
    glGenBuffers(1, &spriteInstances);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstances);
    for (GLuint i = 0; i < 3; ++i) {
        vertexAttribute(4 + i, 4, GL_FLOAT, false, sizeof(SpriteInstance), i * sizeof(Vec4));
        glVertexAttribDivisor(4 + i, 1);
    }
    glBindVertexArray(0);
}

GlRenderer::Impl::~Impl() {
    glDeleteBuffers(1, &frameUbo);
    glDeleteBuffers(1, &instanceVbo);
    if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
    if (msaaColor) glDeleteRenderbuffers(1, &msaaColor);
    if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
    glDeleteBuffers(1, &spriteQuad);
    glDeleteBuffers(1, &spriteInstances);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteVertexArrays(1, &ribbonVao);
    glDeleteBuffers(1, &ribbonVbo);
    glDeleteVertexArrays(1, &skyVao);
    glDeleteBuffers(1, &skyVbo);
    glDeleteBuffers(1, &skyIbo);
}

MeshProgram& GlRenderer::Impl::meshProgram(std::uint32_t key) {
    auto it = meshPrograms.find(key);
    if (it != meshPrograms.end()) return it->second;
    std::string defines = "#version 330 core\n";
    defines += "#define LIT " + std::to_string(key & 1u) + "\n";
    defines += "#define VERTEX_COLOR " + std::to_string((key >> 1) & 1u) + "\n";
    defines += "#define PATTERN " + std::to_string(key >> 2) + "\n";
    defines += shaders::kFrameBlock;
    MeshProgram p;
    p.program = GlProgram("mesh " + std::to_string(key), defines + shaders::kMeshVertex, defines + shaders::kMeshFragment);
    p.program.bindBlock("Frame", kFrameBinding);
    p.color = p.program.uniform("uColor");
    p.colorA = p.program.uniform("uColorA");
    p.colorB = p.program.uniform("uColorB");
    p.emission = p.program.uniform("uEmission");
    p.scale = p.program.uniform("uScale");
    return meshPrograms.emplace(key, std::move(p)).first->second;
}

RenderKind GlRenderer::Impl::kindOf(const Component& c) {
    auto [it, fresh] = kinds.try_emplace(std::type_index(typeid(c)), RenderKind::Other);
    if (fresh) {
        if (dynamic_cast<const Camera*>(&c)) it->second = RenderKind::Camera;
        else if (dynamic_cast<const BlobShadow*>(&c)) it->second = RenderKind::Shadow;
        else if (dynamic_cast<const Light*>(&c)) it->second = RenderKind::Light;
        else if (dynamic_cast<const RenderSettings*>(&c)) it->second = RenderKind::Settings;
        else if (dynamic_cast<const MeshRenderer*>(&c)) it->second = RenderKind::Mesh;
        else if (dynamic_cast<const ParticleSystem*>(&c)) it->second = RenderKind::Particles;
        else if (dynamic_cast<const TrailRenderer*>(&c)) it->second = RenderKind::Trail;
    }
    return it->second;
}

void GlRenderer::Impl::visit(const SceneObject& object) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        if (!c->enabled() || c->isDestroyed()) continue;
        switch (kindOf(*c)) {
        case RenderKind::Other: break;
        case RenderKind::Camera: cameras.push_back(static_cast<Camera*>(c)); break;
        case RenderKind::Shadow: shadows.push_back(static_cast<const BlobShadow*>(c)); break;
        case RenderKind::Light:
            if (!light) light = static_cast<const Light*>(c);
            break;
        case RenderKind::Settings:
            if (!settings) settings = static_cast<const RenderSettings*>(c);
            break;
        case RenderKind::Mesh: addMesh(*static_cast<const MeshRenderer*>(c)); break;
        case RenderKind::Particles: {
            auto* ps = static_cast<const ParticleSystem*>(c);
            if (ps->particleCount() > 0) particleSystems.push_back(ps);
            break;
        }
        case RenderKind::Trail: {
            auto* t = static_cast<const TrailRenderer*>(c);
            if (t->pointCount() > 0) trails.push_back(t);
            break;
        }
        }
    }
    for (const auto& child : object.children()) visit(*child);
}

void GlRenderer::Impl::addMesh(const MeshRenderer& renderer) {
    const MeshFilter* filter = renderer.getComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->vertexCount() == 0) return;
    const Mesh& mesh = *filter->sharedMesh;
    const Mat4& model = renderer.transform().localToWorldMatrix();
    const Bounds& local = mesh.bounds();
    Vec3 center = Vec3(model * Vec4(local.center(), 1.0f));
    float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    float radius = glm::length(local.extents()) * scale;
    bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const Material* material = renderer.materialFor(s);
        if (!material || mesh.triangles(s).empty()) continue;
        draws.push_back({&mesh, s, material, model, center, radius, renderer.sceneObject().layer(), mirrored});
    }
}

void GlRenderer::Impl::collect(World& world) {
    cameras.clear();
    draws.clear();
    shadows.clear();
    particleSystems.clear();
    trails.clear();
    light = nullptr;
    settings = nullptr;
    for (const auto& scene : world.scenes())
        for (const auto& root : scene->roots()) visit(*root);
    // Canvases that name no camera belong to the scene's UI camera: the first in the hierarchy.
    sceneUiCamera = nullptr;
    for (const Camera* c : cameras)
        if (c->uiCamera) {
            sceneUiCamera = c;
            break;
        }
    // By depth, keeping hierarchy order among equals; an insertion sort, as stable_sort would
    // allocate every frame and there are only a few cameras.
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
}

void GlRenderer::Impl::setFrame(const Camera& camera, float aspect, FrameBlock& b) {
    static const RenderSettings::Values kDefaults{};
    const RenderSettings::Values& rs = settings ? settings->values : kDefaults;
    Mat4 view = camera.viewMatrix();
    b.viewProj = camera.projectionMatrix(aspect) * view;
    const Transform& t = camera.transform();
    b.cameraPos = Vec4(t.position(), 1.0f);
    Quat q = glm::normalize(t.rotation());
    b.cameraRight = Vec4(q * kRight, 0.0f);
    b.cameraUp = Vec4(q * kUp, 0.0f);
    b.cameraForward = Vec4(q * kForward, 0.0f);
    Vec3 dir = light ? light->direction() : glm::normalize(Vec3(-0.35f, -0.8f, 0.45f));
    b.lightDir = Vec4(dir, 0.0f);
    Vec3 lc = light ? rgb(light->color) * std::max(light->intensity, 0.0f) : Vec3(1.0f, 0.96f, 0.9f);
    b.lightColor = Vec4(lc * 0.62f, 1.0f);
    b.ambient = Vec4(rgb(rs.ambientColor), 1.0f);
    b.ground = Vec4(rgb(rs.groundColor), 1.0f);
    // Screens and the 3D objects shown with them sit 90-100 units out: never fogged.
    b.fogColor = Vec4(rgb(rs.fogColor), rs.fog && !camera.uiCamera ? 1.0f : 0.0f);
    float range = std::max(rs.fogEnd - rs.fogStart, 1e-3f);
    b.fogRange = Vec4(rs.fogStart, 1.0f / range, 0.0f, 0.0f);
    b.skyTop = Vec4(rgb(rs.skyTopColor), 1.0f);
    b.skyHorizon = Vec4(rgb(rs.skyHorizonColor), 1.0f);
    b.skyBottom = Vec4(rgb(rs.skyBottomColor), 1.0f);
}

void GlRenderer::Impl::drawMesh(const MeshDraw& d, std::uint32_t instance, std::uint32_t count) {
    const GlMesh* gpu = meshes.get(*d.mesh);
    if (!gpu || d.subMesh >= gpu->subMeshes.size() || gpu->subMeshes[d.subMesh].second == 0) return;
    const Material& m = *d.material;
    TextureKind kind = m.texture.kind;
    MeshProgram& p = meshProgram(programKey(m.lit, m.useVertexColors, kind));
    if (p.program.id() != currentProgram) {
        glUseProgram(p.program.id());
        currentProgram = p.program.id();
    }
    glUniform4fv(p.color, 1, glm::value_ptr(m.color.toVec4()));
    if (kind != TextureKind::None) {
        glUniform4fv(p.colorA, 1, glm::value_ptr(m.texture.colorA.toVec4()));
        glUniform4fv(p.colorB, 1, glm::value_ptr(m.texture.colorB.toVec4()));
        glUniform1f(p.scale, m.texture.scale);
    }
    glUniform4fv(p.emission, 1, glm::value_ptr(m.emission.toVec4()));
    glFrontFace(d.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    std::size_t base = static_cast<std::size_t>(instance) * sizeof(MeshInstance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kModelSlot + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, model) + i * sizeof(Vec4)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(kNormalSlot + i, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, normal) + i * sizeof(Vec4)));
    glDrawElementsInstanced(GL_TRIANGLES, gpu->subMeshes[d.subMesh].second, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(gpu->subMeshes[d.subMesh].first), static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.meshesDrawn += static_cast<int>(count);
}

void GlRenderer::Impl::uploadInstances() {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    streamArrayBuffer(instances.data(), instances.size() * sizeof(MeshInstance), instanceCapacity);
}

// For draws without an instance buffer (trails): the matrices' constant value is the identity.
void GlRenderer::Impl::setIdentityInstance() {
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttrib4f(kModelSlot + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f, i == 3 ? 1.0f : 0.0f);
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttrib4f(kNormalSlot + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f, 0.0f);
}

void GlRenderer::Impl::drawSprites(const std::vector<SpriteInstance>& instances, bool ground) {
    if (instances.empty()) return;
    glUseProgram(spriteProgram.id());
    currentProgram = spriteProgram.id();
    glUniform1i(spriteFlat, ground ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstances);
    streamArrayBuffer(instances.data(), instances.size() * sizeof(SpriteInstance), spriteCapacity);
    glBindVertexArray(spriteVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances.size()));
    ++stats.drawCalls;
}

SpriteLook GlRenderer::Impl::particleLook(const std::string& material) {
    if (material.empty() || material == "soft") return {0.0f, 1.0f};
    if (material == "dot" || material == "circle") return {0.0f, 0.12f};
    if (material == "square" || material == "confetti") return {1.0f, 0.0f};
    if (unknownLooks.insert(material).second)
        Log::write("Particles ask for the look \"" + material + "\", which the renderer does not know; drawn as soft dots");
    return {0.0f, 1.0f};
}

void GlRenderer::Impl::drawParticles(const ParticleSystem& system) {
    SpriteLook look = particleLook(system.look.material);
    Mat4 toWorld = system.simulationToWorld();
    float additive = system.look.additive ? 1.0f : 0.0f;
    sprites.clear();
    for (const Particle& p : system.particles()) {
        if (p.currentSize <= 0.0f || p.currentColor.a == 0) continue;
        Vec3 at = Vec3(toWorld * Vec4(p.position, 1.0f));
        sprites.push_back({Vec4(at, p.currentSize * 0.5f), p.currentColor.toVec4(),
                           Vec4(glm::radians(p.rotation), look.shape, look.softness, additive)});
    }
    stats.particles += static_cast<int>(sprites.size());
    if (system.look.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_CULL_FACE);
    drawSprites(sprites, false);
}

void GlRenderer::Impl::drawTrail(const TrailRenderer& trail, const Vec3& eye) {
    if (!trail.material.empty() && unknownLooks.insert(trail.material).second)
        Log::write("A trail asks for the look \"" + trail.material + "\", which the renderer does not know; drawn in flat colour");
    std::size_t n = trail.pointCount();
    float life = std::max(trail.time, 1e-4f);
    ribbon.clear();
    auto positionOf = [&](std::size_t i) { return i < n ? trail.point(i).position : trail.headPosition(); };
    for (std::size_t i = 0; i <= n; ++i) {
        Vec3 p = positionOf(i);
        Vec3 along = positionOf(std::min(i + 1, n)) - positionOf(i > 0 ? i - 1 : 0);
        if (glm::dot(along, along) < 1e-12f) continue;
        float age01 = i < n ? trail.ageOf(i) / life : 0.0f;
        // Broadside to the eye, so the ribbon never shows its edge.
        Vec3 side = glm::cross(along, eye - p);
        float len = glm::length(side);
        if (len < 1e-6f) continue;
        side *= 0.5f * trail.widthAt(age01) / len;
        Color32 c = Color32::fromVec4(trail.colorAt(age01));
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 q = p + side * sign;
            ribbon.push_back({{q.x, q.y, q.z}, {0, 1, 0}, {age01, sign * 0.5f + 0.5f}, {c.r, c.g, c.b, c.a}});
        }
    }
    if (ribbon.size() < 4) return;
    MeshProgram& p = meshProgram(programKey(false, true, TextureKind::None));
    glUseProgram(p.program.id());
    currentProgram = p.program.id();
    setIdentityInstance();
    glUniform4f(p.color, 1, 1, 1, 1);
    glUniform4f(p.emission, 0, 0, 0, 0);
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo);
    streamArrayBuffer(ribbon.data(), ribbon.size() * sizeof(GlVertex), ribbonCapacity);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(ribbon.size()));
    ++stats.drawCalls;
}

void GlRenderer::Impl::drawShadows(const Camera& camera) {
    sprites.clear();
    for (const BlobShadow* s : shadows) {
        if (!camera.drawsLayer(s->sceneObject().layer()) || s->radius <= 0.0f || s->opacity <= 0.0f) continue;
        Vec3 p = s->transform().position();
        sprites.push_back({Vec4(p.x, p.y - s->groundOffset + 0.02f, p.z, s->radius),
                           Vec4(0.06f, 0.08f, 0.16f, std::clamp(s->opacity, 0.0f, 1.0f)),
                           Vec4(0.0f, 2.0f, std::clamp(s->softness, 0.0f, 1.0f), 0.0f)});
    }
    if (sprites.empty()) return;
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glDisable(GL_CULL_FACE);
    drawSprites(sprites, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::Impl::buildSkyDome() {
    // Elevations in degrees, dense around the horizon.
    const float rings[] = {-90, -40, -20, -12, -7, -4, -2, -1, 0, 1, 2, 4, 7, 12, 20, 30, 45, 60, 75, 90};
    constexpr int kSegments = 32;
    constexpr int kRings = static_cast<int>(sizeof(rings) / sizeof(rings[0]));
    std::vector<Vec3> vertices;
    std::vector<std::uint16_t> indices;
    for (float elevation : rings) {
        float e = glm::radians(elevation);
        for (int i = 0; i <= kSegments; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
            vertices.emplace_back(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
        }
    }
    for (int r = 0; r + 1 < kRings; ++r)
        for (int i = 0; i < kSegments; ++i) {
            auto v = [&](int ring, int seg) { return static_cast<std::uint16_t>(ring * (kSegments + 1) + seg); };
            indices.insert(indices.end(), {v(r, i), v(r + 1, i), v(r + 1, i + 1), v(r, i), v(r + 1, i + 1), v(r, i + 1)});
        }
    skyIndexCount = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &skyVao);
    glBindVertexArray(skyVao);
    glGenBuffers(1, &skyVbo);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vec3)), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &skyIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    vertexAttribute(0, 3, GL_FLOAT, false, sizeof(Vec3), 0);
    glBindVertexArray(0);
}

void GlRenderer::Impl::drawSky() {
    glUseProgram(skyProgram.id());
    currentProgram = skyProgram.id();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao);
    glDrawElements(GL_TRIANGLES, skyIndexCount, GL_UNSIGNED_SHORT, nullptr);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
}

void GlRenderer::Impl::drawCamera(const Camera& camera, int width, int height) {
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    FrameBlock block;
    setFrame(camera, aspect, block);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &block);

    glDepthMask(GL_TRUE);
    switch (camera.clear) {
    case CameraClear::Sky:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::SolidColor: {
        Vec4 c = camera.backgroundColor.toVec4();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
    }

    // The UI camera shows its screens first and its 3D objects over them; its sky, if it has
    // one, must go under the screens.
    bool skyFirst = camera.uiCamera && camera.clear == CameraClear::Sky;
    if (skyFirst) drawSky();
    if (camera.uiCamera) drawCanvases(&camera);

    Frustum frustum(block.viewProj);
    Vec3 eye = Vec3(block.cameraPos);
    Vec3 forward = glm::normalize(camera.transform().rotation()) * kForward;
    opaque.clear();
    transparent.clear();
    for (std::uint32_t i = 0; i < draws.size(); ++i) {
        const MeshDraw& d = draws[i];
        if (!camera.drawsLayer(d.layer)) continue;
        if (!frustum.sphereVisible(d.center, d.radius)) {
            ++stats.meshesCulled;
            continue;
        }
        float depth = glm::dot(d.center - eye, forward);
        (d.material->transparent ? transparent : opaque).push_back({depth, i, Ordered::MeshItem});
    }
    for (std::uint32_t i = 0; i < particleSystems.size(); ++i) {
        const ParticleSystem& ps = *particleSystems[i];
        if (!camera.drawsLayer(ps.sceneObject().layer())) continue;
        float depth = glm::dot(ps.transform().position() - eye, forward);
        transparent.push_back({depth, i, Ordered::Particles});
    }
    for (std::uint32_t i = 0; i < trails.size(); ++i) {
        const TrailRenderer& t = *trails[i];
        if (!camera.drawsLayer(t.sceneObject().layer())) continue;
        // A trail reaches back from its object: sort it by its middle.
        Vec3 middle = (t.headPosition() + t.point(0).position) * 0.5f;
        transparent.push_back({glm::dot(middle - eye, forward), i, Ordered::Trail});
    }
    // Copies of a sub-mesh with the same material draw in one call, nearest first within it;
    // the calls go front to back, so hidden pixels are seldom shaded (what software GL needs).
    auto sameBatch = [&](const MeshDraw& a, const MeshDraw& b) {
        return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material && a.mirrored == b.mirrored;
    };
    std::sort(opaque.begin(), opaque.end(), [&](const Ordered& x, const Ordered& y) {
        const MeshDraw& a = draws[x.index];
        const MeshDraw& b = draws[y.index];
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        if (a.mirrored != b.mirrored) return b.mirrored;
        return x.depth < y.depth;
    });
    instances.clear();
    batches.clear();
    auto addInstance = [&](const MeshDraw& d) {
        glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
        instances.push_back({{d.model[0], d.model[1], d.model[2], d.model[3]}, {Vec4(n[0], 0), Vec4(n[1], 0), Vec4(n[2], 0)}});
    };
    for (const Ordered& o : opaque) {
        if (batches.empty() || !sameBatch(draws[batches.back().draw], draws[o.index]))
            batches.push_back({o.index, static_cast<std::uint32_t>(instances.size()), 0, o.depth});
        ++batches.back().count;
        addInstance(draws[o.index]);
    }
    std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.depth < b.depth; });
    std::sort(transparent.begin(), transparent.end(), [](const Ordered& a, const Ordered& b) { return a.depth > b.depth; });
    for (Ordered& o : transparent)
        if (o.kind == Ordered::MeshItem) {
            o.instance = static_cast<std::uint32_t>(instances.size());
            addInstance(draws[o.index]);
        }
    uploadInstances();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const Batch& b : batches) drawMesh(draws[b.draw], b.instance, b.count);
    // After the opaque surfaces, so the sky is shaded only where none of them is.
    if (camera.clear == CameraClear::Sky && !skyFirst) drawSky();
    drawShadows(camera);

    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (const Ordered& o : transparent) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            switch (o.kind) {
            case Ordered::MeshItem: drawMesh(draws[o.index], o.instance, 1); break;
            case Ordered::Particles: drawParticles(*particleSystems[o.index]); break;
            case Ordered::Trail: drawTrail(*trails[o.index], eye); break;
            }
        }
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (!camera.uiCamera) drawCanvases(&camera);
}

void GlRenderer::Impl::drawCanvases(const Camera* camera) {
    for (const UiCanvasDraw& canvas : uiList.canvases) {
        const Camera* owner = canvas.camera ? canvas.camera : sceneUiCamera;
        if (owner == camera) ui.draw(canvas, screen);
    }
    currentProgram = 0;
}

void GlRenderer::Impl::bindTarget(int width, int height) {
    if (samples == 0) return;
    if (!msaaFbo || width != msaaWidth || height != msaaHeight) {
        if (!msaaFbo) {
            glGenFramebuffers(1, &msaaFbo);
            glGenRenderbuffers(1, &msaaColor);
            glGenRenderbuffers(1, &msaaDepth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        msaaWidth = width;
        msaaHeight = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::write("The driver refuses a " + std::to_string(samples) + "x multisampled frame; drawing without");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            samples = 0;
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
}

void GlRenderer::Impl::resolveTarget(int width, int height) {
    if (samples == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::render(Engine& engine, int width, int height) {
    Impl& r = *impl_;
    r.stats = FrameStats{};
    r.currentProgram = 0;
    r.collect(engine.world());
    width = std::max(width, 1);
    height = std::max(height, 1);
    r.bindTarget(width, height);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (r.cameras.empty()) {
        // Nothing looks at the world: a calm dark screen rather than stale pixels.
        glClearColor(0.09f, 0.1f, 0.13f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    r.screen = Vec2(static_cast<float>(width), static_cast<float>(height));
    buildUiDrawList(engine.world(), r.screen, r.uiList);
    r.ui.resetCounters();
    for (const Camera* camera : r.cameras) {
        ++r.stats.cameras;
        r.drawCamera(*camera, width, height);
    }
    // Without a UI camera, canvases that name none lie over everything.
    if (!r.sceneUiCamera) r.drawCanvases(nullptr);
    r.ui.endFrame();
    r.stats.drawCalls += r.ui.drawCalls();
    r.resolveTarget(width, height);
    glBindVertexArray(0);
    glUseProgram(0);
    // Say once of each kind of GL error: a broken frame should leave a trace, not a flood.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        if (r.reportedErrors.insert(error).second) Log::write("OpenGL error " + std::to_string(error) + " while drawing a frame");
    r.stats.uploads = r.meshes.uploadsThisFrame();
    r.stats.cachedMeshes = static_cast<int>(r.meshes.size());
    r.meshes.endFrame();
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
