/*
 * Checks generated meshes by their geometry, not against stored vertex lists. A table of closed
 * solids with known volume and bounds goes through one shared checker, first as built and again
 * after flat shading, and the checker welds vertices by position to judge whether a surface is
 * closed. Separate tests compare round shapes with their exact equations, pin down triangle counts
 * and texture directions, and follow sub-meshes and colours through flat shading. Bad arguments
 * must end in an invalid_argument whose text names the function that refused them.
 */
#include "engine/mesh/mesh_builders.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::Mesh;
using ::testing::HasSubstr;

// Where "outward" points from, for a point on the surface.
using Inside = std::function<glm::vec3(glm::vec3)>;
glm::vec3 origin(glm::vec3) { return glm::vec3(0.0f); }

// Rows are filled by position and may stop after volumeTolerance, since the later members have
// defaults. A new member belongs at the end with a default, or the existing rows shift.
struct Shape {
    std::string name;
    Mesh mesh;
    glm::vec3 boundsMax; // the bounds are symmetric about the origin unless boundsMin says else
    float volume;        // what the solid should enclose
    // Relative: the checker multiplies it by volume. Flat facets enclose slightly less than the
    // ideal solid, about 0.04 percent less for a 128-sided cylinder.
    float volumeTolerance;
    Inside inside = origin;
    // How far u may run across one triangle: small where u wraps around the axis, so that no
    // triangle smears the whole texture across the seam.
    float maxUSpan = 1.0f;
    std::optional<glm::vec3> boundsMin = std::nullopt;
};

std::vector<Shape> closedShapes() {
    const float pi = glm::pi<float>();
    // The torus's tube centre nearest to a surface point.
    Inside tubeCentre = [](glm::vec3 p) {
        // For the inner point (1.5, 0, 0) this gives the centre (2, 0, 0), so outward there means
        // towards the axis. A point on the axis would normalise a zero vector, but the hole keeps
        // the surface away from it.
        glm::vec3 flat(p.x, 0, p.z);
        return glm::normalize(flat) * 2.0f;
    };
    // Order matters: the lines after the list adjust rows by index, so a row inserted in the
    // middle would send those values to the wrong shape.
    std::vector<Shape> shapes;
    shapes.push_back({"uv sphere", engine::makeUvSphere(1.5f, 64, 32), glm::vec3(1.5f),
                      4.0f / 3.0f * pi * 3.375f, 0.01f});
    shapes.push_back({"coarse uv sphere", engine::makeUvSphere(1.0f, 3, 2), glm::vec3(1.0f), 1.0f,
                      0.01f});
    shapes.push_back({"icosphere", engine::makeIcosphere(2.0f, 3), glm::vec3(2.0f),
                      4.0f / 3.0f * pi * 8.0f, 0.01f});
    // With no subdivision the solid is far smaller than its sphere (2.54 against 4.19), so it is
    // held to the icosahedron's own volume.
    shapes.push_back({"icosahedron", engine::makeIcosphere(1.0f, 0), glm::vec3(0.0f), 2.5362f,
                      0.001f});
    shapes.push_back({"ellipsoid", engine::makeEllipsoid({1, 2, 0.5f}, 64, 32), {1, 2, 0.5f},
                      4.0f / 3.0f * pi, 0.01f});
    shapes.push_back({"box", engine::makeBox({1, 2, 3}), {0.5f, 1, 1.5f}, 6.0f, 1e-6f});
    shapes.push_back({"cylinder", engine::makeCylinder(0.5f, 2.0f, 128), {0.5f, 1, 0.5f},
                      pi * 0.25f * 2.0f, 0.001f});
    // The cone is centred on half its height, not on its base: y runs from -1.5 to 1.5.
    shapes.push_back({"cone", engine::makeCone(1.0f, 3.0f, 128), {1, 1.5f, 1}, pi * 3.0f / 3.0f,
                      0.001f});
    // A capsule's height includes both caps: 3 - 2 * 0.5 leaves a straight part of 2, and the caps
    // add up to one sphere of radius 0.5.
    shapes.push_back({"capsule", engine::makeCapsule(0.5f, 3.0f, 64, 16), {0.5f, 1.5f, 0.5f},
                      pi * 0.25f * 2.0f + 4.0f / 3.0f * pi * 0.125f, 0.01f});
    // Here the caps use up the whole height and the straight part has length 0. The result must
    // still close, without zero-area triangles.
    shapes.push_back({"round capsule", engine::makeCapsule(1.0f, 2.0f, 64, 16), glm::vec3(1.0f),
                      4.0f / 3.0f * pi, 0.01f});
    shapes.push_back({"torus", engine::makeTorus(2.0f, 0.5f, 96, 48), {2.5f, 0.5f, 2.5f},
                      2.0f * pi * pi * 2.0f * 0.25f, 0.01f, tubeCentre, 1.0f / 96 + 1e-5f});
    const float slack = 1e-5f;
    // One column of the sphere covers 1/64 of u, while a triangle wrapping over the seam would run
    // from near 1 back to near 0.
    shapes[0].maxUSpan = 1.0f / 64 + slack;
    // Icosphere triangles do not follow columns of u, so the limit is looser, yet a wrap over the
    // seam would still exceed it.
    shapes[2].maxUSpan = 0.25f;
    shapes[4].maxUSpan = 1.0f / 64 + slack;
    shapes[8].maxUSpan = 1.0f / 64 + slack;
    // The coarse sphere is a double pyramid on a triangle: height 1 each way, base area 3√3/4.
    shapes[1].boundsMax = {std::sin(2 * pi / 3), 1, 1};
    // The base corners stand at 0, 120 and 240 degrees, with z at 1, -0.5 and -0.5, so the bounds
    // are lopsided and need their own minimum.
    shapes[1].boundsMin = glm::vec3(-std::sin(2 * pi / 3), -1, -0.5f);
    shapes[1].volume = 2.0f / 3.0f * 3.0f * std::sqrt(3.0f) / 4.0f;
    shapes[1].maxUSpan = 1.0f / 3 + slack;
    // An icosahedron with circumradius 1, whose corners lie off the axes.
    shapes[3].boundsMax = glm::vec3(glm::normalize(glm::vec3(1, (1 + std::sqrt(5.0f)) / 2, 0)).y);
    return shapes;
}

