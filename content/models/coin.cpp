/*
 * Builds the coin's mesh from a disc, a rim and a star, and supplies the controller that animates
 * it. The clips look up the node "CoinPivot" by name each time they run, so they move only a root
 * that buildCoinModel has prepared and do nothing to others. They write to the pivot alone, which
 * leaves the transform of the "Coin" node below it free for other motion.
 */
#include "content/models/coin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/models/mesh_kit.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/scene/scene_object.h"

namespace content::models {

using engine::Color32;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color32 kGold = rgb(255, 196, 30);
const Color32 kGoldDark = rgb(232, 146, 10);
const Color32 kGoldLight = rgb(255, 232, 110);

// Ten points, 36 degrees apart, run counterclockwise from the top and alternate between the two
// radii: i = 0 gives (0, outer), i = 1 lies at 126 degrees on the inner radius. The first point is
// not repeated at the end.
std::vector<Vec2> starOutline(float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        float a = glm::half_pi<float>() + glm::pi<float>() * float(i) / 5.0f;
        float r = i % 2 == 0 ? outer : inner;
        points.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return points;
}

// A cylinder's two faces without its side, for a side that lies inside the rim anyway.
engine::Mesh facesOf(const engine::Mesh& cylinder) {
    engine::Mesh faces = cylinder;
    const auto& v = faces.vertices();
    const auto& t = faces.triangles(0);
    // Collected apart from the mesh because t refers to its live index list, which must not change
    // during the loop. The vertices all stay, so the kept indices remain valid.
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // The unnormalised normal is compared with its own length: a cap gives a ratio of 1, a
        // side wall 0. A triangle without area gives 0 > 0 and is dropped.
        if (std::abs(n.y) > 0.5f * glm::length(n)) kept.insert(kept.end(), {t[i], t[i + 1], t[i + 2]});
    }
    faces.setTriangles(std::move(kept), 0);
    return faces;
}

} // namespace

void buildCoinModel(SceneObject& root) {
    SceneObject& pivot = addNode(root, "CoinPivot");
    auto mesh = sharedMesh("coin", [] {
        const float thickness = 0.07f;
        // A coin is a few dozen pixels across: a finer rim only multiplies the triangles each
        // of its pixels is shaded for.
        MeshKit kit;
        kit.add(facesOf(engine::makeCylinder(kCoinRadius * 0.86f, thickness, 14)), place(Vec3(0.0f), Vec3(90, 0, 0)),
                kGold);
        kit.add(engine::makeTorus(kCoinRadius * 0.88f, thickness * 0.62f, 14, 4), place(Vec3(0.0f), Vec3(90, 0, 0)),
                kGoldDark);
        // The outline already lies in the xy plane, so the star needs no turn. Its depth of 0.1
        // against the disc's 0.07 keeps their faces out of one plane, where they would flicker.
        kit.add(makePrism(starOutline(kCoinRadius * 0.55f, kCoinRadius * 0.23f), thickness + 0.03f), place(Vec3(0.0f)),
                kGoldLight);
        return kit.build("Coin", true);
    });
    auto material = vertexColorMaterial("Coin");
    material->emission = Color32{70, 44, 0, 255};  // a warm glow that reads in shade
    addMeshNode(pivot, "Coin", mesh, material);
}

std::shared_ptr<const engine::AnimatorController> coinController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("BonusCoin");
        c->addTrigger(std::string(kCoinCollectedTrigger));
        auto& layer = c->addLayer("Base");
        layer.addState(std::string(kCoinIdleState),
                       engine::AnimationClip{"Idle", 1.6f, true, [](float, float n, SceneObject& root) {
                                                 if (auto* pivot = root.transform().find("CoinPivot")) {
                                                     float bob = 0.06f * std::sin(glm::two_pi<float>() * n);
                                                     pivot->setLocalPosition(Vec3(0, bob, 0));
                                                     // Undoes the shrinking of the "Collected" clip,
                                                     // which would otherwise leave a coin that returns to
                                                     // idle tiny.
                                                     pivot->setLocalScale(Vec3(1.0f));
                                                 }
                                             }});
        layer.addState(std::string(kCoinCollectedState),
                       engine::AnimationClip{"Collected", 0.75f, false, [](float, float n, SceneObject& root) {
                                                 if (auto* pivot = root.transform().find("CoinPivot")) {
                                                     float rise = 1.0f - (1.0f - n) * (1.0f - n);
                                                     // Both branches meet at 1.4 when n = 0.3; after that
                                                     // the scale falls evenly, through 0.7 at n = 0.65 to
                                                     // 0 at the end.
                                                     float s = n < 0.3f ? 1.0f + 0.4f * (n / 0.3f)
                                                                        : 1.4f * (1.0f - (n - 0.3f) / 0.7f);
                                                     pivot->setLocalPosition(Vec3(0, 0.8f * rise, 0));
                                                     // The floor of 0.01 keeps the scale from reaching
                                                     // zero, which would make the transform impossible to
                                                     // invert.
                                                     pivot->setLocalScale(Vec3(std::max(s, 0.01f)));
                                                 }
                                             }});
        layer.addAnyStateTransition(std::string(kCoinCollectedState)).whenTrigger(std::string(kCoinCollectedTrigger));
        return c;
    }();
    return controller;
}

const std::array<Color32, 3>& coinBurstColors() {
    static const std::array<Color32, 3> colors = {kGold, kGoldLight, rgb(255, 255, 230)};
    return colors;
}

} // namespace content::models
