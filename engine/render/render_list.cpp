/*
 * Turns the world into culled, sorted draw lists in two steps. collect() walks the scenes and
 * gathers cameras, mesh draws, shadows, particles and trails; buildView() then filters them for
 * one camera into view_, which the next call overwrites. Batches and runs in the view refer to its
 * shared arrays by first index and count, so the order of appending matters. The lists keep plain
 * pointers to components, meshes and materials, so these must stay alive and in place from
 * collect() until the view has been used.
 */
#include "engine/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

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
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

Vec3 rgb(Color32 c) { return Vec3(c.r, c.g, c.b) / 255.0f; }

// Planes of a view frustum, each with its normal pointing inwards.
struct Frustum {
    Vec4 planes[6];
    // A point is inside when its clip x, y and z each lie between -w and w, so each plane is the
    // matrix's last row plus or minus another row. glm stores columns first, hence m[column][row].
    // Dividing by the normal's length turns plane values into world distances, which
    // sphereVisible() compares with a radius.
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
    // Rejects a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5
    // outside is kept and one 2.5 outside is dropped. A sphere near a corner may pass while out of
    // sight, which costs a draw but loses nothing.
    bool sphereVisible(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// What a material's look is made of, as the mesh pass sends it: copies of a mesh whose materials
// agree on it draw in one call, though models give every part a material of its own.
bool sameLook(const Material& a, const Material& b) {
    // Texture colours and scale count only when there is a texture, so leftover values on
    // untextured materials do not split a batch.
    return a.queue == b.queue && a.color == b.color && a.lit == b.lit && a.useVertexColors == b.useVertexColors &&
           a.transparent == b.transparent && a.emission == b.emission && a.texture.kind == b.texture.kind &&
           (a.texture.kind == TextureKind::None ||
            (a.texture.colorA == b.texture.colorA && a.texture.colorB == b.texture.colorB && a.texture.scale == b.texture.scale));
}

// Folds a look into 64 bits for cheap sorting. Different looks can share a key, and queue and
// transparent are left out of it, so a matching key only brings draws together; sameLook() decides
// whether they may share a batch.
std::uint64_t lookKey(const Material& m) {
    auto pack = [](Color32 c) { return std::uint64_t(c.r) | std::uint64_t(c.g) << 8 | std::uint64_t(c.b) << 16 | std::uint64_t(c.a) << 24; };
    std::uint64_t key = pack(m.color) | pack(m.emission) << 32;
    key ^= (std::uint64_t(m.lit) | std::uint64_t(m.useVertexColors) << 1 | std::uint64_t(m.texture.kind) << 2) * 0x9E3779B97F4A7C15ull;
    if (m.texture.kind != TextureKind::None) {
        std::uint32_t scale;
        // Takes the float's bits as they are; converting the value would merge scales such as 1.2
        // and 1.4.
        std::memcpy(&scale, &m.texture.scale, sizeof scale);
        key ^= (pack(m.texture.colorA) ^ pack(m.texture.colorB) << 29 ^ std::uint64_t(scale) << 13) * 0xC2B2AE3D27D4EB4Full;
    }
    return key;
}

} // namespace

// The corners must go round the view in order, since each neighbouring pair spans one side face.
// For unit directions y is the sine of elevation, so the answer is the largest y at a corner or
// along a face, or 1 if straight up is in view. A level camera with a 60 degree vertical field
// gets 0.5, from the middle of its top edge; its corners lie lower.
float highestSine(const Vec3 (&corners)[4]) {
    Vec3 c[4];
    for (int i = 0; i < 4; ++i) c[i] = glm::normalize(corners[i]);
    Vec3 inside = c[0] + c[1] + c[2] + c[3];
    float best = -1.0f;
    bool zenithInside = true;
    for (int i = 0; i < 4; ++i) {
        const Vec3& a = c[i];
        const Vec3& b = c[(i + 1) % 4];
        best = std::max(best, a.y);
        Vec3 n = glm::normalize(glm::cross(a, b));
        // The sum of the corners points into the view, so it tells which way is inwards whatever
        // the corners' winding.
        if (glm::dot(n, inside) < 0.0f) n = -n;
        // Straight up is behind this face, so it cannot be inside the view.
        if (n.y < 0.0f) zenithInside = false;
        // The direction on this face nearest the zenith: the zenith's shadow on the face's plane,
        // if it falls between the face's two edges.
        Vec3 p = kUp - n * n.y;
        // The cross products keep p between a and b. On a level face p shrinks to nothing and both
        // of them pass at 0, so the last test rejects it. The length of p is the sine sought: a
        // normal with y = 0.6 gives 0.8.
        if (glm::dot(glm::cross(a, p), glm::cross(a, b)) >= 0.0f && glm::dot(glm::cross(p, b), glm::cross(a, b)) >= 0.0f &&
            glm::dot(p, a + b) > 0.0f)
            best = std::max(best, glm::length(p));
    }
    return zenithInside ? 1.0f : best;
}

// Runs the chain of casts once per concrete type and remembers the answer, Other included. A
// derived class gets the kind of its base, and visit() relies on the result for its static_casts.
RenderList::Kind RenderList::kindOf(const Component& c) {
    auto [it, fresh] = kinds_.try_emplace(std::type_index(typeid(c)), Kind::Other);
    if (fresh) {
        if (dynamic_cast<const Camera*>(&c)) it->second = Kind::Camera;
        else if (dynamic_cast<const BlobShadow*>(&c)) it->second = Kind::Shadow;
        else if (dynamic_cast<const Light*>(&c)) it->second = Kind::Light;
        else if (dynamic_cast<const RenderSettings*>(&c)) it->second = Kind::Settings;
        else if (dynamic_cast<const MeshRenderer*>(&c)) it->second = Kind::Mesh;
        else if (dynamic_cast<const ParticleSystem*>(&c)) it->second = Kind::Particles;
        else if (dynamic_cast<const TrailRenderer*>(&c)) it->second = Kind::Trail;
    }
    return it->second;
}

void RenderList::visit(const SceneObject& object) {
    // Stops at an inactive or destroyed object without visiting its children.
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        if (!c->enabled() || c->isDestroyed()) continue;
        switch (kindOf(*c)) {
        case Kind::Other: break;
        case Kind::Camera: cameras_.push_back(static_cast<Camera*>(c)); break;
        case Kind::Shadow: shadows_.push_back(static_cast<const BlobShadow*>(c)); break;
        case Kind::Light:
            // The walk is depth first with parents before children, so the first light met in
            // hierarchy order wins; settings follow the same rule.
            if (!light_) light_ = static_cast<const Light*>(c);
            break;
        case Kind::Settings:
            if (!settings_) settings_ = static_cast<const RenderSettings*>(c);
            break;
        case Kind::Mesh: addMesh(*static_cast<const MeshRenderer*>(c)); break;
        case Kind::Particles: {
            auto* ps = static_cast<const ParticleSystem*>(c);
            if (ps->particleCount() > 0) particleSystems_.push_back(ps);
            break;
        }
        case Kind::Trail: {
            auto* t = static_cast<const TrailRenderer*>(c);
            // buildView() reads point(0) of each trail listed, so an empty one must not get in.
            if (t->pointCount() > 0) trails_.push_back(t);
            break;
        }
        }
    }
    for (const auto& child : object.children()) visit(*child);
}

