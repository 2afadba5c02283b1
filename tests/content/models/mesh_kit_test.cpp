/*
 * Checks the shape builders, the mesh combiner and the small colour and node helpers by measuring
 * the geometry they return. Shape tests build a mesh and compare each triangle's winding with the
 * direction away from a known centre, through expectOutward where one centre serves the whole
 * shape and by hand where it does not. Combining tests use simple boxes and spheres whose corner
 * positions can be worked out on paper. The bounds test needs a live world, so it runs on the
 * ModelWorld fixture, while the others work on plain meshes and values.
 */
#include "content/models/mesh_kit.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

#include "engine/mesh/mesh_builders.h"
#include "model_support.h"

namespace content::models {
namespace {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// Every triangle faces away from `centre` (the shape is star-shaped round it) and its corners'
// normals agree with its face.
void expectOutward(const Mesh& mesh, Vec3 centre, const std::string& what) {
    // An empty mesh would leave both counters at zero and pass, so it is refused first. ASSERT
    // returns from this helper only; the calling test goes on with its next shape.
    ASSERT_GT(mesh.triangleCount(), 0u) << what;
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    // Counting keeps a wholly inverted shape to one message instead of one per triangle.
    int inward = 0, disagreeing = 0;
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.triangles(s);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
            // Only the sign of the dot products matters, so the cross product is left
            // unnormalised; its length is twice the triangle's area.
            Vec3 face = glm::cross(b - a, c - a);
            // The comparison includes zero, so a collapsed triangle with no area counts as facing
            // in as well.
            if (glm::dot(face, (a + b + c) / 3.0f - centre) <= 0.0f) ++inward;
            // The sum of the three corner normals is tested, because on a smooth shape a single
            // normal may lean well away from the face.
            if (glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0.0f) ++disagreeing;
        }
    }
    EXPECT_EQ(inward, 0) << what << ": triangles facing in";
    EXPECT_EQ(disagreeing, 0) << what << ": normals against their faces";
}

TEST(MeshKitShapes, FaceOutwardsWithMatchingNormals) {
    // The path is a unit circle that waves up and down three times, so the tube has to bend out of
    // a plane. The first point is not repeated at the end.
    std::vector<Vec3> ring;
    for (int i = 0; i < 24; ++i) {
        float a = glm::two_pi<float>() * float(i) / 24.0f;
        ring.emplace_back(std::cos(a), 0.2f * std::sin(3 * a), std::sin(a));
    }
    // Ten corners 36 degrees apart alternate between radius 1 and 0.4, giving a concave
    // five-pointed star. The origin still sees the whole outline, which expectOutward needs.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        float a = glm::pi<float>() * float(i) / 5.0f;
        star.emplace_back(std::cos(a) * (i % 2 ? 0.4f : 1.0f), std::sin(a) * (i % 2 ? 0.4f : 1.0f));
    }
    // The profile holds radius and height pairs from the bottom pole up to the top one. It mirrors
    // about height 0, which is what makes the equator check below valid.
    const Mesh lathe = makeLathe({{0, -1}, {0.7f, -0.7f}, {1, 0}, {0.7f, 0.7f}, {0, 1}}, 12);
    expectOutward(lathe, Vec3(0), "lathe");
    expectOutward(makeCubeSphere(0.5f, 6), Vec3(0), "cube sphere");
    expectOutward(makePrism(star, 0.2f), Vec3(0), "prism");
    // A tube faces away from its centre line: check one ring's triangles against its point.
    Mesh tube = makeTube(ring, 0.1f, 8, true);
    // 24 path points and 8 sides give 25 * 9 = 225 vertices: one extra ring and one extra vertex
    // round each ring, where the surface meets itself.
    EXPECT_EQ(tube.vertexCount(), (ring.size() + 1) * 9);
    const auto& v = tube.vertices();
    const auto& t = tube.triangles();
    int inward = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vec3 mid = (a + b + c) / 3.0f;
        // The nearest path point stands in for the centre line. The error lies mostly along the
        // tube, nearly at right angles to the face, so it hardly changes the sign.
        Vec3 nearest = ring[0];
        for (Vec3 p : ring)
            if (glm::length(p - mid) < glm::length(nearest - mid)) nearest = p;
        if (glm::dot(glm::cross(b - a, c - a), mid - nearest) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << "tube";

    // The lathe's normals follow the profile's slope: straight out at the equator, no seam crease.
    for (std::size_t i = 0; i < lathe.vertexCount(); ++i) {
        // Picks the vertices of the profile point (1, 0). The slopes above and below it cancel, so
        // the normal has no vertical part.
        if (std::abs(lathe.vertices()[i].y) < 1e-6f) {
            EXPECT_NEAR(lathe.normals()[i].y, 0.0f, 0.05f);
        }
    }
}

