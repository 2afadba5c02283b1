/*
 * Pins down the rules a mesh keeps between its vertices, the arrays that run beside them and its
 * sub-mesh index lists. Tests start from a small square or an empty mesh, change it through the
 * setters and read back counts, bounds, normals and the version number. A setter that would break
 * the fit between arrays must throw and change nothing, and clear() is the way to a smaller vertex
 * count.
 */
#include "engine/mesh/mesh.h"

#include <functional>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::Bounds;
using engine::Mesh;
using ::testing::HasSubstr;

// Two triangles of a unit square in the xz plane, facing up, plus a vertex in no triangle.
Mesh square() {
    Mesh mesh("Square");
    // The stray fifth vertex stretches the bounds to 5 and is the one that gets no normal.
    mesh.setVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {5, 5, 5}});
    // From corner 0 the edges run along +z and then +x, whose cross product is +y, so the face
    // looks up.
    mesh.setTriangles({0, 1, 2, 2, 1, 3});
    return mesh;
}

// Returns the text instead of rethrowing, so a call that wrongly succeeds fails the match on a
// readable "no error".
template <typename F>
std::string errorOf(F&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(Mesh, StartsEmptyWithOneSubMesh) {
    Mesh mesh;
    EXPECT_EQ(mesh.vertexCount(), 0u);
    EXPECT_EQ(mesh.subMeshCount(), 1u);
    EXPECT_TRUE(mesh.triangles(0).empty());
    EXPECT_EQ(mesh.bounds().size(), glm::vec3(0.0f));
}

TEST(Mesh, RejectsDataThatDoesNotFitNamingTheMesh) {
    struct Case {
        std::function<void(Mesh&)> action;
        std::string message;
    };
    // Six indices form whole triangles, so the case with index 5 gets past the length rule and
    // meets the range rule. With 5 vertices the last valid index is 4.
    const Case cases[] = {
        {[](Mesh& m) { m.setNormals({{0, 1, 0}}); }, "Mesh 'Square': 1 normals given for 5 vertices"},
        {[](Mesh& m) { m.setUVs({{0, 0}, {1, 1}}); }, "2 texture coordinates given for 5 vertices"},
        {[](Mesh& m) { m.setColors(std::vector<engine::Color32>(6)); }, "6 colours given for 5 vertices"},
        {[](Mesh& m) { m.setTriangles({0, 1}); }, "sub-mesh 0 has 2 triangle indices"},
        {[](Mesh& m) { m.setTriangles({0, 1, 2, 3, 4, 5}); }, "index 5 (at position 5) is beyond its 5"},
        {[](Mesh& m) { m.setTriangles({0, 1, 2}, 1); }, "no sub-mesh 1; it has 1"},
        {[](Mesh& m) { (void)m.triangles(3); }, "no sub-mesh 3"},
        {[](Mesh& m) { m.setSubMeshCount(0); }, "at least one sub-mesh"},
        {[](Mesh& m) { m.setVertices({{0, 0, 0}}); }, "still has 6 triangle indices; clear() it"},
    };
    for (const Case& c : cases) {
        // A fresh mesh per case, so the counts checked below do not depend on earlier cases.
        Mesh mesh = square();
        std::uint64_t before = mesh.version();
        EXPECT_THAT(errorOf([&] { c.action(mesh); }), HasSubstr(c.message));
        // A refused change leaves the mesh as it was.
        EXPECT_EQ(mesh.version(), before);
        EXPECT_EQ(mesh.vertexCount(), 5u);
        EXPECT_EQ(mesh.triangles().size(), 6u);
    }
}

TEST(Mesh, ClearMakesRoomForANewVertexCount) {
    Mesh mesh = square();
    mesh.setUVs(std::vector<glm::vec2>(5));
    mesh.setSubMeshCount(2);
    // Without this the old triangles would refuse the three-vertex list that follows. The name is
    // the part that survives.
    mesh.clear();
    EXPECT_EQ(mesh.subMeshCount(), 1u);
    EXPECT_TRUE(mesh.uvs().empty());
    mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.setTriangles({0, 2, 1});
    EXPECT_EQ(mesh.triangleCount(), 1u);
    EXPECT_EQ(mesh.name(), "Square");
}

TEST(Mesh, SubMeshesKeepTheirOwnTriangles) {
    Mesh mesh = square();
    mesh.setSubMeshCount(3);
    mesh.setTriangles({1, 3, 2}, 2);
    EXPECT_EQ(mesh.triangles(0).size(), 6u);
    EXPECT_TRUE(mesh.triangles(1).empty());
    // Counts across sub-meshes: 6 + 0 + 3 indices make 3 triangles.
    EXPECT_EQ(mesh.triangleCount(), 3u);
    // Lowering the count discards the sub-meshes beyond it together with their triangles.
    mesh.setSubMeshCount(1);
    EXPECT_EQ(mesh.triangleCount(), 2u);
}

TEST(Mesh, ALighterDrawnListStandsInForItsSubMeshUntilTheTrianglesChange) {
    Mesh mesh = square();
    // With no lighter list set, the full one is drawn.
    EXPECT_EQ(mesh.drawnTriangles(0), mesh.triangles(0));
    std::uint64_t before = mesh.version();
    mesh.setDrawnTriangles({0, 1, 3});
    EXPECT_NE(mesh.version(), before);
    EXPECT_EQ(mesh.drawnTriangles(0), (std::vector<std::uint32_t>{0, 1, 3}));
    EXPECT_EQ(mesh.drawnTriangleCount(), 1u);
    // The real triangles stay as they were; only the drawn list is shorter.
    EXPECT_EQ(mesh.triangleCount(), 2u);
    // A copy takes the lighter list along.
    EXPECT_EQ(Mesh(mesh).drawnTriangleCount(), 1u);
    EXPECT_THAT(errorOf([&] { mesh.setDrawnTriangles({0, 1, 9}); }), HasSubstr("beyond its 5 vertices"));
    EXPECT_THROW(mesh.setDrawnTriangles({0, 1, 2}, 1), std::out_of_range);
    // New triangles make the lighter list stale: it is dropped, not drawn.
    mesh.setTriangles({0, 1, 2});
    EXPECT_EQ(mesh.drawnTriangles(0), mesh.triangles(0));
    // Its indices must keep fitting the vertices.
    mesh.setTriangles({}, 0);
    mesh.setDrawnTriangles({0, 1, 3});
    EXPECT_THAT(errorOf([&] { mesh.setVertices({{0, 0, 0}}); }), HasSubstr("drawn triangle indices"));
}

TEST(Mesh, BoundsFollowTheVerticesUnlessSetByHand) {
    Mesh mesh = square();
    EXPECT_EQ(mesh.bounds().min, glm::vec3(0, 0, 0));
    EXPECT_EQ(mesh.bounds().max, glm::vec3(5, 5, 5));
    EXPECT_EQ(mesh.bounds().center(), glm::vec3(2.5f));
    EXPECT_EQ(mesh.bounds().extents(), glm::vec3(2.5f));
    // Still five vertices, so the existing triangles keep fitting and no clear() is needed. The
    // bounds must follow without a call to recalculate them.
    mesh.setVertices({{-1, 2, 3}, {4, -5, 6}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(mesh.bounds().min, glm::vec3(-1, -5, 0));
    EXPECT_EQ(mesh.bounds().max, glm::vec3(4, 2, 6));

    mesh.setBounds({{-10, -10, -10}, {10, 10, 10}});
    EXPECT_TRUE(mesh.bounds().contains({9, -9, 0}));
    mesh.recalculateBounds();
    EXPECT_FALSE(mesh.bounds().contains({9, -9, 0}));
    // This point is a corner of the box, so the limits themselves count as inside.
    EXPECT_TRUE(mesh.bounds().contains({4, -5, 6}));
}

TEST(Mesh, RecalculatedNormalsWeighFacesByArea) {
    Mesh mesh = square();
    mesh.recalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mesh.normals()[i], glm::vec3(0, 1, 0));
    EXPECT_EQ(mesh.normals()[4], glm::vec3(0.0f)); // in no triangle

    // A vertex shared by a large face looking up and a small one looking along -x leans up.
    Mesh fold("Fold");
    fold.setVertices({{0, 0, 0}, {0, 0, 1}, {10, 0, 0}, {0, 1, 0}});
    // The first face has the cross product (0, 10, 0) and the second (-1, 0, 0). Their plain sum
    // (-1, 10, 0) gives the ratio of 10 tested below; averaging unit normals would give 1.
    fold.setTriangles({0, 1, 2, 0, 1, 3});
    fold.recalculateNormals();
    glm::vec3 shared = fold.normals()[0];
    EXPECT_NEAR(glm::length(shared), 1.0f, 1e-6f);
    EXPECT_NEAR(shared.y / -shared.x, 10.0f, 1e-4f);
    EXPECT_EQ(fold.normals()[2], glm::vec3(0, 1, 0));
    EXPECT_EQ(fold.normals()[3], glm::vec3(-1, 0, 0));
}

TEST(Mesh, VersionMovesWithEveryChangeAndNeverRepeats) {
    Mesh mesh = square();
    std::uint64_t seen = mesh.version();
    // The changes build on one another in a single mesh, so their order matters: the five-element
    // arrays need the five vertices that clear() removes at the end.
    const std::function<void(Mesh&)> changes[] = {
        [](Mesh& m) { m.setNormals(std::vector<glm::vec3>(5, glm::vec3(0, 1, 0))); },
        [](Mesh& m) { m.setUVs(std::vector<glm::vec2>(5)); },
        [](Mesh& m) { m.setColors(std::vector<engine::Color32>(5)); },
        [](Mesh& m) { m.setVertices(std::vector<glm::vec3>(5)); },
        [](Mesh& m) { m.setTriangles({0, 1, 2}); },
        [](Mesh& m) { m.setSubMeshCount(2); },
        [](Mesh& m) { m.setBounds({}); },
        [](Mesh& m) { m.recalculateBounds(); },
        [](Mesh& m) { m.recalculateNormals(); },
        [](Mesh& m) { m.clear(); },
    };
    for (const auto& change : changes) {
        change(mesh);
        EXPECT_GT(mesh.version(), seen);
        // Moves the mark along, so the next change has to raise the version by itself.
        seen = mesh.version();
    }
    Mesh copy = mesh;
    // A copy has equal contents but its own version, and so do two empty meshes. The number
    // therefore tells meshes apart as well as states of one mesh.
    EXPECT_NE(copy.version(), mesh.version());
    EXPECT_NE(Mesh().version(), Mesh().version());
}

} // namespace