// Splits a big mesh into stretches of triangles with their own bounding spheres, so the parts out
// of view can be culled. The result is cached by mesh and rebuilt when the mesh's version changes;
// lastUsed lets collect() drop entries that are no longer asked for.
const RenderList::MeshChunks& RenderList::chunksOf(const Mesh& mesh) {
    MeshChunks& entry = chunks_[&mesh];
    entry.lastUsed = frame_;
    if (entry.version == mesh.version()) return entry;
    entry.version = mesh.version();
    entry.chunks.clear();
    const auto& vertices = mesh.vertices();
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& indices = mesh.drawnTriangles(s);
        // The constants count triangles and the list holds indices, hence the factors of 3, which
        // also keep a cut from falling inside a triangle. An empty sub-mesh gives a step of 0, but
        // the loop below then never starts.
        const std::size_t step = indices.size() > kChunkAbove * 3 ? kChunkTriangles * 3 : indices.size();
        for (std::size_t first = 0; first < indices.size(); first += step) {
            std::size_t count = std::min(step, indices.size() - first);
            Vec3 lo(vertices[indices[first]]), hi = lo;
            for (std::size_t i = first; i < first + count; ++i) {
                lo = glm::min(lo, vertices[indices[i]]);
                hi = glm::max(hi, vertices[indices[i]]);
            }
            // The sphere encloses the stretch's box: from (0, 0, 0) to (2, 4, 4) the centre is (1,
            // 2, 2), the diagonal 6 and the radius 3.
            entry.chunks.push_back({static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(first),
                                    static_cast<std::uint32_t>(count), (lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f});
        }
    }
    return entry;
}

