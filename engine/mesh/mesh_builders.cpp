/*
 * Generates the vertices and triangles of simple solids and flat shapes, and reworks finished
 * meshes. A shape function checks its arguments first, so bad input throws before any geometry
 * exists; it then fills a local MeshGeometry and turns it into a Mesh with build(). Round shapes
 * describe a profile and hand it to revolve(), flat parts come from disk() and rectangle(), and
 * the icosphere splits triangles itself. Winding is left to MeshGeometry::triangle(), which reads
 * the vertex normals, so wrong normals would also turn faces round. flatShaded() and scaleMesh()
 * take a finished Mesh, and the ellipsoid is a unit sphere passed through scaleMesh().
 */
#include "engine/mesh/mesh_builders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/mesh/mesh_geometry.h"

namespace engine {

namespace {

// The finite test comes first because NaN compares false with everything and would slip past
// `value <= 0`.
void checkSize(const char* builder, const char* what, float value) {
    if (!std::isfinite(value) || value <= 0.0f) {
        throw std::invalid_argument(
            fmt::format("{}: {} must be a positive number, but it is {}", builder, what, value));
    }
}

// Both limits are inclusive. The lower one keeps later divisions by the count away from zero, the
// upper one bounds the size of the mesh.
void checkCount(const char* builder, const char* what, int value, int least, int most) {
    if (value < least || value > most) {
        throw std::invalid_argument(fmt::format("{}: {} must be from {} to {}, but it is {}",
                                                builder, what, least, most, value));
    }
}

// Adds a fan of `segments` triangles round a centre vertex. `facing` is 1 or -1 and sets the
// normal, from which triangle() works out the winding, so the same loop serves top and bottom
// caps.
void disk(MeshGeometry& g, float radius, float y, float facing, int segments) {
    glm::vec3 normal(0, facing, 0);
    std::uint32_t centre = g.vertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::uint32_t first = std::uint32_t(g.positions.size());
    for (int j = 0; j < segments; ++j) {
        glm::vec3 direction = ringDirection(j, segments);
        // The rim gets vertices of its own even where a side wall has points in the same place,
        // because the cap needs a vertical normal for a hard edge. The texture is a circle cut
        // from the middle of the unit square.
        g.vertex(direction * radius + glm::vec3(0, y, 0), normal,
                 {0.5f + 0.5f * direction.x, 0.5f + 0.5f * direction.z});
    }
    for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
        // The modulo joins the last rim vertex to the first. Unlike revolve(), a disk has no seam
        // column, since its texture coordinates do not wrap.
        g.triangle(centre, first + j, first + (j + 1) % std::uint32_t(segments));
    }
}

// A flat rectangle with corners at origin, origin + u, origin + v, origin + u + v.
void rectangle(MeshGeometry& g, glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal,
               int uSegments, int vSegments) {
    // The geometry may already hold other parts, as with the faces of a box, so indices count from
    // here and not from zero.
    const std::uint32_t first = std::uint32_t(g.positions.size());
    for (int row = 0; row <= vSegments; ++row) {
        for (int column = 0; column <= uSegments; ++column) {
            glm::vec2 uv(float(column) / float(uSegments), float(row) / float(vSegments));
            g.vertex(origin + u * uv.x + v * uv.y, normal, uv);
        }
    }
    // One more column of vertices than of cells. With uSegments = 2 a row has 3 vertices, so the
    // first cell has a = 0, b = 1, c = 3, d = 4.
    const std::uint32_t columns = std::uint32_t(uSegments) + 1;
    for (std::uint32_t row = 0; row < std::uint32_t(vSegments); ++row) {
        for (std::uint32_t column = 0; column < std::uint32_t(uSegments); ++column) {
            std::uint32_t a = first + row * columns + column, b = a + 1, c = a + columns, d = c + 1;
            g.triangle(a, b, c);
            g.triangle(b, d, c);
        }
    }
}

} // namespace

