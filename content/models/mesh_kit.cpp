/*
 * Makes the meshes, materials and scene nodes that models are put together from. The make
 * functions generate single shapes, paintTriangles colours them by position or direction, and
 * MeshKit merges placed parts into one mesh with vertex colours. sharedMesh keeps finished meshes
 * by key, and addMeshNode hangs a mesh with its material under a parent node. The shape functions
 * throw std::invalid_argument on bad sizes or counts before they build anything.
 */
#include "content/models/mesh_kit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/mesh/mesh_builders.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_geometry.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace content::models {

using engine::Color32;
using engine::Mat4;
using engine::Mesh;
using engine::MeshGeometry;
using engine::Vec2;
using engine::Vec3;

namespace {

// A vector too short to have a direction gives the fallback instead of a division by zero, which
// would spread NaN through the mesh.
Vec3 safeNormalize(Vec3 v, Vec3 fallback) {
    float length = glm::length(v);
    return length > 1e-8f ? v / length : fallback;
}

} // namespace

// Scales first, then turns, then moves. With position (1, 0, 0), a turn of 90 about y and scale
// (2, 1, 1), the point (1, 0, 0) goes to (2, 0, 0), then (0, 0, -2), then (1, 0, -2).
Mat4 place(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position);
    m *= glm::mat4_cast(engine::quatFromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

MeshKit& MeshKit::add(const Mesh& mesh, const Mat4& transform, Color32 color) {
    // Must be read before the new vertices go in: the part's indices count from 0 and are moved up
    // by what the kit already holds. With 24 vertices present, index 3 becomes 27.
    const auto base = std::uint32_t(vertices_.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling. It
    // needs an invertible transform, so no scale may be 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const auto& vs = mesh.vertices();
    const auto& ns = mesh.normals();
    const auto& uvs = mesh.uvs();
    const auto& cs = mesh.colors();
    // Missing normals and texture coordinates are filled with defaults, so all four lists stay the
    // same length whatever mix of meshes is added.
    for (std::size_t i = 0; i < vs.size(); ++i) {
        vertices_.push_back(Vec3(transform * engine::Vec4(vs[i], 1.0f)));
        normals_.push_back(ns.empty() ? Vec3(0, 1, 0) : safeNormalize(normalMatrix * ns[i], Vec3(0, 1, 0)));
        uvs_.push_back(uvs.empty() ? Vec2(0.0f) : uvs[i]);
        Color32 c = color;
        if (!cs.empty()) {
            // The colour acts as a tint on a mesh that has its own colours: white keeps them,
            // black wipes them out.
            c = Color32::fromVec4(cs[i].toVec4() * color.toVec4());
        }
        colors_.push_back(c);
    }
    // All submeshes end up in one triangle list, so the merged mesh is drawn with a single
    // material.
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.triangles(s);
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            std::uint32_t a = base + tris[t], b = base + tris[t + 1], c = base + tris[t + 2];
            // A mirroring scale such as (-1, 1, 1) reverses the corner order; swapping two corners
            // turns the faces outwards again.
            if (mirrored) std::swap(b, c);
            triangles_.insert(triangles_.end(), {a, b, c});
        }
    }
    return *this;
}

// Copies the lists, so the kit can be added to and built again. The flat version is a new mesh and
// gets the name set once more.
Mesh MeshKit::build(std::string name, bool flat) const {
    Mesh mesh(std::move(name));
    mesh.setVertices(vertices_);
    mesh.setNormals(normals_);
    mesh.setUVs(uvs_);
    mesh.setColors(colors_);
    mesh.setTriangles(triangles_);
    if (!flat) return mesh;
    Mesh faceted = engine::flatShaded(mesh);
    faceted.setName(mesh.name());
    return faceted;
}

