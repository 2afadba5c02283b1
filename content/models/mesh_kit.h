#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/mesh/material.h"
#include "engine/mesh/mesh.h"

namespace engine {
class SceneObject;
} // namespace engine

// Small tools the model builders share: putting several shapes into one vertex-coloured mesh,
// a few shapes the engine's builders do not make, materials, and adding mesh nodes to a model.
namespace content::models {

// Translation, then rotation (Euler degrees, the engine's order), then scale.
engine::Mat4 place(engine::Vec3 position, engine::Vec3 eulerDegrees = engine::Vec3(0.0f),
                   engine::Vec3 scale = engine::Vec3(1.0f));

// Collects shapes into one mesh whose vertices carry colours, so one material (white, vertex
// colours on) draws a whole multi-coloured part.
class MeshKit {
public:
    // Appends every sub-mesh of `mesh`, moved by `transform`, tinted `color` (times the mesh's
    // own colours, if it has any). A mirroring transform keeps front faces in front.
    MeshKit& add(const engine::Mesh& mesh, const engine::Mat4& transform, engine::Color32 color);
    bool empty() const { return vertices_.empty(); }
    // One sub-mesh; `flat` gives every triangle its own vertices with the face normal.
    engine::Mesh build(std::string name, bool flat = false) const;

private:
    std::vector<engine::Vec3> vertices_;
    std::vector<engine::Vec3> normals_;
    std::vector<engine::Vec2> uvs_;
    std::vector<engine::Color32> colors_;
    std::vector<std::uint32_t> triangles_;
};

// A surface of revolution about +y from (radius, y) points listed bottom to top; the normals
// come from the profile's slope, so the shape is smooth with no crease at the seam. Points with
// radius 0 close the ends.
engine::Mesh makeLathe(const std::vector<engine::Vec2>& profile, int segments);

// A tube of `radius` along a closed loop (`closed`) or an open line of points (open ends are
// left without caps: bury them in something).
engine::Mesh makeTube(const std::vector<engine::Vec3>& points, float radius, int sides, bool closed);

// A sphere made of a subdivided cube: six faces of `divisions` x `divisions` quads. Lines of a
// constant ratio between two coordinates (like y / x on the x faces) follow the grid exactly,
// which keeps panel patterns crisp.
engine::Mesh makeCubeSphere(float radius, int divisions);

// A flat prism: the polygon (in the xy plane, star-shaped around the origin) extruded `depth`
// along z, centred on z = 0, with both faces and the sides.
engine::Mesh makePrism(const std::vector<engine::Vec2>& outline, float depth);

// Gives every triangle its own vertices and one colour picked from the triangle's centroid and
// face normal; vertex normals are kept, so a smooth shape stays smooth with crisp colour borders.
using TrianglePaint = std::function<engine::Color32(engine::Vec3 centroid, engine::Vec3 faceNormal)>;
engine::Mesh paintTriangles(const engine::Mesh& mesh, const TrianglePaint& paint);

// Moves every vertex (sub-meshes and attributes stay).
void translateMesh(engine::Mesh& mesh, engine::Vec3 offset);

// Meshes are plain data the renderer uploads once per mesh: models share them by key. The key
// must name everything the builder depends on.
std::shared_ptr<engine::Mesh> sharedMesh(const std::string& key, const std::function<engine::Mesh()>& build);

// A fresh material (models never share materials, so one instance can be tinted or faded).
std::shared_ptr<engine::Material> solidMaterial(std::string name, engine::Color32 color);
std::shared_ptr<engine::Material> vertexColorMaterial(std::string name);
std::shared_ptr<engine::Material> patternMaterial(std::string name, engine::TextureKind kind,
                                                  engine::Color32 a, engine::Color32 b, float scale = 1.0f);

// A child of `parent` with a mesh filter and a mesh renderer drawing `mesh` with `material`.
engine::SceneObject& addMeshNode(engine::SceneObject& parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                                 std::shared_ptr<engine::Material> material,
                                 engine::Vec3 localPosition = engine::Vec3(0.0f),
                                 engine::Vec3 localEuler = engine::Vec3(0.0f));
// The usual part of a model: a child drawing the shared mesh `key` (built by `build` the first
// time) with a vertex-colour material named like the node.
engine::SceneObject& addVertexColorNode(engine::SceneObject& parent, const std::string& name, const std::string& key,
                                        const std::function<engine::Mesh()>& build,
                                        engine::Vec3 localPosition = engine::Vec3(0.0f));
// An empty child: a pivot or a place for something the template adds.
engine::SceneObject& addNode(engine::SceneObject& parent, std::string name,
                             engine::Vec3 localPosition = engine::Vec3(0.0f),
                             engine::Vec3 localEuler = engine::Vec3(0.0f));

// The world-space box around every mesh under `root` (itself included), inactive ones too; an
// empty box at the root's position when it has none. Useful to size a template's colliders.
engine::Bounds modelBounds(const engine::SceneObject& root);

// Smoothstep on x clamped to 0..1: eases in and out.
float smooth01(float x);

// Colour helpers for palettes.
engine::Color32 rgb(int r, int g, int b, int a = 255);
// Below 1 darkens by the factor; above 1 mixes towards white by (factor - 1). Alpha is kept.
engine::Color32 shade(engine::Color32 c, float factor);

} // namespace content::models
