#include "content/models/scenery.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/models/mesh_kit.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace content::models {

using engine::Color32;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Variants differ in a handful of looks; more would only fill the mesh cache.
constexpr int kVariants = 8;

const Color32 kTrunk = rgb(128, 82, 50);
const Color32 kPine = rgb(38, 150, 72);
const Color32 kLeaves = rgb(104, 196, 72);
const Color32 kBush = rgb(70, 172, 78);
const Color32 kRock = rgb(150, 158, 172);
const Color32 kCloud = rgb(255, 255, 255);

// A repeatable number in [0, 1) for the variant and a slot.
float jitter(int variant, int slot) {
    // The sums and products wrap around in unsigned arithmetic, which is well defined, so any
    // variant and slot will do, including the negative slots lumpy() can produce. Changing a
    // constant here changes the look of all the varied scenery.
    std::uint32_t h = std::uint32_t(variant) * 747796405u + std::uint32_t(slot) * 2891336453u + 12345u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    // Keeps 24 bits because a float holds every such integer exactly. The largest result is then
    // just below 1, which callers rely on when they turn it into a count.
    return float(h & 0xFFFFFFu) / float(0x1000000u);
}

// The remainder of a negative number is negative in C++, hence the second step: -3 gives -3, then
// 5. Variants 3 and 11 both become 3 and share their meshes.
int variantOf(int variant) { return ((variant % kVariants) + kVariants) % kVariants; }

std::string key(const char* what, int variant) { return std::string("scenery/") + what + "/" + std::to_string(variant); }

Color32 vary(Color32 c, int variant, int slot, float amount) {
    return shade(c, 1.0f + amount * (2.0f * jitter(variant, slot) - 1.0f));
}

// An icosphere with its vertices pushed in and out a little: a lumpy, hand-made shape.
Mesh lumpy(float radius, int subdivisions, int variant, float roughness) {
    // The radius must not be 0, since each vertex is normalized below to find its direction.
    Mesh m = engine::makeIcosphere(radius, subdivisions);
    std::vector<Vec3> vs = m.vertices();
    for (Vec3& v : vs) {
        // Keyed by direction, so the copies of a vertex along the texture seam move together.
        Vec3 d = glm::normalize(v);
        // Cuts directions into coarse cells and uses the cell as the hash slot, so vertices in one
        // cell move by the same factor. Straight up, (0, 1, 0), gives 7 * 19 = 133.
        int cell = int(std::floor(d.x * 7.0f)) * 73 + int(std::floor(d.y * 7.0f)) * 19 + int(std::floor(d.z * 7.0f));
        // Scales the vertex along its own direction: a roughness of 0.1 leaves it between 0.9 and
        // 1.1 times its distance. Models here build their lumpy parts flat, so the final normals
        // come from the moved faces.
        v *= 1.0f + roughness * (2.0f * jitter(variant, cell) - 1.0f);
    }
    m.setVertices(std::move(vs));
    return m;
}

} // namespace

void buildPineTreeModel(SceneObject& root, int variant) {
    const int v = variantOf(variant);
    // Worked out once because all tiers of the crown depend on it. Each choice in a builder reads
    // its own slot, here 1 for height, 2 and 3 for shades and 10 to 12 for tier widths; reusing a
    // slot would tie two looks together.
    const float height = 0.85f + 0.4f * jitter(v, 1);
    addVertexColorNode(root, "Trunk", key("pine-trunk", v), [&] {
        MeshKit kit;
        kit.add(engine::makeCylinder(0.12f, 0.6f, 6), place(Vec3(0, 0.3f, 0)), vary(kTrunk, v, 2, 0.1f));
        return kit.build("PineTrunk", true);
    });
    addVertexColorNode(root, "Crown", key("pine-crown", v), [&] {
        MeshKit kit;
        const Color32 green = vary(kPine, v, 3, 0.15f);
        for (int i = 0; i < 3; ++i) {
            float r = (0.75f - 0.18f * float(i)) * (0.9f + 0.2f * jitter(v, 10 + i));
            // Tiers start 0.55 * height apart but are 0.9 * height tall, so each overlaps the next
            // by 0.35 * height. The tip ends at 2.5 * height.
            float y = (0.5f + 0.55f * float(i)) * height;
            // Each tier turns 25 degrees from the one below, about half the 51.4 degrees between a
            // seven-sided cone's edges, so the edges of neighbouring tiers do not line up.
            kit.add(engine::makeCone(r, 0.9f * height, 7),
                    place(Vec3(0, y + 0.45f * height, 0), Vec3(0, 25.0f * float(i), 0)),
                    shade(green, 1.0f + 0.06f * float(i)));
        }
        return kit.build("PineCrown", true);
    });
}

