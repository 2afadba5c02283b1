#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace content::models::testing {

// An engine whose world holds the models under test.
struct ModelWorld : ::testing::Test {
    engine::Engine engine;
    engine::World& world = engine.world();

    engine::SceneObject& root(const std::string& name = "Model") { return world.createObject(name); }
};

inline std::vector<engine::MeshRenderer*> renderersOf(const engine::SceneObject& root) {
    std::vector<engine::MeshRenderer*> out;
    root.getComponentsInChildren(out, true);
    return out;
}

// Every mesh node draws something: a mesh with triangles and a normal per vertex, and a material
// for every sub-mesh; and there is at least one.
inline void expectDrawable(const engine::SceneObject& root, const std::string& what) {
    auto renderers = renderersOf(root);
    EXPECT_FALSE(renderers.empty()) << what << " draws nothing";
    for (engine::MeshRenderer* r : renderers) {
        const std::string node = what + "/" + r->sceneObject().name();
        auto* filter = r->sceneObject().getComponent<engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh) << node << " has no mesh";
        const engine::Mesh& mesh = *filter->sharedMesh;
        EXPECT_GT(mesh.triangleCount(), 0u) << node;
        EXPECT_EQ(mesh.normals().size(), mesh.vertexCount()) << node;
        for (std::size_t s = 0; s < mesh.subMeshCount(); ++s)
            EXPECT_NE(r->materialFor(s), nullptr) << node << " sub-mesh " << s << " has no material";
        if (auto* m = r->sharedMaterial(); m && m->useVertexColors) {
            EXPECT_EQ(mesh.colors().size(), mesh.vertexCount()) << node << " uses vertex colours it lacks";
        }
    }
}

// The node at `path` below `root`, or a test failure.
inline engine::Transform& nodeAt(const engine::SceneObject& root, std::string_view path) {
    engine::Transform* t = root.transform().find(path);
    if (!t) {
        ADD_FAILURE() << "no node '" << path << "' under " << root.name();
        return root.world().createObject("missing").transform();
    }
    return *t;
}

} // namespace content::models::testing
