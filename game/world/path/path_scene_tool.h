#pragma once

#include <cstdint>
#include <memory>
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

protected:
    // Gives `mesh` this one sub-mesh in place of what it held, and bounds to match.
    static void replaceMeshContents(engine::Mesh& mesh, std::vector<engine::Vec3> vertices,
                                    std::vector<engine::Vec2> uvs, std::vector<engine::Vec3> normals,
                                    std::vector<std::uint32_t> triangles);

    // Where a new holder goes: under the tool's object, or at the top of the scene.
    enum class HolderPlace { UnderTool, SceneTop };
    PathSceneTool(HolderPlace holderPlace, std::string meshName)
        : holderPlace_(holderPlace), meshName_(std::move(meshName)) {}

private:
    HolderPlace holderPlace_;
    std::string meshName_;
};