// The profile holds (radius, height) points and should run from bottom to top, as the normals are
// taken from its direction. For (0, -1), (1, 0), (0, 1) the middle tangent is (0, 2), which gives
// the outward normal (1, 0), and v runs 0, 0.5, 1.
Mesh makeLathe(const std::vector<Vec2>& profile, int segments) {
    if (profile.size() < 2) throw std::invalid_argument("makeLathe: the profile needs at least 2 points");
    if (segments < 3 || segments > 1024) {
        throw std::invalid_argument(fmt::format("makeLathe: segments {} is outside 3..1024", segments));
    }
    // Arc length along the profile for v, and each point's outward normal in the profile plane.
    std::vector<float> along(profile.size(), 0.0f);
    for (std::size_t i = 1; i < profile.size(); ++i) along[i] = along[i - 1] + glm::length(profile[i] - profile[i - 1]);
    // Keeps the division for v valid when all points coincide.
    const float total = std::max(along.back(), 1e-6f);
    std::vector<engine::ProfilePoint> rings;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        // The tangent spans both neighbours, which smooths the shading; at the ends the index is
        // held, leaving a one-sided difference.
        Vec2 prev = profile[i == 0 ? 0 : i - 1];
        Vec2 next = profile[std::min(i + 1, profile.size() - 1)];
        Vec2 tangent = next - prev;
        Vec2 normal2 = glm::length(tangent) > 1e-8f ? glm::normalize(Vec2(tangent.y, -tangent.x)) : Vec2(1, 0);
        // On the axis the surface faces straight down at the first point and straight up at a
        // later one. The slope's own normal would leave a visible pinch at the tip.
        if (profile[i].x <= 1e-6f) normal2 = Vec2(0.0f, i == 0 ? -1.0f : 1.0f);  // a pole
        rings.push_back({profile[i].x, profile[i].y, normal2, along[i] / total});
    }
    MeshGeometry g;
    engine::revolve(g, rings, segments);
    return g.build("Lathe");
}

Mesh makeTube(const std::vector<Vec3>& points, float radius, int sides, bool closed) {
    if (points.size() < 2) throw std::invalid_argument("makeTube: needs at least 2 points");
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        throw std::invalid_argument(fmt::format("makeTube: radius {} must be positive", radius));
    }
    if (sides < 3 || sides > 256) throw std::invalid_argument(fmt::format("makeTube: sides {} is outside 3..256", sides));
    const std::size_t n = points.size();
    // A closed line wraps round to its other end, an open one stops at its last point. Adding n
    // before subtracting 1 keeps the unsigned index from going below 0.
    auto tangentAt = [&](std::size_t i) {
        Vec3 prev = closed ? points[(i + n - 1) % n] : points[i == 0 ? 0 : i - 1];
        Vec3 next = closed ? points[(i + 1) % n] : points[std::min(i + 1, n - 1)];
        return safeNormalize(next - prev, Vec3(0, 0, 1));
    };
    // Parallel transport keeps the rings from twisting along the line.
    Vec3 t0 = tangentAt(0);
    // The helper must not be parallel to the tangent, or the cross product is zero, so a steep
    // start uses x instead of y.
    Vec3 helper = std::abs(t0.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    Vec3 normal = glm::normalize(glm::cross(helper, t0));
    MeshGeometry g;
    // A closed tube repeats its first ring at the end with v = 1; joining back to ring 0 would run
    // the whole texture backwards over the last stretch. The caller's points therefore needn't
    // repeat the first one.
    const std::size_t rings = closed ? n + 1 : n;
    const std::uint32_t columns = std::uint32_t(sides) + 1;
    for (std::size_t r = 0; r < rings; ++r) {
        std::size_t i = r % n;
        Vec3 t = tangentAt(i);
        // Carries the previous ring's normal along by removing the part that lies on the new
        // tangent. The rings must be visited in order for this.
        normal = safeNormalize(normal - t * glm::dot(normal, t), normal);
        Vec3 binormal = glm::cross(t, normal);
        for (int s = 0; s <= sides; ++s) {
            // The extra seam column has u = 1 but, through the modulo, exactly the angle of column
            // 0, so rounding can't open a crack.
            float a = glm::two_pi<float>() * float(s % sides) / float(sides);
            Vec3 out = normal * std::cos(a) + binormal * std::sin(a);
            g.vertex(points[i] + out * radius, out, Vec2(float(s) / float(sides), float(r) / float(rings - 1)));
        }
    }
    for (std::uint32_t r = 0; r + 1 < rings; ++r) {
        for (std::uint32_t s = 0; s < std::uint32_t(sides); ++s) {
            std::uint32_t a = r * columns + s, b = a + 1, c = a + columns, d = c + 1;
            g.triangle(a, c, b);
            g.triangle(b, c, d);
        }
    }
    return g.build("Tube");
}