void RenderList::addMesh(const MeshRenderer& renderer) {
    const MeshFilter* filter = renderer.getComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->vertexCount() == 0) return;
    const Mesh& mesh = *filter->sharedMesh;
    const Mat4& model = renderer.transform().localToWorldMatrix();
    // The longest axis keeps the sphere large enough under uneven scale: scales of 1, 3 and 2 turn
    // a radius of 2 into 6.
    float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    // A negative determinant means the transform reverses triangle winding, so mirrored copies are
    // kept in batches of their own.
    bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    int layer = renderer.sceneObject().layer();
    if (mesh.drawnTriangleCount() > kChunkAbove) {
        for (const Chunk& c : chunksOf(mesh).chunks) {
            const Material* material = renderer.materialFor(c.subMesh);
            if (!material) continue;
            draws_.push_back({&mesh, c.subMesh, c.firstIndex, c.indexCount, material, lookKey(*material), model,
                              Vec3(model * Vec4(c.center, 1.0f)), c.radius * scale, layer, mirrored});
        }
        return;
    }
    const Bounds& local = mesh.bounds();
    Vec3 center = Vec3(model * Vec4(local.center(), 1.0f));
    float radius = glm::length(local.extents()) * scale;
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const Material* material = renderer.materialFor(s);
        if (!material || mesh.drawnTriangles(s).empty()) continue;
        // A whole sub-mesh is recorded with first index and count both 0, unlike the stretches
        // above, which carry their real range.
        draws_.push_back({&mesh, static_cast<std::uint32_t>(s), 0, 0, material, lookKey(*material), model, center, radius,
                          layer, mirrored});
    }
}

void RenderList::collect(World& world) {
    cameras_.clear();
    draws_.clear();
    shadows_.clear();
    particleSystems_.clear();
    trails_.clear();
    // visit() takes a light or settings only while these are null, so a pointer left from the last
    // frame would block the new choice.
    light_ = nullptr;
    settings_ = nullptr;
    // Now and then, forget the stretches of big meshes no longer drawn.
    if (++frame_ % 256 == 0)
        std::erase_if(chunks_, [&](const auto& entry) { return entry.second.lastUsed + 256 < frame_; });
    for (const auto& scene : world.scenes())
        for (const auto& root : scene->roots()) visit(*root);
    // Chosen before the sort below, so the first UI camera in hierarchy order wins, whatever its
    // depth.
    sceneUiCamera_ = nullptr;
    for (const Camera* c : cameras_)
        if (c->uiCamera) {
            sceneUiCamera_ = c;
            break;
        }
    // By depth, keeping hierarchy order among equals; an insertion sort, as stable_sort would
    // allocate every frame and there are only a few cameras.
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
}