TEST(MeshKitShapes, CubeSphereGridFollowsConstantRatios) {
    // On the +x face, the grid line of a ratio z / x = 1/3 exists exactly when divisions are a
    // multiple of 3: the volleyball's stripes rely on it.
    auto onLine = [](const Mesh& m) {
        // The tests on x keep the vertices of the +x face, and dividing by x undoes the projection
        // onto the sphere. Six divisions put lines at -1, -2/3, -1/3, 0, 1/3, 2/3 and 1; five put
        // them at -1, -0.6, -0.2, 0.2, 0.6 and 1, which misses 1/3.
        int n = 0;
        for (Vec3 p : m.vertices())
            if (p.x >= std::abs(p.y) && p.x >= std::abs(p.z) && std::abs(p.z / p.x - 1.0f / 3.0f) < 1e-5f) ++n;
        return n;
    };
    Mesh six = makeCubeSphere(1.0f, 6);
    // At least 7 rather than exactly 7, since a neighbouring face can hold its own copy of a
    // vertex on the shared edge.
    EXPECT_GE(onLine(six), 7) << "a whole row of the +x face";
    EXPECT_EQ(onLine(makeCubeSphere(1.0f, 5)), 0);
    for (Vec3 p : six.vertices()) EXPECT_NEAR(glm::length(p), 1.0f, 1e-5f);
}

TEST(MeshKitShapes, BadArgumentsAreRefusedWithTheShapesName) {
    // Each call has one bad argument: too few points, too few sides, a size of zero or below, or
    // NaN. NaN compares false with everything, so a plain "less than or equal to zero" check would
    // let it through.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"makeLathe", [] { makeLathe({{1, 0}}, 8); }},
        {"makeLathe", [] { makeLathe({{1, 0}, {1, 1}}, 2); }},
        {"makeTube", [] { makeTube({Vec3(0)}, 0.1f, 6, false); }},
        {"makeTube", [] { makeTube({Vec3(0), Vec3(1)}, 0.0f, 6, false); }},
        {"makeTube", [] { makeTube({Vec3(0), Vec3(1)}, 0.1f, 2, false); }},
        {"makeCubeSphere", [] { makeCubeSphere(-1.0f, 4); }},
        {"makeCubeSphere", [] { makeCubeSphere(1.0f, 0); }},
        {"makePrism", [] { makePrism({{0, 0}, {1, 0}}, 1.0f); }},
        {"makePrism", [] { makePrism({{0, 1}, {1, 0}, {-1, 0}}, std::nanf("")); }},
    };
    for (const auto& [name, make] : cases) {
        // The exception is caught by hand because its text is examined too. An exception of
        // another type leaves the test body and fails the test.
        try {
            make();
            ADD_FAILURE() << name << " accepted a bad argument";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST(MeshKitCombining, TransformsTintsAndKeepsMirroredFacesInFront) {
    MeshKit kit;
    EXPECT_TRUE(kit.empty());
    const Mesh box = engine::makeBox(Vec3(1));
    kit.add(box, place(Vec3(2, 0, 0)), engine::Color32{255, 0, 0, 255});
    // A scale of -1 along x turns the triangles' winding round, so the kit has to reverse it again
    // or this box would show its inside.
    kit.add(box, place(Vec3(-2, 0, 0), Vec3(0), Vec3(-1, 1, 1)), engine::Color32{0, 0, 255, 255});
    Mesh m = kit.build("Two");
    EXPECT_EQ(m.name(), "Two");
    EXPECT_EQ(m.vertexCount(), 2 * box.vertexCount());
    // First and last colours are enough to show that the parts are laid down in the order they
    // were added.
    EXPECT_EQ(m.colors().front(), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(m.colors().back(), (engine::Color32{0, 0, 255, 255}));
    // A unit box reaches 0.5 from its middle, so the outer sides lie at 2 + 0.5 and -2 - 0.5.
    EXPECT_NEAR(m.bounds().min.x, -2.5f, 1e-5f);
    EXPECT_NEAR(m.bounds().max.x, 2.5f, 1e-5f);
    // Each box still faces out from its own centre, the mirrored one too.
    Mesh flat = kit.build("flat", true);
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vec3 mid = (a + b + c) / 3.0f;
        // The boxes span 1.5 to 2.5 on either side of zero, so the sign of x tells which box a
        // triangle belongs to.
        Vec3 centre(mid.x > 0 ? 2.0f : -2.0f, 0, 0);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mid - centre), 0.0f);
        EXPECT_GT(glm::dot(m.normals()[t[i]], mid - centre), 0.0f);
    }
    // In a flat build triangles share no vertices, hence three for each, and the colours must be
    // spread to the new vertices too.
    EXPECT_EQ(flat.vertexCount(), 3 * flat.triangleCount());
    EXPECT_EQ(flat.colors().size(), flat.vertexCount());
}