// Pushes six square grids out onto the sphere, which avoids the crowded poles of a latitude grid.
// Edge vertices are repeated for each face with the same normal, so no seam shows in the shading.
// With 4 divisions there are 6 * 25 = 150 vertices and 6 * 32 = 192 triangles.
Mesh makeCubeSphere(float radius, int divisions) {
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        throw std::invalid_argument(fmt::format("makeCubeSphere: radius {} must be positive", radius));
    }
    if (divisions < 1 || divisions > 256) {
        throw std::invalid_argument(fmt::format("makeCubeSphere: divisions {} is outside 1..256", divisions));
    }
    MeshGeometry g;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int face = 0; face < 6; ++face) {
        // Faces go in pairs: face / 2 picks the axis and the remainder its sign, so face 3 is -y.
        // The other two axes span the grid.
        Vec3 normal = axes[face / 2] * (face % 2 == 0 ? 1.0f : -1.0f);
        Vec3 u = axes[(face / 2 + 1) % 3];
        Vec3 v = axes[(face / 2 + 2) % 3];
        const auto first = std::uint32_t(g.positions.size());
        for (int row = 0; row <= divisions; ++row) {
            for (int column = 0; column <= divisions; ++column) {
                float s = -1.0f + 2.0f * float(column) / float(divisions);
                float t = -1.0f + 2.0f * float(row) / float(divisions);
                Vec3 dir = glm::normalize(normal + u * s + v * t);
                g.vertex(dir * radius, dir, Vec2(float(column) / float(divisions), float(row) / float(divisions)));
            }
        }
        const auto columns = std::uint32_t(divisions) + 1;
        for (std::uint32_t row = 0; row < std::uint32_t(divisions); ++row) {
            for (std::uint32_t column = 0; column < std::uint32_t(divisions); ++column) {
                std::uint32_t a = first + row * columns + column, b = a + 1, c = a + columns, d = c + 1;
                g.triangle(a, b, c);
                g.triangle(b, d, c);
            }
        }
    }
    return g.build("CubeSphere");
}

// The outline may run either way round, but each of its points must be visible from the origin,
// because the caps are fans around it.
Mesh makePrism(const std::vector<Vec2>& outline, float depth) {
    if (outline.size() < 3) throw std::invalid_argument("makePrism: the outline needs at least 3 points");
    if (!(depth > 0.0f) || !std::isfinite(depth)) {
        throw std::invalid_argument(fmt::format("makePrism: depth {} must be positive", depth));
    }
    MeshGeometry g;
    const float half = depth * 0.5f;
    for (float side : {1.0f, -1.0f}) {
        Vec3 n(0, 0, side);
        std::uint32_t centre = g.vertex(Vec3(0, 0, side * half), n, Vec2(0.5f));
        auto first = std::uint32_t(g.positions.size());
        // Maps outline coordinates from -1..1 to 0..1, so a larger outline goes past the texture's
        // edge.
        for (Vec2 p : outline) g.vertex(Vec3(p, side * half), n, p * 0.5f + 0.5f);
        for (std::uint32_t i = 0; i < outline.size(); ++i)
            g.triangle(centre, first + i, first + (i + 1) % std::uint32_t(outline.size()));
    }
    // Each side has four vertices of its own, as sharing them with its neighbours or the caps
    // would round off the edges.
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Vec2 edge = b - a;
        Vec3 n = safeNormalize(Vec3(edge.y, -edge.x, 0), Vec3(1, 0, 0));
        // a + b points from the origin to the edge's middle, doubled. For (1, 1) to (1, -1) the
        // normal starts as (-1, 0), the product with (2, 0) is -2, and it flips to (1, 0).
        if (glm::dot(Vec2(n), a + b) < 0.0f) n = -n;
        std::uint32_t p = g.vertex(Vec3(a, half), n, Vec2(0, 1));
        std::uint32_t q = g.vertex(Vec3(b, half), n, Vec2(1, 1));
        std::uint32_t r = g.vertex(Vec3(a, -half), n, Vec2(0, 0));
        std::uint32_t s = g.vertex(Vec3(b, -half), n, Vec2(1, 0));
        g.triangle(p, q, r);
        g.triangle(q, s, r);
    }
    return g.build("Prism");
}

