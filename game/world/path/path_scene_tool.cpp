#include "game/world/path/path_scene_tool.h"

#include "engine/mesh/mesh.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/world/path/path_script.h"

void PathSceneTool::start() {
    if (!bezierPath) bezierPath = world().findComponent<PathScript>();
    PathUpdated();
}

void PathSceneTool::PathUpdated() {
    if (!bezierPath) return;
    AssignMeshComponents();
    AssignMaterials();
    CreateRoadMesh();
}

void PathSceneTool::AssignMeshComponents() {
    if (!meshHolder) {
        engine::Transform* parent = holderPlace_ == HolderPlace::UnderTool ? &transform() : nullptr;
        meshHolder = &world().createObject("PathMeshHolder", parent);
    }
    engine::Transform& holder = meshHolder->transform();
    holder.setRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    holder.setPosition(engine::Vec3(0.0f));
    holder.setLocalScale(engine::Vec3(1.0f));

    meshFilter = meshHolder->getComponent<engine::MeshFilter>();
    if (!meshFilter) meshFilter = &meshHolder->addComponent<engine::MeshFilter>();
    meshRenderer = meshHolder->getComponent<engine::MeshRenderer>();
    if (!meshRenderer) meshRenderer = &meshHolder->addComponent<engine::MeshRenderer>();

    if (!mesh) mesh = std::make_shared<engine::Mesh>(meshName_);
    meshFilter->sharedMesh = mesh;
}

void PathSceneTool::AssignMaterials() {
    if (pathMaterial) meshRenderer->sharedMaterials = {pathMaterial};
}

void PathSceneTool::replaceMeshContents(engine::Mesh& mesh, std::vector<engine::Vec3> vertices,
                                        std::vector<engine::Vec2> uvs, std::vector<engine::Vec3> normals,
                                        std::vector<std::uint32_t> triangles) {
    mesh.clear();
    mesh.setVertices(std::move(vertices));
    mesh.setUVs(std::move(uvs));
    mesh.setNormals(std::move(normals));
    mesh.setTriangles(std::move(triangles), 0);
    mesh.recalculateBounds();
}