// Welds vertices by position so seams do not count as edges.
std::vector<std::uint32_t> weldedCorners(const Mesh& mesh) {
    // Rounding to steps of 0.0001 gives copies of a corner the same key even when their normals or
    // uvs differ; 0.85065 becomes 8507.
    std::map<std::tuple<long, long, long>, std::uint32_t> ids;
    std::vector<std::uint32_t> corners;
    for (std::uint32_t index : mesh.triangles()) {
        glm::vec3 p = mesh.vertices()[index] * 1e4f;
        auto key = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
        // The size is read before the insertion, so a new position gets the next free number and a
        // known one keeps its first.
        corners.push_back(ids.try_emplace(key, std::uint32_t(ids.size())).first->second);
    }
    return corners;
}

// Looks at single triangles, then at welded edges, then at the bounds. The ASSERT lines leave
// early because the later indexing needs normals and uvs as long as the vertex list.
void expectWellFormedSolid(const Shape& shape, bool flat) {
    SCOPED_TRACE(shape.name + (flat ? " (flat shaded)" : ""));
    const Mesh& mesh = shape.mesh;
    const auto& v = mesh.vertices();
    ASSERT_EQ(mesh.normals().size(), v.size());
    ASSERT_EQ(mesh.uvs().size(), v.size());
    ASSERT_EQ(mesh.subMeshCount(), 1u);

    float volume = 0.0f;
    const auto& indices = mesh.triangles();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        glm::vec3 a = v[indices[i]], b = v[indices[i + 1]], c = v[indices[i + 2]];
        // Its direction follows the winding order and its length is twice the triangle's area. At
        // length zero there is no direction, and the sign tests below would mean nothing.
        glm::vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        glm::vec3 centroid = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(face, centroid - shape.inside(centroid)), 0.0f) << "triangle " << i / 3;
        for (std::size_t k = 0; k < 3; ++k) {
            glm::vec3 n = mesh.normals()[indices[i + k]];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            // Only the sign counts: a smooth normal may lean away from the flat face but must not
            // point out of its back.
            EXPECT_GT(glm::dot(n, face), 0.0f) << "normal against its face " << i / 3;
        }
        // No triangle straddles the texture seam.
        glm::vec2 ua = mesh.uvs()[indices[i]], ub = mesh.uvs()[indices[i + 1]],
                  uc = mesh.uvs()[indices[i + 2]];
        EXPECT_LE(std::max({ua.x, ub.x, uc.x}) - std::min({ua.x, ub.x, uc.x}), shape.maxUSpan);
        // Signed volume of the tetrahedron from the origin to this triangle. Over a closed surface
        // the parts outside the solid cancel, so the sum also holds for the torus, and a surface
        // wound inside out would come out negative.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    EXPECT_NEAR(volume, shape.volume, shape.volume * shape.volumeTolerance);

    // Closed and consistently wound: every directed edge once, and its reverse once.
    std::vector<std::uint32_t> corners = weldedCorners(mesh);
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t i = 0; i < corners.size(); i += 3) {
        // Corners 5, 8, 9 count as 5-8, 8-9 and 9-5. A neighbour wound the same way runs the
        // shared edge backwards.
        for (std::size_t k = 0; k < 3; ++k) ++edges[{corners[i + k], corners[i + (k + 1) % 3]}];
    }
    for (auto [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "edge used twice the same way";
        auto reverse = edges.find({edge.second, edge.first});
        EXPECT_TRUE(reverse != edges.end() && reverse->second == 1) << "open edge";
    }

    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.bounds().max[axis], shape.boundsMax[axis], 1e-4f);
        EXPECT_NEAR(mesh.bounds().min[axis], shape.boundsMin.value_or(-shape.boundsMax)[axis], 1e-4f);
    }
}