void RenderList::setFrame(const Camera& camera, float aspect) {
    static const RenderSettings::Values kDefaults{};
    const RenderSettings::Values& rs = settings_ ? settings_->values : kDefaults;
    FrameBlock& b = view_.frame;
    b.viewProj = camera.projectionMatrix(aspect) * camera.viewMatrix();
    const Transform& t = camera.transform();
    b.cameraPos = Vec4(t.position(), 1.0f);
    // Normalized so the basis vectors have unit length, which the depths in buildView() need to
    // come out in world units.
    Quat q = glm::normalize(t.rotation());
    b.cameraRight = Vec4(q * kRight, 0.0f);
    b.cameraUp = Vec4(q * kUp, 0.0f);
    b.cameraForward = Vec4(q * kForward, 0.0f);
    Vec3 dir = light_ ? light_->direction() : glm::normalize(Vec3(-0.35f, -0.8f, 0.45f));
    b.lightDir = Vec4(dir, 0.0f);
    Vec3 lc = light_ ? rgb(light_->color) * std::max(light_->intensity, 0.0f) : Vec3(1.0f, 0.96f, 0.9f);
    b.lightColor = Vec4(lc * 0.62f, 1.0f);
    b.ambient = Vec4(rgb(rs.ambientColor), 1.0f);
    b.ground = Vec4(rgb(rs.groundColor), 1.0f);
    // Screens and the 3D objects shown with them sit 90-100 units out: never fogged.
    b.fogColor = Vec4(rgb(rs.fogColor), rs.fog && !camera.uiCamera ? 1.0f : 0.0f);
    // Fog from 40 to 90 stores 1 / 50 = 0.02. The floor keeps equal or reversed ends from dividing
    // by zero or turning negative; they give a very steep fog instead.
    float range = std::max(rs.fogEnd - rs.fogStart, 1e-3f);
    b.fogRange = Vec4(rs.fogStart, 1.0f / range, 0.0f, 0.0f);
    b.skyTop = Vec4(rgb(rs.skyTopColor), 1.0f);
    b.skyHorizon = Vec4(rgb(rs.skyHorizonColor), 1.0f);
    b.skyBottom = Vec4(rgb(rs.skyBottomColor), 1.0f);

    // Half the view's height at distance 1: a 90 degree field gives 1, and an aspect of 16:9 then
    // makes the half width about 1.78. The clamp keeps the tangent finite and positive.
    float up = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    float side = up * std::max(aspect, 1e-4f);
    Vec3 f(b.cameraForward), r(b.cameraRight), u(b.cameraUp);
    // Listed round the rectangle, as highestSine() needs; swapping two would make it test
    // diagonals instead of edges.
    const Vec3 corners[4] = {f - r * side - u * up, f + r * side - u * up, f + r * side + u * up, f - r * side + u * up};
    view_.highestSine = highestSine(corners);
}

void RenderList::addInstance(const MeshDraw& d) {
    // Normals need the inverse transpose to stay perpendicular under uneven scale: stretching x by
    // 2 halves a normal's x. The three columns are widened to Vec4 for the instance layout.
    glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
    view_.instances.push_back(
        {{d.model[0], d.model[1], d.model[2], d.model[3]}, {Vec4(n[0], 0), Vec4(n[1], 0), Vec4(n[2], 0)}});
}

RenderList::SpriteLook RenderList::particleLook(const std::string& material) {
    if (material.empty() || material == "soft") return {0.0f, 1.0f};
    if (material == "dot" || material == "circle") return {0.0f, 0.12f};
    if (material == "square" || material == "confetti") return {1.0f, 0.0f};
    // insert() reports success only for a new name, so each unknown look is logged once and not
    // every frame.
    if (unknownLooks_.insert(material).second)
        Log::write("Particles ask for the look \"" + material + "\", which the renderer does not know; drawn as soft dots");
    return {0.0f, 1.0f};
}

void RenderList::addParticles(const ParticleSystem& system) {
    SpriteLook look = particleLook(system.look.material);
    Mat4 toWorld = system.simulationToWorld();
    float additive = system.look.additive ? 1.0f : 0.0f;
    DrawRun run{static_cast<std::uint32_t>(view_.sprites.size()), 0, system.look.additive};
    for (const Particle& p : system.particles()) {
        // Invisible particles get no sprite, so the run's count is taken from what was really
        // added.
        if (p.currentSize <= 0.0f || p.currentColor.a == 0) continue;
        Vec3 at = Vec3(toWorld * Vec4(p.position, 1.0f));
        view_.sprites.push_back({Vec4(at, p.currentSize * 0.5f), p.currentColor.toVec4(),
                                 Vec4(glm::radians(p.rotation), look.shape, look.softness, additive)});
    }
    run.count = static_cast<std::uint32_t>(view_.sprites.size()) - run.first;
    view_.particles += static_cast<int>(run.count);
    // Pushed even when empty, because buildView() has already queued an item holding this run's
    // index; skipping it would shift every later run.
    view_.particleRuns.push_back(run);
}