Mesh makeUvSphere(float radius, int segments, int rings) {
    checkSize("makeUvSphere", "radius", radius);
    checkCount("makeUvSphere", "segments", segments, 3, 1024);
    checkCount("makeUvSphere", "rings", rings, 2, 1024);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        double theta = glm::pi<double>() * i / rings;
        // sin(pi) in floating point is not quite zero, so both poles are set to radius 0 exactly.
        // Each pole ring then falls on one point, and triangle() drops the triangles that collapse
        // there.
        float s = (i == 0 || i == rings) ? 0.0f : float(std::sin(theta));
        float c = float(std::cos(theta));
        // On a sphere the normal is the position divided by the radius, so sine and cosine serve
        // both. Rings run from the top down, hence v falls from 1 to 0.
        profile.push_back({radius * s, radius * c, {s, c}, 1.0f - float(i) / float(rings)});
    }
    MeshGeometry g;
    revolve(g, profile, segments);
    return g.build("UvSphere");
}

// Each level turns one triangle into four, so there are 20 * 4^subdivisions: 320 for the default 2
// and 81920 for the limit 6.
Mesh makeIcosphere(float radius, int subdivisions) {
    checkSize("makeIcosphere", "radius", radius);
    checkCount("makeIcosphere", "subdivisions", subdivisions, 0, 6);

    // The golden ratio; with it the twelve points below are the corners of a regular icosahedron.
    // They are normalised at once, and `points` holds unit vectors from then on, so each doubles
    // as its own normal.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points{{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0},
                                  {0, -1, t}, {0, 1, t},  {0, -1, -t}, {0, 1, -t},
                                  {t, 0, -1}, {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : points) p = glm::normalize(p);
    std::vector<std::array<std::uint32_t, 3>> faces{
        {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};

    for (int level = 0; level < subdivisions; ++level) {
        // Remembers the midpoint of each edge, so that the two triangles sharing an edge also
        // share the new vertex. It starts empty at each level because the split edges do not occur
        // again.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
        auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
            // Neighbouring triangles walk their shared edge in opposite directions; sorting the
            // ends gives both the same key.
            auto key = std::minmax(a, b);
            auto [it, added] = midpoints.try_emplace(key, std::uint32_t(points.size()));
            // The index was taken from points.size() before this push, so it is the slot the new
            // point lands in. Normalising lifts the midpoint from the chord onto the sphere.
            if (added) points.push_back(glm::normalize(points[a] + points[b]));
            return it->second;
        };
        std::vector<std::array<std::uint32_t, 3>> finer;
        finer.reserve(faces.size() * 4);
        for (auto [a, b, c] : faces) {
            std::uint32_t ab = midpoint(a, b);
            std::uint32_t bc = midpoint(b, c);
            std::uint32_t ca = midpoint(c, a);
            // Three corner triangles and the middle one, all in the same rotational order as the
            // parent.
            finer.push_back({a, ab, ca});
            finer.push_back({b, bc, ab});
            finer.push_back({c, ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }

    // Spherical texture coordinates. Triangles across the seam (u = 0 = 1) take copies of their
    // low-u corners shifted by one; a corner at a pole takes the mean u of the other two.
    MeshGeometry g;
    // u is the angle from +z towards +x, the same sense as ringDirection(). The clamp matters
    // because rounding can leave y just above 1, where asin gives NaN.
    auto uvOf = [](glm::vec3 p) {
        float u = std::atan2(p.x, p.z) / glm::two_pi<float>();
        if (u < 0.0f) u += 1.0f;
        return glm::vec2(u, 0.5f + std::asin(glm::clamp(p.y, -1.0f, 1.0f)) / glm::pi<float>());
    };
    // Vertices go in in the order of `points`, so the indices in `faces` are valid for the
    // geometry too.
    for (glm::vec3 p : points) g.vertex(p * radius, p, uvOf(p));
    // Maps a seam vertex to its copy with u + 1, so triangles that meet at the seam share one
    // copy.
    std::map<std::uint32_t, std::uint32_t> shifted;
    // Poles appear from the first subdivision on, as the midpoint of corners 0 and 1 lies straight
    // up. Their own u means nothing, so the seam test below skips them.
    auto isPole = [&](std::uint32_t i) { return std::abs(g.normals[i].y) > 1.0f - 1e-6f; };
    for (auto corners : faces) {
        float lowest = 1.0f, highest = 0.0f;
        for (std::uint32_t i : corners) {
            if (isPole(i)) continue;
            lowest = std::min(lowest, g.uvs[i].x);
            highest = std::max(highest, g.uvs[i].x);
        }
        // No triangle is really half a turn wide in u, so such a span means it crosses the seam.
        // Corners at 0.95, 0.98 and 0.05 span 0.93, and the last becomes 1.05.
        if (highest - lowest > 0.5f) {
            for (std::uint32_t& i : corners) {
                if (isPole(i) || g.uvs[i].x >= 0.5f) continue;
                auto [it, added] = shifted.try_emplace(i, 0u);
                if (added) {
                    glm::vec2 uv = g.uvs[i] + glm::vec2(1, 0);
                    it->second = g.vertex(g.positions[i], g.normals[i], uv);
                }
                i = it->second;
            }
        }
        // Runs after the seam shift on purpose: with neighbours at 0.95 and 1.05 the pole gets u =
        // 1.0, while the unshifted 0.05 would give 0.5 and twist the texture.
        for (std::uint32_t& i : corners) {
            if (!isPole(i)) continue;
            float u = 0.0f;
            int others = 0;
            for (std::uint32_t j : corners) {
                if (isPole(j)) continue;
                u += g.uvs[j].x;
                ++others;
            }
            glm::vec2 uv(others ? u / float(others) : 0.5f, g.uvs[i].y);
            // Each triangle at a pole gets a vertex of its own, because each needs a different u.
            // The original pole vertex stays in the arrays, but no triangle uses it.
            i = g.vertex(g.positions[i], g.normals[i], uv);
        }
        g.triangle(corners[0], corners[1], corners[2]);
    }
    return g.build("Icosphere");
}

Mesh makeEllipsoid(glm::vec3 radii, int segments, int rings) {
    checkSize("makeEllipsoid", "radius x", radii.x);
    checkSize("makeEllipsoid", "radius y", radii.y);
    checkSize("makeEllipsoid", "radius z", radii.z);
    // Starting from radius 1 makes the scale factors equal to the radii. scaleMesh() also corrects
    // the normals, which on an ellipsoid no longer point straight away from the centre.
    Mesh mesh = makeUvSphere(1.0f, segments, rings);
    scaleMesh(mesh, radii);
    mesh.setName("Ellipsoid");
    return mesh;
}

// Each face has four vertices of its own, 24 in all, so edges stay hard and every face shows the
// whole texture.
Mesh makeBox(glm::vec3 size) {
    checkSize("makeBox", "width", size.x);
    checkSize("makeBox", "height", size.y);
    checkSize("makeBox", "depth", size.z);
    const glm::vec3 half = size * 0.5f;
    const glm::vec3 faces[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    MeshGeometry g;
    for (glm::vec3 normal : faces) {
        // u to the right and v up, as seen from outside the face.
        glm::vec3 up = normal.y != 0.0f ? glm::vec3(0, 0, normal.y) : glm::vec3(0, 1, 0);
        glm::vec3 u = glm::cross(up, -normal);
        glm::vec3 v = glm::cross(u, normal);
        // u and v are axis directions with a sign, so the dot product with abs() picks the box
        // size along that axis.
        glm::vec3 uSpan = u * glm::dot(glm::abs(u), size);
        glm::vec3 vSpan = v * glm::dot(glm::abs(v), size);
        // Starts at the face centre and steps back half of each span. For size (2, 4, 6) and
        // normal +x the spans are (0, 0, 6) and (0, 4, 0), so the origin is (1, -2, -3).
        glm::vec3 origin = normal * glm::dot(glm::abs(normal), half) - 0.5f * (uSpan + vSpan);
        rectangle(g, origin, uSpan, vSpan, normal, 1, 1);
    }
    return g.build("Box");
}

Mesh makeCylinder(float radius, float height, int segments) {
    checkSize("makeCylinder", "radius", radius);
    checkSize("makeCylinder", "height", height);
    checkCount("makeCylinder", "segments", segments, 3, 1024);
    const float top = height * 0.5f;
    MeshGeometry g;
    // The wall is two rings with purely horizontal normals. The caps add separate rims, which
    // gives 4 * (segments + 1) vertices altogether.
    revolve(g, {{radius, top, {1, 0}, 1.0f}, {radius, -top, {1, 0}, 0.0f}}, segments);
    disk(g, radius, top, 1.0f, segments);
    disk(g, radius, -top, -1.0f, segments);
    return g.build("Cylinder");
}

Mesh makeCone(float radius, float height, int segments) {
    checkSize("makeCone", "radius", radius);
    checkSize("makeCone", "height", height);
    checkCount("makeCone", "segments", segments, 3, 1024);
    const float top = height * 0.5f;
    // The normal of the slanted side as (outwards, up). The side runs along (radius, -height), and
    // (height, radius) is at right angles to it: radius 3 and height 4 give (0.8, 0.6).
    const glm::vec2 slope = glm::normalize(glm::vec2(height, radius));
    MeshGeometry g;
    // The tip is a whole ring of radius 0, so each column keeps its own normal there. One of the
    // two triangles in each column has no area and is dropped.
    revolve(g, {{0.0f, top, slope, 1.0f}, {radius, -top, slope, 0.0f}}, segments);
    disk(g, radius, -top, -1.0f, segments);
    return g.build("Cone");
}

Mesh makeCapsule(float radius, float height, int segments, int capRings) {
    checkSize("makeCapsule", "radius", radius);
    checkSize("makeCapsule", "height", height);
    checkCount("makeCapsule", "segments", segments, 3, 1024);
    checkCount("makeCapsule", "capRings", capRings, 1, 512);
    // Below this limit `straight` would be negative and the two domes would run into each other.
    if (height < 2.0f * radius) {
        throw std::invalid_argument(fmt::format(
            "makeCapsule: height {} is less than twice the radius {}", height, radius));
    }
    const float straight = height * 0.5f - radius; // half the length of the cylindrical part
    std::vector<ProfilePoint> profile;
    auto ring = [&](double theta, float centre, bool tip) {
        float s = tip ? 0.0f : float(std::sin(theta));
        float c = float(std::cos(theta));
        float y = centre + radius * c;
        // v follows the height and not the ring number, so the texture is not squeezed on the
        // domes' many rings. Radius 1 and height 4 put the equators at y = 1 and -1, with v = 0.75
        // and 0.25.
        profile.push_back({radius * s, y, {s, c}, (y + height * 0.5f) / height});
    };
    for (int i = 0; i <= capRings; ++i) {
        ring(glm::half_pi<double>() * i / capRings, straight, i == 0);
    }
    // The lower dome repeats the equator ring at its own centre, and revolve() joins the two
    // equators into the straight wall. If height is exactly 2 * radius they coincide and the
    // triangles between them are dropped.
    for (int i = 0; i <= capRings; ++i) {
        ring(glm::half_pi<double>() * (1.0 + double(i) / capRings), -straight, i == capRings);
    }
    MeshGeometry g;
    revolve(g, profile, segments);
    return g.build("Capsule");
}

Mesh makeTorus(float radius, float tubeRadius, int segments, int tubeSegments) {
    checkSize("makeTorus", "radius", radius);
    checkSize("makeTorus", "tubeRadius", tubeRadius);
    checkCount("makeTorus", "segments", segments, 3, 1024);
    checkCount("makeTorus", "tubeSegments", tubeSegments, 3, 1024);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= tubeSegments; ++i) {
        // The modulo makes the last ring repeat the first exactly, so the tube closes without a
        // crack, while v still runs on to 1. Ring 0 is the outer rim.
        double angle = glm::two_pi<double>() * (i % tubeSegments) / tubeSegments;
        float c = float(std::cos(angle)), s = float(std::sin(angle));
        profile.push_back(
            {radius + tubeRadius * c, tubeRadius * s, {c, s}, float(i) / float(tubeSegments)});
    }
    MeshGeometry g;
    revolve(g, profile, segments);
    return g.build("Torus");
}

Mesh makePlane(glm::vec2 size, int xSegments, int zSegments) {
    checkSize("makePlane", "width", size.x);
    checkSize("makePlane", "depth", size.y);
    checkCount("makePlane", "xSegments", xSegments, 1, 1024);
    checkCount("makePlane", "zSegments", zSegments, 1, 1024);
    MeshGeometry g;
    // The grid starts at the corner with the lowest x and z, so u grows with x and v with z.
    rectangle(g, {-0.5f * size.x, 0, -0.5f * size.y}, {size.x, 0, 0}, {0, 0, size.y}, {0, 1, 0},
              xSegments, zSegments);
    return g.build("Plane");
}

Mesh makeQuad(glm::vec2 size) {
    checkSize("makeQuad", "width", size.x);
    checkSize("makeQuad", "height", size.y);
    MeshGeometry g;
    rectangle(g, {-0.5f * size.x, -0.5f * size.y, 0}, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, -1},
              1, 1);
    return g.build("Quad");
}

// Gives each triangle three new vertices, so a mesh of 320 triangles ends up with 960. Vertices
// that no triangle uses are left behind.
Mesh flatShaded(const Mesh& mesh) {
    const auto& positions = mesh.vertices();
    const auto& uvs = mesh.uvs();
    const auto& colors = mesh.colors();
    const auto& normals = mesh.normals();
    std::vector<glm::vec3> newPositions, newNormals;
    std::vector<glm::vec2> newUvs;
    std::vector<Color32> newColors;
    std::vector<std::vector<std::uint32_t>> subMeshes(mesh.subMeshCount());
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& indices = mesh.triangles(s);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            std::array<std::uint32_t, 3> corners{indices[i], indices[i + 1], indices[i + 2]};
            // The same cross product as in MeshGeometry::triangle(), so the normal points to the
            // side the winding faces.
            glm::vec3 face = glm::cross(positions[corners[1]] - positions[corners[0]],
                                        positions[corners[2]] - positions[corners[0]]);
            float length = glm::length(face);
            // A triangle without area has no direction of its own. It is kept with its first
            // corner's old normal, or with +y when the mesh has no normals, rather than dividing
            // by zero.
            glm::vec3 normal = length > 0.0f ? face / length
                               : normals.empty() ? glm::vec3(0, 1, 0)
                                                 : normals[corners[0]];
            for (std::uint32_t corner : corners) {
                // Taken before the push below, so the size is the index of the corner about to be
                // added.
                subMeshes[s].push_back(std::uint32_t(newPositions.size()));
                newPositions.push_back(positions[corner]);
                newNormals.push_back(normal);
                // Optional attributes are copied only when present; otherwise the new arrays stay
                // empty too.
                if (!uvs.empty()) newUvs.push_back(uvs[corner]);
                if (!colors.empty()) newColors.push_back(colors[corner]);
            }
        }
    }
    Mesh flat(mesh.name());
    flat.setVertices(std::move(newPositions));
    flat.setNormals(std::move(newNormals));
    flat.setUVs(std::move(newUvs));
    flat.setColors(std::move(newColors));
    flat.setSubMeshCount(subMeshes.size());
    for (std::size_t s = 0; s < subMeshes.size(); ++s) flat.setTriangles(std::move(subMeshes[s]), s);
    return flat;
}