// Gives each triangle three vertices of its own, so colours change sharply at its border instead
// of blending. Existing normals are kept, so a smooth shape still shades smoothly; colours the
// mesh already had are dropped.
Mesh paintTriangles(const Mesh& mesh, const TrianglePaint& paint) {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color32> colors;
    std::vector<std::vector<std::uint32_t>> subMeshes(mesh.subMeshCount());
    const auto& vs = mesh.vertices();
    const auto& ns = mesh.normals();
    const auto& us = mesh.uvs();
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.triangles(s);
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            Vec3 a = vs[tris[t]], b = vs[tris[t + 1]], c = vs[tris[t + 2]];
            Vec3 face = safeNormalize(glm::cross(b - a, c - a), Vec3(0, 1, 0));
            // Called once per triangle with its centre and its geometric normal, in the mesh's own
            // space.
            Color32 color = paint((a + b + c) / 3.0f, face);
            for (int k = 0; k < 3; ++k) {
                std::uint32_t i = tris[t + k];
                subMeshes[s].push_back(std::uint32_t(vertices.size()));
                vertices.push_back(vs[i]);
                normals.push_back(ns.empty() ? face : ns[i]);
                if (!us.empty()) uvs.push_back(us[i]);
                colors.push_back(color);
            }
        }
    }
    Mesh painted(mesh.name());
    painted.setVertices(std::move(vertices));
    painted.setNormals(std::move(normals));
    painted.setUVs(std::move(uvs));
    painted.setColors(std::move(colors));
    // The submeshes must exist before their triangles are set by index, and keeping them apart
    // keeps their materials apart.
    painted.setSubMeshCount(subMeshes.size());
    for (std::size_t s = 0; s < subMeshes.size(); ++s) painted.setTriangles(std::move(subMeshes[s]), s);
    return painted;
}

// Normals stay as they are, since a move doesn't turn them.
void translateMesh(Mesh& mesh, Vec3 offset) {
    std::vector<Vec3> moved = mesh.vertices();
    for (Vec3& v : moved) v += offset;
    mesh.setVertices(std::move(moved));
}

// The key alone identifies a mesh: once it is stored, build is not run, so different shapes need
// different keys. Everyone holding the mesh sees changes made to it, and the cache keeps it until
// the program ends.
std::shared_ptr<Mesh> sharedMesh(const std::string& key, const std::function<Mesh()>& build) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    // Built without the lock, so that build may call sharedMesh itself. Two threads can then build
    // the same key at once; emplace keeps the first result and both get that one.
    auto mesh = std::make_shared<Mesh>(build());
    std::lock_guard lock(mutex);
    return cache.emplace(key, std::move(mesh)).first->second;
}

// Makes a new material on each call, so recolouring one node leaves the others alone.
std::shared_ptr<engine::Material> solidMaterial(std::string name, Color32 color) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