void RenderList::addRibbon(const TrailRenderer& trail, const Vec3& eye) {
    if (!trail.material.empty() && unknownLooks_.insert(trail.material).second)
        Log::write("A trail asks for the look \"" + trail.material + "\", which the renderer does not know; drawn in flat colour");
    std::vector<GlVertex>& ribbon = view_.ribbons;
    DrawRun run{static_cast<std::uint32_t>(ribbon.size()), 0, false};
    std::size_t n = trail.pointCount();
    float life = std::max(trail.time, 1e-4f);
    // Index n, one past the recorded points, stands for the object's present position, so the
    // ribbon reaches right up to it.
    auto positionOf = [&](std::size_t i) { return i < n ? trail.point(i).position : trail.headPosition(); };
    for (std::size_t i = 0; i <= n; ++i) {
        Vec3 p = positionOf(i);
        // The direction runs from the previous position to the next, which smooths corners: point
        // 2 uses 3 minus 1. At either end the missing neighbour is replaced by the point itself.
        Vec3 along = positionOf(std::min(i + 1, n)) - positionOf(i > 0 ? i - 1 : 0);
        if (glm::dot(along, along) < 1e-12f) continue;
        float age01 = i < n ? trail.ageOf(i) / life : 0.0f;
        // Broadside to the eye, so the ribbon never shows its edge.
        Vec3 side = glm::cross(along, eye - p);
        float len = glm::length(side);
        // The trail runs straight at the eye here, so no sideways direction exists and dividing by
        // the length would blow up.
        if (len < 1e-6f) continue;
        // Scales side to half the width, since one vertex goes out each way from p: a width of 0.4
        // puts them 0.2 to either side.
        side *= 0.5f * trail.widthAt(age01) / len;
        Color32 c = Color32::fromVec4(trail.colorAt(age01));
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 q = p + side * sign;
            ribbon.push_back({{q.x, q.y, q.z}, {0, 1, 0}, {age01, sign * 0.5f + 0.5f}, {c.r, c.g, c.b, c.a}});
        }
    }
    run.count = static_cast<std::uint32_t>(ribbon.size()) - run.first;
    // One surviving point gives two vertices, too few for a strip with any area. They are removed,
    // but the run is still pushed with count 0, as an item in the transparent list already refers
    // to its index.
    if (run.count < 4) {
        ribbon.resize(run.first);
        run.count = 0;
    }
    view_.ribbonRuns.push_back(run);
}