TEST(MeshKitCombining, PaintingGivesEachTriangleOneColourAndKeepsSmoothNormals) {
    const Mesh sphere = engine::makeUvSphere(1.0f, 12, 8);
    Mesh painted = paintTriangles(sphere, [](Vec3 c, Vec3) {
        return c.y > 0 ? engine::Color32{255, 255, 255, 255} : engine::Color32{0, 0, 0, 255};
    });
    EXPECT_EQ(painted.vertexCount(), 3 * painted.triangleCount());
    EXPECT_EQ(painted.triangleCount(), sphere.triangleCount());
    const auto& t = painted.triangles();
    // The two paints differ in red, 255 against 0, so two distinct values show that both were
    // used.
    std::set<std::uint8_t> seen;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        EXPECT_EQ(painted.colors()[t[i]], painted.colors()[t[i + 1]]);
        EXPECT_EQ(painted.colors()[t[i]], painted.colors()[t[i + 2]]);
        seen.insert(painted.colors()[t[i]].r);
    }
    EXPECT_EQ(seen.size(), 2u);
    // On a unit sphere round the origin the smooth normal is the position itself. On so coarse a
    // sphere a face normal would miss it by far more than the tolerance.
    for (std::size_t i = 0; i < painted.vertexCount(); ++i)
        EXPECT_NEAR(glm::dot(painted.normals()[i], glm::normalize(painted.vertices()[i])), 1.0f, 1e-4f);
}

TEST(MeshKitCombining, SharedMeshesAreBuiltOncePerKey) {
    int builds = 0;
    auto make = [&] {
        ++builds;
        return engine::makeBox(Vec3(1));
    };
    auto a = sharedMesh("test/shared-once", make);
    auto b = sharedMesh("test/shared-once", make);
    auto c = sharedMesh("test/shared-other", make);
    // All three boxes have the same content, so a and c can differ only by identity. Three
    // requests under two keys run the maker twice.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(builds, 2);
}

using ModelNodes = testing::ModelWorld;

TEST_F(ModelNodes, BoundsCoverEveryMeshBelowTheRootInactiveOnesToo) {
    engine::SceneObject& r = root("Root");
    // Moving the root off the origin shows that the bounds are in world space.
    r.transform().setPosition(Vec3(10, 0, 0));
    EXPECT_EQ(modelBounds(r).min, Vec3(10, 0, 0)) << "no mesh: the root's place";
    addMeshNode(r, "A", std::make_shared<Mesh>(engine::makeBox(Vec3(1))), solidMaterial("a", {}), Vec3(0, 1, 0));
    engine::SceneObject& b =
        addMeshNode(r, "B", std::make_shared<Mesh>(engine::makeBox(Vec3(1))), solidMaterial("b", {}), Vec3(0, 0, 3));
    b.setActive(false);
    engine::Bounds box = modelBounds(r);
    // With the root at x = 10 the near side is 10 - 0.5. The top, 1 + 0.5, comes from A, and the
    // depth, 3 + 0.5, comes from the inactive B alone.
    EXPECT_NEAR(box.min.x, 9.5f, 1e-5f);
    EXPECT_NEAR(box.max.y, 1.5f, 1e-5f);
    EXPECT_NEAR(box.max.z, 3.5f, 1e-5f);

    // New nodes take the parent's layer, so a model built under a UI object stays on the UI layer.
    engine::SceneObject& ui = root("Ui");
    ui.setLayer(5);
    EXPECT_EQ(addNode(ui, "Child").layer(), 5);
}

TEST(MeshKitColours, ShadeDarkensAndLightensKeepingAlpha) {
    engine::Color32 c{200, 100, 0, 128};
    // Below 1 the channels are multiplied. Above 1 they move towards 255 by the excess: at 1.5,
    // 200 goes half of the remaining 55 to 227.5, which rounds to 228, and 0 goes to 128.
    EXPECT_EQ(shade(c, 0.5f), (engine::Color32{100, 50, 0, 128}));
    EXPECT_EQ(shade(c, 1.5f), (engine::Color32{228, 178, 128, 128}));
    EXPECT_EQ(shade(c, 1.0f), c);
    // Channels outside 0 to 255 are clamped, and alpha is full.
    EXPECT_EQ(rgb(300, -4, 7), (engine::Color32{255, 0, 7, 255}));
}

} // namespace
} // namespace content::models