std::shared_ptr<engine::Material> vertexColorMaterial(std::string name) {
    auto m = solidMaterial(std::move(name), Color32{255, 255, 255, 255});
    m->useVertexColors = true;
    return m;
}

std::shared_ptr<engine::Material> patternMaterial(std::string name, engine::TextureKind kind, Color32 a, Color32 b,
                                                  float scale) {
    auto m = solidMaterial(std::move(name), Color32{255, 255, 255, 255});
    m->texture = engine::ProceduralTexture{kind, a, b, scale};
    return m;
}

engine::SceneObject& addNode(engine::SceneObject& parent, std::string name, Vec3 localPosition, Vec3 localEuler) {
    engine::SceneObject& node = parent.world().createObject(std::move(name), &parent.transform());
    // The layer is copied at this point, so give the root its layer before building under it.
    node.setLayer(parent.layer());
    node.transform().setLocalPosition(localPosition);
    node.transform().setLocalEulerAngles(localEuler);
    return node;
}

engine::SceneObject& addMeshNode(engine::SceneObject& parent, std::string name, std::shared_ptr<Mesh> mesh,
                                 std::shared_ptr<engine::Material> material, Vec3 localPosition, Vec3 localEuler) {
    engine::SceneObject& node = addNode(parent, std::move(name), localPosition, localEuler);
    node.addComponent<engine::MeshFilter>(std::move(mesh));
    node.addComponent<engine::MeshRenderer>(std::vector<std::shared_ptr<engine::Material>>{std::move(material)});
    return node;
}

// One name serves both the node and its material, while the key only identifies the mesh.
engine::SceneObject& addVertexColorNode(engine::SceneObject& parent, const std::string& name, const std::string& key,
                                        const std::function<Mesh()>& build, Vec3 localPosition) {
    return addMeshNode(parent, name, sharedMesh(key, build), vertexColorMaterial(name), localPosition);
}

engine::Bounds modelBounds(const engine::SceneObject& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.getComponentsInChildren(renderers, true);
    engine::Bounds box;
    bool any = false;
    for (engine::MeshRenderer* r : renderers) {
        auto* filter = r->sceneObject().getComponent<engine::MeshFilter>();
        // Renderers with nothing to draw are left out, as their boxes could stretch the result.
        if (!filter || !filter->sharedMesh || filter->sharedMesh->vertexCount() == 0) continue;
        engine::Bounds b = r->bounds();
        // The first box is taken as it is; merging it with the initial one would draw in a point
        // that isn't part of the model.
        box.min = any ? glm::min(box.min, b.min) : b.min;
        box.max = any ? glm::max(box.max, b.max) : b.max;
        any = true;
    }
    // A model with no geometry gives a box of zero size at the root's position.
    if (!any) {
        Vec3 p = root.transform().position();
        box.min = box.max = p;
    }
    return box;
}

// Flat at both ends, so motion starts and stops gently: 0.25 gives 0.156, 0.5 gives 0.5, and
// anything outside 0 to 1 is held at the nearer end.
float smooth01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

Color32 rgb(int r, int g, int b, int a) {
    // Held rather than wrapped: 300 becomes 255, where a plain cast would give 44.
    auto clamp8 = [](int v) { return std::uint8_t(std::clamp(v, 0, 255)); };
    return Color32{clamp8(r), clamp8(g), clamp8(b), clamp8(a)};
}

Color32 shade(Color32 c, float factor) {
    auto f = [factor](std::uint8_t v) {
        // Up to 1 the factor darkens towards black, above 1 it mixes in white, which is reached at
        // 2. A channel of 100 gives 50 at 0.5 and 178 at 1.5. Alpha is passed through unchanged.
        float x = factor <= 1.0f ? float(v) * factor : float(v) + (255.0f - float(v)) * (factor - 1.0f);
        return std::uint8_t(std::clamp(std::lround(x), 0L, 255L));
    };
    return Color32{f(c.r), f(c.g), f(c.b), c.a};
}

} // namespace content::models