void buildRoundTreeModel(SceneObject& root, int variant) {
    const int v = variantOf(variant);
    const float height = 0.9f + 0.3f * jitter(v, 1);
    addVertexColorNode(root, "Trunk", key("round-trunk", v), [&] {
        MeshKit kit;
        // Reaches 1.0 * height, which is inside the main crown blob centred at 1.35 * height, so
        // the trunk's top never shows.
        kit.add(engine::makeCylinder(0.11f, 1.0f * height, 6), place(Vec3(0, 0.5f * height, 0)), kTrunk);
        return kit.build("RoundTrunk", true);
    });
    addVertexColorNode(root, "Crown", key("round-crown", v), [&] {
        MeshKit kit;
        const Color32 green = vary(kLeaves, v, 2, 0.12f);
        kit.add(lumpy(0.62f, 1, v, 0.1f), place(Vec3(0, 1.35f * height, 0)), green);
        for (int i = 0; i < 2; ++i) {
            float a = glm::two_pi<float>() * (jitter(v, 20 + i) + 0.5f * float(i));
            // Offsetting the variant gives the second blob different lumps. The sum may pass
            // kVariants, which is harmless because it only feeds the hash and still depends on v
            // alone.
            kit.add(lumpy(0.4f, 1, v + 3 * i, 0.12f),
                    place(Vec3(0.42f * std::cos(a), 1.15f * height + 0.2f * float(i), 0.42f * std::sin(a))),
                    shade(green, 0.92f + 0.14f * float(i)));
        }
        return kit.build("RoundCrown", true);
    });
}

void buildRockModel(SceneObject& root, int variant) {
    const int v = variantOf(variant);
    addVertexColorNode(root, "Rock", key("rock", v), [&] {
        MeshKit kit;
        Vec3 size(0.45f + 0.15f * jitter(v, 1), 0.3f + 0.15f * jitter(v, 2), 0.4f + 0.15f * jitter(v, 3));
        // The size acts as half-extents on a unit shape. The centre is lifted by only 0.7 of the
        // half-height, so the bottom sinks into the ground: a half-height of 0.4 puts it at about
        // -0.12, and the rock does not seem to balance on a point.
        kit.add(lumpy(1.0f, 1, v, 0.18f), place(Vec3(0, size.y * 0.7f, 0), Vec3(0, 360.0f * jitter(v, 4), 0), size),
                vary(kRock, v, 5, 0.1f));
        return kit.build("Rock", true);
    });
}

void buildBushModel(SceneObject& root, int variant) {
    const int v = variantOf(variant);
    addVertexColorNode(root, "Bush", key("bush", v), [&] {
        MeshKit kit;
        // Jitter stays below 1, so the cast yields 0 or 1 and a bush has three or four blobs.
        const int blobs = 3 + int(jitter(v, 1) * 2.0f);
        for (int i = 0; i < blobs; ++i) {
            float a = glm::two_pi<float>() * float(i) / float(blobs) + jitter(v, 10 + i);
            float r = 0.3f + 0.12f * jitter(v, 20 + i);
            // The first blob fills the middle and the others stand 0.3 around it, so the cluster
            // has no hole.
            float d = i == 0 ? 0.0f : 0.3f;
            kit.add(lumpy(r, 1, v + i, 0.1f), place(Vec3(d * std::cos(a), r * 0.8f, d * std::sin(a))),
                    vary(kBush, v, 30 + i, 0.12f));
        }
        return kit.build("Bush", true);
    });
}

void buildCloudModel(SceneObject& root, int variant) {
    const int v = variantOf(variant);
    SceneObject& node = addVertexColorNode(root, "Cloud", key("cloud", v), [&] {
        MeshKit kit;
        // A flat base with a big puff in the middle and smaller ones to the sides.
        kit.add(engine::makeIcosphere(1.0f, 1), place(Vec3(0, 0.15f, 0), Vec3(0.0f), Vec3(2.1f, 0.42f, 0.9f)), kCloud);
        kit.add(engine::makeIcosphere(1.0f, 1),
                place(Vec3(0.3f * (jitter(v, 1) - 0.5f), 0.55f, 0), Vec3(0, 40.0f * jitter(v, 2), 0),
                      Vec3(0.95f + 0.25f * jitter(v, 3))),
                kCloud);
        for (float side : {-1.0f, 1.0f}) {
            // Each side owns a block of slots, 10 to 13 or 20 to 23, so the two puffs differ. A
            // puff reaches at most 1.25 + 0.8 = 2.05 sideways, within the base's 2.1.
            int slot = side < 0 ? 10 : 20;
            float r = 0.55f + 0.25f * jitter(v, slot);
            kit.add(engine::makeIcosphere(1.0f, 1),
                    place(Vec3(side * (0.95f + 0.3f * jitter(v, slot + 1)), 0.35f + 0.15f * jitter(v, slot + 2), 0.1f),
                          Vec3(0, 60.0f * jitter(v, slot + 3), 0), Vec3(r)),
                    kCloud);
        }
        return kit.build("Cloud", true);
    });
    // Used without a null check because addVertexColorNode() has just given the node its renderer.
    auto* renderer = node.getComponent<engine::MeshRenderer>();
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    // The material was made for this node, so the change touches this cloud only, although its
    // mesh is shared.
    renderer->sharedMaterial()->emission = Color32{60, 64, 72, 255};  // stays bright on its shaded side
}

