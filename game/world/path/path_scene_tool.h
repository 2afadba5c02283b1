#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class SceneObject;
} // namespace engine

class PathScript;

// A tool that builds a mesh from the level's path and rebuilds it when the path changes. The
// road is built when the scene starts; authoring tools call PathUpdated after editing the path.
class PathSceneTool : public engine::Component {
public:
    // The path; the scene's one PathScript when the designer leaves it empty.
    PathScript* bezierPath = nullptr;
    std::shared_ptr<engine::Material> pathMaterial;
    engine::SceneObject* meshHolder = nullptr;
    engine::MeshFilter* meshFilter = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    std::shared_ptr<engine::Mesh> mesh;

    void start() override;
    // Nothing without a path; otherwise finds or makes the holder, gives it the material and
    // rebuilds the mesh.
    void PathUpdated();
    // Makes the holder ("PathMeshHolder") and the mesh where there are none yet. Mesh coordinates
    // are world coordinates, so the holder sits at the origin, unturned and unscaled.
    void AssignMeshComponents();
    // A tool without a material leaves the holder's own.
    void AssignMaterials();
    virtual void CreateRoadMesh() = 0;

    // The path points whose rows are worth drawing: the ends, and a point wherever the stretch
    // from the last kept one would run more than kMaxRun, turn more than kMaxTurn degrees, or
    // leave a skipped point more than kMaxOffCourse off its chord (half a pixel or so where the
    // camera looks on). The path is sampled every tenth of a unit for the ball, far finer than
    // the eye needs, and thin rows cost software GL dearly (each 4x4 block of pixels on a row's
    // edge is shaded once for every triangle in it). The turn limit keeps the rims, a unit or so
    // out, as close to their course as the centre line.
    static constexpr float kMaxRun = 4.0f;
    static constexpr float kMaxTurn = 3.0f;
    static constexpr float kMaxOffCourse = 0.01f;
    static std::vector<std::uint32_t> drawnRows(std::span<const engine::Vec3> points,
                                                std::span<const engine::Vec3> tangents);
    // Triangles joining consecutive kept rows as the full mesh joins consecutive rows, the last
    // kept row to the first for a loop.
    static std::vector<std::uint32_t> rowTriangles(const std::vector<std::uint32_t>& rows, std::size_t perRow,
                                                   bool closedLoop);

protected:
    // Gives `mesh` this one sub-mesh in place of what it held, and bounds to match. The mesh has
    // a row of `perRow` vertices at each path point; it is drawn with the rows drawnRows keeps.
    static void replaceMeshContents(engine::Mesh& mesh, std::vector<engine::Vec3> vertices,
                                    std::vector<engine::Vec2> uvs, std::vector<engine::Vec3> normals,
                                    std::vector<std::uint32_t> triangles, std::span<const engine::Vec3> points,
                                    std::span<const engine::Vec3> tangents, std::size_t perRow, bool closedLoop);

    // Where a new holder goes: under the tool's object, or at the top of the scene.
    enum class HolderPlace { UnderTool, SceneTop };
    PathSceneTool(HolderPlace holderPlace, std::string meshName)
        : holderPlace_(holderPlace), meshName_(std::move(meshName)) {}

private:
    HolderPlace holderPlace_;
    std::string meshName_;
};
