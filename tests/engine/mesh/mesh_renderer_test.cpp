/*
 * Checks what a renderer reports about the object it sits on: the box it fills in the world and
 * the material for a sub-mesh number. The bounds test sends a box mesh through a parent and child
 * transform and compares the result with figures worked out by hand. The material test compares
 * raw pointers, so it is about identity and not equal contents.
 */
#include "engine/mesh/mesh_renderer.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/mesh/mesh_filter.h"
#include "support/expect_near.h"

namespace {

using namespace engine;

using testsupport::expectNear;

struct MeshRendering : ::testing::Test {
    Engine engine;
    // Must stay below engine, because members are initialised in order of declaration and this
    // reference comes from it.
    World& world = engine.world();
};

TEST_F(MeshRendering, WorldBoundsFollowTheTransformChain) {
    SceneObject& parent = world.createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& box = world.createObject("Box", &parent.transform());
    box.transform().setLocalPosition({0, 1, 0});
    box.transform().setLocalEulerAngles({0, 90, 0}); // the box's x now runs along world z
    box.addComponent<MeshFilter>(std::make_shared<Mesh>(makeBox({1, 2, 4})));
    MeshRenderer& renderer = box.addComponent<MeshRenderer>();

    Bounds bounds = renderer.bounds();
    // The parent doubles the child's offset of 1, so the centre is at (10, 0 + 2 * 1, 0).
    expectNear(bounds.center(), {10, 2, 0}, 1e-5f);
    // The quarter turn swaps the x and z sizes, (1, 2, 4) to (4, 2, 1), and the parent's scale
    // doubles them.
    expectNear(bounds.size(), {8, 4, 2}, 1e-5f);

    // Without a mesh there is nothing to enclose but the object's place.
    SceneObject& bare = world.createObject("Bare");
    bare.transform().setPosition({1, 2, 3});
    Bounds empty = bare.addComponent<MeshRenderer>().bounds();
    expectNear(empty.min, {1, 2, 3}, 1e-5f);
    expectNear(empty.max, {1, 2, 3}, 1e-5f);
}

TEST_F(MeshRendering, EachSubMeshTakesTheMaterialOfItsNumber) {
    auto road = std::make_shared<Material>(Material{.name = "road"});
    auto glow = std::make_shared<Material>(Material{.name = "glow", .lit = false});
    SceneObject& object = world.createObject("Road");
    MeshRenderer& renderer = object.addComponent<MeshRenderer>(
        std::vector<std::shared_ptr<Material>>{road, glow, nullptr});
    EXPECT_EQ(renderer.sharedMaterial(), road.get());
    EXPECT_EQ(renderer.materialFor(1), glow.get());
    EXPECT_EQ(renderer.materialFor(2), nullptr); // an empty slot is not drawn
    // Past the end of the list the answer is null as well, so a mesh may have more sub-meshes than
    // there are materials.
    EXPECT_EQ(renderer.materialFor(3), nullptr);

    // Replaces the whole list, not just slot 0: three slots become one.
    renderer.setSharedMaterial(glow);
    ASSERT_EQ(renderer.sharedMaterials.size(), 1u);
    EXPECT_EQ(renderer.materialFor(0), glow.get());
    EXPECT_EQ(renderer.materialFor(1), nullptr);
    EXPECT_EQ(MeshRenderer().sharedMaterial(), nullptr);
}

} // namespace