Color32 grassColor(int variant) { return vary(rgb(122, 204, 92), variantOf(variant), 1, 0.04f); }

void buildGrassTileModel(SceneObject& root, int variant) {
    const int v = variantOf(variant);
    const Color32 grass = grassColor(v);
    // Mown stripes: five pairs of bands over the tile, so tiles laid in a row continue the
    // pattern. Each band is its own strip of vertex colour: the lawn fills most of the screen,
    // and a per-pixel pattern there is what software GL feels most.
    auto tile = sharedMesh(key("grass-tile", v), [&] {
        MeshKit kit;
        constexpr int kBands = 10;
        const float band = kGroundTileSize / kBands;
        const engine::Mesh strip = engine::makePlane(Vec2(band, kGroundTileSize), 1, 1);
        for (int i = 0; i < kBands; ++i)
            kit.add(strip, place(Vec3((float(i) + 0.5f) * band - 0.5f * kGroundTileSize, 0, 0)),
                    i % 2 == 0 ? grass : shade(grass, 0.94f));
        return kit.build("GrassTile");
    });
    auto material = vertexColorMaterial("Grass");
    material->queue = 1;  // the ground, drawn after what stands on it
    addMeshNode(root, "Tile", tile, material);
}

void buildLawnModel(SceneObject& root) {
    // The tiles' stripes as a pattern: one light and one dark band every two units of x, light
    // where floor(x) is even, as on a tile laid at a multiple of its size.
    const Color32 grass = grassColor(0);
    static_assert(int(kLawnSize) % 4 == 0, "the lawn's left edge must fall on a light band");
    // Cells small enough that per-vertex light and fog look as they do on the tiles.
    constexpr int kCells = int(kLawnSize / 20.0f);
    auto lawn = sharedMesh("scenery/lawn", [] { return engine::makePlane(Vec2(kLawnSize), kCells, kCells); });
    auto material = patternMaterial("Lawn", engine::TextureKind::Stripes, grass, shade(grass, 0.94f), kLawnSize / 2.0f);
    material->queue = 2;  // after the tiles, which hide most of it
    SceneObject& node = addMeshNode(root, "Lawn", lawn, material);
    node.getComponent<engine::MeshRenderer>()->castShadows = false;
}

void buildWaterTileModel(SceneObject& root, int variant) {
    const int v = variantOf(variant);
    const Color32 water = vary(rgb(64, 170, 238), v, 1, 0.04f);
    // The key has no variant because the plane is the same for all; the varied colour lives in the
    // material. Making the plane depend on the variant would require adding it to the key.
    auto tile = sharedMesh("scenery/tile", [] { return engine::makePlane(Vec2(kGroundTileSize), 4, 4); });
    auto material = patternMaterial("Water", engine::TextureKind::Stripes, water, shade(water, 1.06f), 12.0f);
    material->emission = Color32{10, 26, 40, 255};
    material->queue = 1;
    SceneObject& node = addMeshNode(root, "Tile", tile, material);
    node.getComponent<engine::MeshRenderer>()->castShadows = false;
}

// Passes the variant on unwrapped, as each builder wraps it itself. A new kind needs a case here
// and an entry in kSceneryKinds.
void buildSceneryModel(SceneryKind kind, SceneObject& root, int variant) {
    switch (kind) {
    case SceneryKind::PineTree: return buildPineTreeModel(root, variant);
    case SceneryKind::RoundTree: return buildRoundTreeModel(root, variant);
    case SceneryKind::Rock: return buildRockModel(root, variant);
    case SceneryKind::Bush: return buildBushModel(root, variant);
    case SceneryKind::Cloud: return buildCloudModel(root, variant);
    case SceneryKind::GrassTile: return buildGrassTileModel(root, variant);
    case SceneryKind::WaterTile: return buildWaterTileModel(root, variant);
    }
}

} // namespace content::models