void scaleMesh(Mesh& mesh, glm::vec3 scale) {
    // All axes are checked before anything is changed, so a throw leaves the mesh as it was. A
    // zero would also break the division of the normals.
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(scale[axis]) || scale[axis] == 0.0f) {
            throw std::invalid_argument(fmt::format(
                "scaleMesh: mesh '{}': scale ({}, {}, {}) must be finite and not zero on any axis",
                mesh.name(), scale.x, scale.y, scale.z));
        }
    }
    std::vector<glm::vec3> vertices = mesh.vertices();
    for (glm::vec3& v : vertices) v *= scale;
    std::vector<glm::vec3> normals = mesh.normals();
    for (glm::vec3& n : normals) {
        // Scale (2, 1, 1) turns the normal (0.707, 0.707, 0) into (0.354, 0.707, 0), and at unit
        // length (0.447, 0.894, 0): it leans away from the stretched axis. A zero normal stays
        // zero.
        glm::vec3 turned = n / scale; // the inverse transpose of a scale is its inverse
        float length = glm::length(turned);
        n = length > 0.0f ? turned / length : turned;
    }
    mesh.setVertices(std::move(vertices));
    mesh.setNormals(std::move(normals));
    // The product is negative when one or three axes are mirrored. Two mirrored axes make a half
    // turn, which keeps the winding.
    if (scale.x * scale.y * scale.z < 0.0f) {
        // A mirror turns clockwise into anticlockwise; swap two corners to keep faces in front.
        for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
            std::vector<std::uint32_t> indices = mesh.triangles(s);
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
            mesh.setTriangles(std::move(indices), s);
        }
    }
}

} // namespace engine