TEST(MeshBuilders, SolidsAreClosedOutwardAndTheRightSize) {
    for (Shape& shape : closedShapes()) {
        expectWellFormedSolid(shape, false);
        // The count is compared before the move replaces the smooth mesh. Flat shading leaves no
        // shared vertices, so the second pass depends on welding to find closed edges.
        Mesh flat = engine::flatShaded(shape.mesh);
        EXPECT_EQ(flat.vertexCount(), 3 * shape.mesh.triangleCount());
        shape.mesh = std::move(flat);
        expectWellFormedSolid(shape, true);
    }
}

// Only vertices are measured, so coarse settings will do: corners lie on the ideal surface while
// the facets between them cut inside it.
TEST(MeshBuilders, RoundSurfacesLieWhereTheyShould) {
    struct Case {
        std::string name;
        Mesh mesh;
        std::function<float(glm::vec3)> error; // 0 on the ideal surface
        std::function<glm::vec3(glm::vec3)> normal;
    };
    // A capsule's surface lies one radius from a segment on the y axis, and clamping y finds the
    // nearest point of it. With half length 0.5, (0, 1, 0) is measured from (0, 0.5, 0), which
    // gives 0.5 and so an error of 0.
    auto segmentDistance = [](glm::vec3 p, float halfLength) {
        return glm::distance(p, glm::vec3(0, glm::clamp(p.y, -halfLength, halfLength), 0));
    };
    // The ellipsoid's normal is the gradient of x*x/9 + y*y/1 + z*z/4, hence the division by the
    // squared radii. The position itself is generally not perpendicular to the surface.
    const Case cases[] = {
        {"uv sphere", engine::makeUvSphere(2.0f, 12, 7),
         [](glm::vec3 p) { return glm::length(p) - 2.0f; }, [](glm::vec3 p) { return p / 2.0f; }},
        {"icosphere", engine::makeIcosphere(0.5f, 2),
         [](glm::vec3 p) { return glm::length(p) - 0.5f; }, [](glm::vec3 p) { return p / 0.5f; }},
        {"ellipsoid", engine::makeEllipsoid({3, 1, 2}),
         [](glm::vec3 p) { return glm::length(p / glm::vec3(3, 1, 2)) - 1.0f; },
         [](glm::vec3 p) { return glm::normalize(p / glm::vec3(9, 1, 4)); }},
        {"capsule", engine::makeCapsule(0.5f, 2.0f, 10, 3),
         [&](glm::vec3 p) { return segmentDistance(p, 0.5f) - 0.5f; },
         [&](glm::vec3 p) {
             return glm::normalize(p - glm::vec3(0, glm::clamp(p.y, -0.5f, 0.5f), 0));
         }},
        {"torus", engine::makeTorus(3.0f, 1.0f, 12, 8),
         [](glm::vec3 p) {
             return glm::distance(p, glm::normalize(glm::vec3(p.x, 0, p.z)) * 3.0f) - 1.0f;
         },
         [](glm::vec3 p) {
             return glm::normalize(p - glm::normalize(glm::vec3(p.x, 0, p.z)) * 3.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.mesh.vertexCount(); ++i) {
            glm::vec3 p = c.mesh.vertices()[i];
            EXPECT_NEAR(c.error(p), 0.0f, 1e-5f);
            glm::vec3 n = c.mesh.normals()[i];
            EXPECT_NEAR(glm::dot(n, c.normal(p)), 1.0f, 1e-5f) << i;
        }
    }
}

TEST(MeshBuilders, TriangleCountsFollowTheTessellation) {
    // The rings at the poles have one triangle per segment instead of two, so 16 rings count as 15
    // full ones: 720 triangles.
    EXPECT_EQ(engine::makeUvSphere(1, 24, 16).triangleCount(), 2u * 24 * 15);
    EXPECT_EQ(engine::makeIcosphere(1, 0).triangleCount(), 20u);
    // Each subdivision splits a triangle into four, and 4 to the power 4 is 256.
    EXPECT_EQ(engine::makeIcosphere(1, 4).triangleCount(), 20u * 256);
    // The three faces meeting at a corner need different normals, so they cannot share its vertex.
    EXPECT_EQ(engine::makeBox({1, 1, 1}).vertexCount(), 24u);
    EXPECT_EQ(engine::makeBox({1, 1, 1}).triangleCount(), 12u);
    EXPECT_EQ(engine::makeCylinder(1, 1, 8).triangleCount(), 8u * 4);
    EXPECT_EQ(engine::makeCone(1, 1, 8).triangleCount(), 8u * 2);
    EXPECT_EQ(engine::makeTorus(2, 1, 8, 6).triangleCount(), 2u * 8 * 6);
    EXPECT_EQ(engine::makePlane({1, 1}, 3, 2).triangleCount(), 12u);
}

TEST(MeshBuilders, FlatPiecesFaceTheirWayWithTexturesAcross) {
    struct Case {
        Mesh mesh;
        glm::vec3 normal;
        glm::vec3 size;
    };
    const Case cases[] = {
        {engine::makePlane({4, 2}, 4, 2), {0, 1, 0}, {4, 0, 2}},
        {engine::makeQuad({3, 1}), {0, 0, -1}, {3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh.name());
        const auto& v = c.mesh.vertices();
        const auto& indices = c.mesh.triangles();
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            glm::vec3 face = glm::normalize(
                glm::cross(v[indices[i + 1]] - v[indices[i]], v[indices[i + 2]] - v[indices[i]]));
            EXPECT_NEAR(glm::dot(face, c.normal), 1.0f, 1e-6f);
        }
        // A flat piece has no extent along one axis; the tiny floor on the size turns that 0 / 0
        // into 0 instead of NaN.
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(c.mesh.normals()[i], c.normal);
            // Texture coordinates run 0..1 across the piece.
            glm::vec3 relative = (v[i] - c.mesh.bounds().min) / glm::max(c.size, glm::vec3(1e-9f));
            glm::vec2 uv = c.mesh.uvs()[i];
            // The plane lies in x and z, the quad in x and y, so v follows a different axis for
            // each.
            float across = c.normal.y != 0.0f ? relative.z : relative.y;
            EXPECT_NEAR(uv.x, relative.x, 1e-6f);
            EXPECT_NEAR(uv.y, across, 1e-6f);
        }
        EXPECT_EQ(c.mesh.bounds().size(), c.size);
    }
}

TEST(MeshBuilders, FlatShadingKeepsSubMeshesColoursAndTextures) {
    Mesh mesh = engine::makeBox({1, 1, 1});
    // A copy in the original order, kept because the list is about to be split between two
    // sub-meshes.
    std::vector<std::uint32_t> all = mesh.triangles();
    mesh.setColors(std::vector<engine::Color32>(mesh.vertexCount(), engine::Color32{255, 0, 0, 255}));
    // The second sub-mesh must exist before it can take triangles.
    mesh.setSubMeshCount(2);
    mesh.setTriangles({all.begin(), all.begin() + 6});
    mesh.setTriangles({all.begin() + 6, all.end()}, 1);
    Mesh flat = engine::flatShaded(mesh);
    EXPECT_EQ(flat.subMeshCount(), 2u);
    EXPECT_EQ(flat.triangles(0).size(), 6u);
    EXPECT_EQ(flat.triangles(1).size(), 30u);
    ASSERT_EQ(flat.colors().size(), flat.vertexCount());
    // Vertex 7 is the middle corner of the third triangle, so this one comes from the second
    // sub-mesh.
    EXPECT_EQ(flat.colors()[7], (engine::Color32{255, 0, 0, 255}));
    for (std::size_t i = 0; i < flat.vertexCount(); ++i) {
        // Flat vertices follow the index lists, sub-mesh 0 and then 1, so vertex i was copied from
        // vertex all[i].
        std::uint32_t original = all[i];
        EXPECT_EQ(flat.uvs()[i], mesh.uvs()[original]);
        EXPECT_EQ(flat.vertices()[i], mesh.vertices()[original]);
    }
}

TEST(MeshBuilders, MirroringScaleKeepsFacesOutward) {
    Shape shape{"mirrored box", engine::makeBox({1, 1, 1}), {1, 0.5f, 1.5f}, 6.0f, 1e-6f};
    // One negative factor turns the winding inside out, so the triangles must be reversed too.
    // Otherwise the outward check fails and the volume, 2 * 1 * 3 = 6, comes out negative.
    engine::scaleMesh(shape.mesh, {-2, 1, 3});
    expectWellFormedSolid(shape, false);
    EXPECT_EQ(shape.mesh.normals()[0], glm::vec3(-1, 0, 0)); // the +x face now looks along -x
}

TEST(MeshBuilders, RejectBadSizesAndCountsNamingBuilderAndValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::function<void()> build;
        std::string message;
    };
    // The bad counts sit one step beyond a limit, such as 2 segments where 3 is the least, so a
    // limit that moves by one is noticed.
    const Case cases[] = {
        {[] { engine::makeUvSphere(0); }, "makeUvSphere: radius must be a positive number, but it is 0"},
        {[] { engine::makeUvSphere(1, 2); }, "makeUvSphere: segments must be from 3 to 1024, but it is 2"},
        {[] { engine::makeUvSphere(1, 8, 1); }, "makeUvSphere: rings must be from 2 to 1024"},
        {[] { engine::makeIcosphere(1, 7); }, "makeIcosphere: subdivisions must be from 0 to 6"},
        {[=] { engine::makeEllipsoid({1, nan, 1}); }, "makeEllipsoid: radius y must be a positive"},
        {[] { engine::makeBox({1, 1, -1}); }, "makeBox: depth must be a positive number, but it is -1"},
        {[] { engine::makeCylinder(1, 0); }, "makeCylinder: height"},
        {[] { engine::makeCone(-1, 1); }, "makeCone: radius"},
        {[] { engine::makeCapsule(0.5f, 0.9f); }, "makeCapsule: height 0.9 is less than twice the radius 0.5"},
        {[] { engine::makeCapsule(0.5f, 2, 8, 0); }, "makeCapsule: capRings must be from 1 to 512"},
        {[] { engine::makeTorus(1, 0.2f, 8, 2); }, "makeTorus: tubeSegments must be from 3"},
        {[] { engine::makePlane({1, 1}, 0); }, "makePlane: xSegments must be from 1"},
        {[] { engine::makeQuad({0, 1}); }, "makeQuad: width"},
        {[] {
             Mesh mesh = engine::makeBox({1, 1, 1});
             engine::scaleMesh(mesh, {1, 0, 1});
         },
         "scaleMesh: mesh 'Box': scale (1, 0, 1) must be finite and not zero"},
    };
    for (const Case& c : cases) {
        try {
            c.build();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

} // namespace
