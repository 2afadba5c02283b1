/*
 * Checks the two road meshes, the flat ribbon and the half-round channel, first as plain geometry
 * and then as components in a running scene. The geometry tests pass hand-made points and tangents
 * to the static build functions and compare the result with values worked out by hand, including
 * the thinned index list kept for drawing beside the full one. The scene tests put a creator on a
 * road object, run a frame so that it finds the path and builds, and then read the holder, mesh
 * and renderer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/log/log.h"
#include "engine/mesh/material.h"
#include "engine/mesh/mesh.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_renderer.h"
#include "game/world/path/path_mesh_creator_script.h"
#include "game/world/path/path_mesh_creator_script2.h"
#include "game/world/world_test_scene.h"
#include "support/expect_near.h"

namespace {

using Indices = std::vector<std::uint32_t>;

using testsupport::expectNear;

const std::vector<glm::vec3> kTwoPoints = {{0, 0, 0}, {0, 0, 1}};
const std::vector<glm::vec3> kAlongZ = {{0, 0, 1}, {0, 0, 1}};

} // namespace

// Each path point gives a left vertex at -x and a right one at +x, half the 0.3 width from the
// centre, so point i owns vertices 2i and 2i + 1.
TEST(RibbonMesh, AStraightStretchIsTwoTrianglesThreeTenthsWide) {
    engine::Mesh mesh;
    PathMeshCreatorScript::buildRibbon(mesh, kTwoPoints, kAlongZ, false);
    ASSERT_EQ(mesh.vertexCount(), 4u);
    expectNear(mesh.vertices()[0], {-0.15f, 0, 0});
    expectNear(mesh.vertices()[1], {0.15f, 0, 0});
    expectNear(mesh.vertices()[2], {-0.15f, 0, 1});
    expectNear(mesh.vertices()[3], {0.15f, 0, 1});
    // The edges 0 to 2 and 0 to 1 have a cross product along +y, so this order of corners agrees
    // with the upward normals.
    EXPECT_EQ(mesh.triangles(0), (Indices{0, 2, 1, 1, 2, 3}));
    for (const glm::vec3& n : mesh.normals()) EXPECT_EQ(n, glm::vec3(0, 1, 0));
    for (const glm::vec2& uv : mesh.uvs()) EXPECT_EQ(uv, glm::vec2(0.05f, 0.95f));
    expectNear(mesh.bounds().min, {-0.15f, 0, 0});
    expectNear(mesh.bounds().max, {0.15f, 0, 1});
}

// Six indices belong to each stretch between neighbouring points: an open path of 5 has 4
// stretches, a closed one has 5, and a single point still gets its two vertices but no triangle.
TEST(RibbonMesh, CountsForOpenClosedAndSingleVertexPaths) {
    struct Case {
        const char* name;
        std::size_t vertices;
        bool closed;
        std::size_t expectedIndices;
    } cases[] = {
        {"single vertex", 1, false, 0},
        {"open", 5, false, 6 * 4},
        {"closed", 5, true, 6 * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec3> points, tangents(c.vertices, glm::vec3(0, 0, 1));
        for (std::size_t i = 0; i < c.vertices; ++i) points.push_back({0.0f, 0.0f, float(i)});
        engine::Mesh mesh;
        PathMeshCreatorScript::buildRibbon(mesh, points, tangents, c.closed);
        EXPECT_EQ(mesh.vertexCount(), 2 * c.vertices);
        EXPECT_EQ(mesh.triangles(0).size(), c.expectedIndices);
        if (c.closed) {
            // The last pair joins the first.
            const Indices& t = mesh.triangles(0);
            // The plain pattern from vertex 8 would be 8, 10, 9, 9, 10, 11; with ten vertices, 10
            // and 11 wrap round to 0 and 1.
            EXPECT_EQ(Indices(t.end() - 6, t.end()), (Indices{8, 0, 9, 9, 0, 1}));
        }
    }
}

// Ten vertices over 180 degrees leave nine steps of 20, so vertex j sits at 20j degrees, going
// from -x down under the path and up to +x. Vertex 4 is at 80 degrees, where the height is
// -sin(80) = -0.985.
TEST(ChannelMesh, AStraightStretchIsAHalfCircleBelowThePath) {
    engine::Mesh mesh;
    const std::vector<float> times = {0.0f, 1.0f};
    PathMeshCreatorScript2::buildChannel(mesh, kTwoPoints, kAlongZ, times, 10, 1.0f);
    ASSERT_EQ(mesh.vertexCount(), 20u);
    const auto& v = mesh.vertices();
    expectNear(v[0], {-1, 0, 0});
    expectNear(v[9], {1, 0, 0});
    // Lowest at 80 and 100 degrees.
    EXPECT_NEAR(v[4].y, -0.985f, 1e-3f);
    EXPECT_NEAR(v[5].y, -0.985f, 1e-3f);
    for (std::size_t j = 0; j < 10; ++j) {
        EXPECT_LE(v[j].y, 1e-5f);
        EXPECT_NEAR(glm::length(v[j]), 1.0f, 1e-4f);
        // Normals point from the centre line to the vertex.
        expectNear(mesh.normals()[j], v[j]);
        EXPECT_EQ(mesh.uvs()[j], glm::vec2(0.0f, 0.0f));
        EXPECT_EQ(mesh.uvs()[10 + j], glm::vec2(0.0f, 1.0f));
    }
    // Two rows: 9 quads, 18 triangles.
    EXPECT_EQ(mesh.triangleCount(), 18u);
    EXPECT_EQ(Indices(mesh.triangles(0).begin(), mesh.triangles(0).begin() + 6), (Indices{0, 10, 1, 10, 11, 1}));
}

// Four rows leave three gaps of 9 quads, 54 triangles; a closing join would make it 72. The bound
// of 40 is the vertex count, so an index into a fifth row would show.
TEST(ChannelMesh, NeverJoinsTheLastRowToTheFirst) {
    std::vector<glm::vec3> points, tangents(4, glm::vec3(0, 0, 1));
    for (int i = 0; i < 4; ++i) points.push_back({0.0f, 0.0f, float(i)});
    engine::Mesh mesh;
    PathMeshCreatorScript2::buildChannel(mesh, points, tangents, std::vector<float>{0, 0.33f, 0.67f, 1}, 10, 1.0f);
    EXPECT_EQ(mesh.triangleCount(), 3u * 9u * 2u);
    for (std::uint32_t index : mesh.triangles(0)) EXPECT_LT(index, 40u);
}

// The quarter turn fixes the direction, x about z going to y. The half turn alone could not, since
// both directions end at -x.
TEST(ChannelMesh, RotateVectorTurnsAboutTheAxis) {
    expectNear(PathMeshCreatorScript2::rotateVector({1, 0, 0}, {0, 0, 1}, 90.0f), {0, 1, 0});
    expectNear(PathMeshCreatorScript2::rotateVector({1, 0, 0}, {0, 1, 0}, 180.0f), {-1, 0, 0});
}

namespace {

// A straight path ending at z = 10 and an empty road object. The base WorldTestScene is
// constructed before these members, so their initialisers can already use the world.
struct RoadScene : ::testing::Test, WorldTestScene {
    PathScript& path = makeStraightPath(10.0f);
    engine::SceneObject& road = world.createObject("Road");
};

} // namespace

// The road is drawn with the rows the eye needs: no kept stretch runs or turns past its limit or
// strays from the points it skips, and the drawn triangles join kept rows as the full mesh joins
// all of them. On the gentle arc the stray is what limits a stretch, on the tight one the turn.
TEST(RoadMesh, IsDrawnWithFewerRowsThatFollowTheCurve) {
    struct Case {
        const char* name;
        float radius;  // 0: straight
        bool closed;
    } cases[] = {{"straight", 0.0f, false}, {"gentle arc", 100.0f, false}, {"tight arc", 8.0f, false}, {"closed", 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec3> points, tangents;
        const int n = 101;  // 10 units, a point every tenth
        for (int k = 0; k < n; ++k) {
            float d = 0.1f * float(k);
            if (c.radius == 0.0f) {
                points.push_back({0, 0, d});
                tangents.push_back({0, 0, 1});
            } else {
                // The arc starts at the origin heading along +z and bends towards +x, its angle
                // being arc length over radius. After 10 units that is 0.1 radians for radius 100
                // and 1.25 radians, about 72 degrees, for radius 8.
                float a = d / c.radius;
                points.push_back({c.radius * (1.0f - std::cos(a)), 0, c.radius * std::sin(a)});
                tangents.push_back({std::sin(a), 0, std::cos(a)});
            }
        }
        const Indices rows = PathSceneTool::drawnRows(points, tangents);
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows.front(), 0u);
        EXPECT_EQ(rows.back(), std::uint32_t(n - 1));
        EXPECT_LT(rows.size(), std::size_t(n) / 2);
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const glm::vec3 a = points[rows[r - 1]], b = points[rows[r]];
            EXPECT_LE(glm::distance(a, b), PathSceneTool::kMaxRun + 1e-4f);
            // For unit tangents the dot product is the cosine of the turn. A cosine falls as the
            // angle grows, so at least cos(limit) means at most the limit.
            EXPECT_GE(glm::dot(tangents[rows[r]], tangents[rows[r - 1]]), std::cos(glm::radians(PathSceneTool::kMaxTurn)) - 1e-6f);
            for (std::uint32_t i = rows[r - 1] + 1; i < rows[r]; ++i) {
                // Projects the skipped point on the stretch from a to b. The clamp keeps the foot
                // between the ends, so the distance is to the drawn piece and not to its endless
                // line.
                const float t = glm::clamp(glm::dot(points[i] - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
                EXPECT_LE(glm::distance(points[i], a + (b - a) * t), PathSceneTool::kMaxOffCourse + 1e-5f) << "point " << i;
            }
        }

        engine::Mesh ribbon;
        PathMeshCreatorScript::buildRibbon(ribbon, points, tangents, c.closed);
        const Indices& drawn = ribbon.drawnTriangles(0);
        const std::size_t joins = c.closed ? rows.size() : rows.size() - 1;
        ASSERT_EQ(drawn.size(), 6 * joins);
        // The full list is not thinned: 600 indices for the open paths of 101 points, 606 for the
        // closed one.
        EXPECT_EQ(ribbon.triangles(0).size(), 6u * (c.closed ? n : n - 1));
        // The first stretch as the full mesh's first triangles would be with rows 0 and rows[1].
        const std::uint32_t b = 2 * rows[1];
        EXPECT_EQ(Indices(drawn.begin(), drawn.begin() + 6), (Indices{0, b, 1, b, b + 1, 1}));
        if (c.closed) {
            const std::uint32_t last = 2 * rows.back();
            EXPECT_EQ(Indices(drawn.end() - 6, drawn.end()), (Indices{last, 0, last + 1, 0, 1, last + 1}));
        }

        engine::Mesh channel;
        PathMeshCreatorScript2::buildChannel(channel, points, tangents, std::vector<float>(n, 0.0f), 10, 1.0f);
        // Nine quads of six indices make 54 per stretch. The closed case gets no extra stretch,
        // since the channel is not told that the path is closed.
        EXPECT_EQ(channel.drawnTriangles(0).size(), 54 * (rows.size() - 1));
    }
}

// The holder is a child of the road, which stands at (5, 1, 0), and yet has to be at the world's
// origin: the vertices are already world coordinates and would be shifted twice over otherwise.
TEST_F(RoadScene, TheRibbonIsBuiltWhenTheSceneStartsInWorldCoordinates) {
    road.transform().setPosition({5.0f, 1.0f, 0.0f});
    auto& creator = road.addComponent<PathMeshCreatorScript>();
    auto material = std::make_shared<engine::Material>();
    creator.pathMaterial = material;
    frame();
    ASSERT_NE(creator.meshHolder, nullptr);
    EXPECT_EQ(creator.bezierPath, &path);
    EXPECT_EQ(creator.meshHolder->name(), "PathMeshHolder");
    EXPECT_EQ(creator.meshHolder->parent(), &road);
    EXPECT_EQ(creator.meshHolder->transform().position(), glm::vec3(0.0f));
    ASSERT_NE(creator.mesh, nullptr);
    EXPECT_EQ(creator.mesh->name(), "PathMesh");
    EXPECT_EQ(creator.meshFilter->sharedMesh, creator.mesh);
    EXPECT_EQ(creator.meshRenderer->sharedMaterials, std::vector<std::shared_ptr<engine::Material>>{material});
    const std::size_t n = path.vertexPath().vertexCount();
    EXPECT_EQ(creator.mesh->vertexCount(), 2 * n);
    EXPECT_EQ(creator.mesh->triangleCount(), 2 * (n - 1));
    // Mesh coordinates are the world's: the road's end lies at the path's end.
    EXPECT_NEAR(creator.mesh->bounds().max.z, 10.0f, 1e-3f);

    // A later update reuses the holder and the mesh and rebuilds the content.
    engine::Mesh* before = creator.mesh.get();
    engine::SceneObject* holder = creator.meshHolder;
    BezierPathData longer = path.bezierPath;
    longer.anchors.back().z = 20.0f;
    path.setBezierPath(longer);
    creator.PathUpdated();
    EXPECT_EQ(creator.mesh.get(), before);
    EXPECT_EQ(creator.meshHolder, holder);
    EXPECT_NEAR(creator.mesh->bounds().max.z, 20.0f, 1e-3f);
    EXPECT_EQ(creator.mesh->vertexCount(), 2 * path.vertexPath().vertexCount());
}

// The creator gets a ready holder and no material of its own, so the renderer has to keep the one
// it came with. Unlike the ribbon's holder, this one is not put under the road.
TEST_F(RoadScene, TheChannelHolderSitsAtTheTopAndKeepsItsMaterialsWithoutOne) {
    auto& creator = road.addComponent<PathMeshCreatorScript2>();
    engine::SceneObject& holder = world.createObject("PathMeshHolder");
    auto existing = std::make_shared<engine::Material>();
    holder.addComponent<engine::MeshRenderer>().sharedMaterials = {existing};
    creator.meshHolder = &holder;
    engine::Log::clearRecent();
    frame();
    EXPECT_EQ(holder.parent(), nullptr);
    EXPECT_EQ(creator.meshRenderer->sharedMaterials.front(), existing);
    const std::size_t n = path.vertexPath().vertexCount();
    EXPECT_EQ(creator.mesh->vertexCount(), 10 * n);
    EXPECT_EQ(creator.mesh->triangleCount(), 18 * (n - 1));
    // The per-vertex diagnostics belong to authoring, not to the game's log.
    for (const std::string& line : engine::Log::recent()) EXPECT_EQ(line.find("radiusDirection"), std::string::npos);

    // The flag is static and outlives this test, so it has to be switched off again before the
    // next one runs.
    PathMeshCreatorScript2::logRadiusDirections = true;
    engine::Log::setQuiet(true);
    engine::Log::clearRecent();
    creator.PathUpdated();
    engine::Log::setQuiet(false);
    PathMeshCreatorScript2::logRadiusDirections = false;
    std::size_t logged = 0;
    for (const std::string& line : engine::Log::recent()) logged += line.rfind("radiusDirection(", 0) == 0;
    // One line is due per vertex, 10 * n in all, but recent() may hold fewer; then each line it
    // holds has to be a diagnostic.
    EXPECT_EQ(logged, std::min<std::size_t>(10 * n, engine::Log::recent().size()));
}

TEST_F(RoadScene, WithoutAPathInTheSceneNothingIsBuilt) {
    // The fixture's path reference is dead after this, so nothing below may read it.
    world.destroyImmediate(path.sceneObject());
    auto& creator = road.addComponent<PathMeshCreatorScript>();
    frame();
    EXPECT_EQ(creator.meshHolder, nullptr);
    EXPECT_EQ(creator.mesh, nullptr);
}
