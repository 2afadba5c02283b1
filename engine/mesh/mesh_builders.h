#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/mesh/mesh.h"

namespace engine {

// Builders for the usual shapes. Every shape is centred on the origin with its axis along +y, has
// outward normals and texture coordinates, and one sub-mesh. Round shapes wrap u once around the
// axis (starting at +z) and run v from bottom (0) to top (1). Sizes must be positive and finite,
// counts within the stated ranges, or std::invalid_argument names the builder and the value.

// segments (3..1024) around, rings (2..1024) from pole to pole.
Mesh makeUvSphere(float radius, int segments = 24, int rings = 16);
// An icosahedron split `subdivisions` (0..6) times: even triangles, the low-poly sphere.
Mesh makeIcosphere(float radius, int subdivisions = 2);
// A sphere scaled to the three radii.
Mesh makeEllipsoid(glm::vec3 radii, int segments = 24, int rings = 16);
Mesh makeBox(glm::vec3 size);
// With both caps; segments 3..1024.
Mesh makeCylinder(float radius, float height, int segments = 24);
// The base at -height / 2, the tip at +height / 2.
Mesh makeCone(float radius, float height, int segments = 24);
// height is the full length, tips included, at least 2 * radius; capRings (1..512) per half dome.
Mesh makeCapsule(float radius, float height, int segments = 24, int capRings = 8);
// Lies in the xz plane: `radius` to the tube's centre line, `tubeRadius` around it.
Mesh makeTorus(float radius, float tubeRadius, int segments = 32, int tubeSegments = 16);
// In the xz plane facing +y, size.x along x and size.y along z, split into a grid (1..1024).
Mesh makePlane(glm::vec2 size, int xSegments = 1, int zSegments = 1);
// In the xy plane facing -z, towards a camera that looks along +z.
Mesh makeQuad(glm::vec2 size);

// The low-poly look: every triangle gets vertices of its own with the face's normal. Texture
// coordinates and colours are kept; sub-meshes are kept.
Mesh flatShaded(const Mesh& mesh);
// Scales the vertices, turns the normals to match (they stay unit length) and keeps front faces
// in front when the scale mirrors. Throws std::invalid_argument for a zero or non-finite scale.
void scaleMesh(Mesh& mesh, glm::vec3 scale);

} // namespace engine