void RenderList::buildView(const Camera& camera, float aspect) {
    RenderView& v = view_;
    v.opaque.clear();
    v.transparentMeshes.clear();
    v.instances.clear();
    v.sprites.clear();
    v.particleRuns.clear();
    v.ribbons.clear();
    v.ribbonRuns.clear();
    v.transparent.clear();
    v.meshesDrawn = v.meshesCulled = v.particles = 0;
    // Has to come first: the frustum, eye and forward direction below are read from the frame it
    // fills.
    setFrame(camera, aspect);

    Frustum frustum(v.frame.viewProj);
    Vec3 eye = Vec3(v.frame.cameraPos);
    Vec3 forward = Vec3(v.frame.cameraForward);
    opaqueOrder_.clear();
    for (std::uint32_t i = 0; i < draws_.size(); ++i) {
        const MeshDraw& d = draws_[i];
        if (!camera.drawsLayer(d.layer)) continue;
        if (!frustum.sphereVisible(d.center, d.radius)) {
            ++v.meshesCulled;
            continue;
        }
        // Depth is measured along the view direction, not as straight distance, and taken at the
        // centre of the bounds.
        float depth = glm::dot(d.center - eye, forward);
        if (d.material->transparent) {
            v.transparent.push_back({TransparentItem::Kind::Mesh, static_cast<std::uint32_t>(v.transparentMeshes.size()), depth});
            // Its instance is added once the opaque ones are in; until then it holds the draw.
            v.transparentMeshes.push_back({d.mesh, d.subMesh, d.firstIndex, d.indexCount, d.material, d.mirrored, i, 1, depth});
        } else {
            opaqueOrder_.push_back({depth, i});
        }
    }

    // Copies of a sub-mesh that look the same draw in one call, nearest first within it.
    std::sort(opaqueOrder_.begin(), opaqueOrder_.end(), [&](const Ordered& x, const Ordered& y) {
        const MeshDraw& a = draws_[x.index];
        const MeshDraw& b = draws_[y.index];
        // std::less gives a total order even for pointers to unrelated objects, which plain < does
        // not promise. Addresses only group copies here; the order of drawing is settled by the
        // second sort.
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
        if (a.look != b.look) return a.look < b.look;
        if (a.mirrored != b.mirrored) return b.mirrored;
        return x.depth < y.depth;
    });
    for (const Ordered& o : opaqueOrder_) {
        const MeshDraw& d = draws_[o.index];
        // Comparing with the last batch is enough, because the sort has put matching draws next to
        // each other.
        const MeshBatch* last = v.opaque.empty() ? nullptr : &v.opaque.back();
        if (!last || last->mesh != d.mesh || last->subMesh != d.subMesh || last->firstIndex != d.firstIndex ||
            last->mirrored != d.mirrored || !sameLook(*last->material, *d.material))
            v.opaque.push_back({d.mesh, d.subMesh, d.firstIndex, d.indexCount, d.material, d.mirrored,
                                static_cast<std::uint32_t>(v.instances.size()), 0, o.depth});
        // The batch keeps the depth of the draw that opened it, its nearest: copies at 3, 7 and 12
        // are sorted among the other batches as 3.
        ++v.opaque.back().count;
        // Instances are added in this order, so each batch owns one unbroken range. Sorting the
        // batches afterwards moves only the batches, and their ranges stay right.
        addInstance(d);
    }
    // The calls go by queue, then front to back, so hidden pixels are seldom shaded (what
    // software GL needs).
    // Ties (parts of one object at one depth) go by look and name, never by where the meshes sit in
    // memory, so the same scene draws the same pixels in every run.
    std::sort(v.opaque.begin(), v.opaque.end(), [](const MeshBatch& a, const MeshBatch& b) {
        if (a.material->queue != b.material->queue) return a.material->queue < b.material->queue;
        if (a.depth != b.depth) return a.depth < b.depth;
        if (const std::uint64_t la = lookKey(*a.material), lb = lookKey(*b.material); la != lb) return la < lb;
        return a.mesh->name() < b.mesh->name();
    });
    for (MeshBatch& m : v.transparentMeshes) {
        const MeshDraw& d = draws_[m.firstInstance];
        m.firstInstance = static_cast<std::uint32_t>(v.instances.size());
        addInstance(d);
    }
    // Counts instances, transparent ones included, so a big mesh adds one for each visible stretch
    // of it.
    v.meshesDrawn = static_cast<int>(v.instances.size());

    for (const BlobShadow* s : shadows_) {
        if (!camera.drawsLayer(s->sceneObject().layer()) || s->radius <= 0.0f || s->opacity <= 0.0f) continue;
        Vec3 p = s->transform().position();
        // The shadow lies 0.02 above the ground under the object: at height 2 with an offset of
        // 0.5, it is drawn at 1.52. Its shape value of 2 differs from the 0 and 1 that particles
        // use.
        v.sprites.push_back({Vec4(p.x, p.y - s->groundOffset + 0.02f, p.z, s->radius),
                             Vec4(0.06f, 0.08f, 0.16f, std::clamp(s->opacity, 0.0f, 1.0f)),
                             Vec4(0.0f, 2.0f, std::clamp(s->softness, 0.0f, 1.0f), 0.0f)});
    }
    // Taken before any particle is added, since shadows are drawn as the first sprites of the
    // shared array.
    v.shadowCount = static_cast<std::uint32_t>(v.sprites.size());

    for (const ParticleSystem* ps : particleSystems_) {
        if (!camera.drawsLayer(ps->sceneObject().layer())) continue;
        float depth = glm::dot(ps->transform().position() - eye, forward);
        // Stores the index the run is about to get, so addParticles() must follow and push exactly
        // one run.
        v.transparent.push_back({TransparentItem::Kind::Particles, static_cast<std::uint32_t>(v.particleRuns.size()), depth});
        addParticles(*ps);
    }
    for (const TrailRenderer* t : trails_) {
        if (!camera.drawsLayer(t->sceneObject().layer())) continue;
        // A trail reaches back from its object: sort it by its middle.
        Vec3 middle = (t->headPosition() + t->point(0).position) * 0.5f;
        // As with particles, the index is that of the run addRibbon() pushes next.
        v.transparent.push_back({TransparentItem::Kind::Trail, static_cast<std::uint32_t>(v.ribbonRuns.size()),
                                 glm::dot(middle - eye, forward)});
        addRibbon(*t, eye);
    }
    // Farthest first, because blending needs what lies behind to be in the frame already: depths
    // 3, 12 and 7 are drawn as 12, 7, 3. Meshes, particles and trails share this one list so they
    // can interleave.
    std::sort(v.transparent.begin(), v.transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
}

} // namespace engine
