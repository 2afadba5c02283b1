/*
 * Builds the finish out of scene nodes and supplies the controller that animates them.
 * buildGoalModel takes its meshes from the cache behind sharedMesh, gives them new materials and
 * hangs them under the root by name. The clips in goalController look up "Arch" and "Banner" by
 * those names and skip a node they can't find, so a rename on one side only would stop the motion
 * silently. Sizes are repeated as plain numbers, so the stand's boxes and the row nodes must be
 * changed together.
 */
#include "content/models/goal.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/models/mesh_kit.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/scene/scene_object.h"

namespace content::models {

using engine::Color32;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kArchRadius = 1.7f;
constexpr float kArchTube = 0.3f;
constexpr float kBannerY = 1.72f;
constexpr float kBannerZ = 0.34f;

const Color32 kArchRed = rgb(255, 70, 96);
const Color32 kWhite = rgb(252, 252, 252);
const Color32 kChequerDark = rgb(30, 32, 42);
const Color32 kStandTop = rgb(236, 240, 248);
const Color32 kStandLow = rgb(56, 116, 220);
const Color32 kStandHigh = rgb(40, 92, 196);
const Color32 kBaseBlue = rgb(36, 60, 130);

// Entries 0 to 3 name the nodes made at the end of buildGoalModel by index, so the order here
// decides which tier gets which name.
constexpr std::string_view kRowNames[] = {"SpectatorRowL1", "SpectatorRowL2", "SpectatorRowR1", "SpectatorRowR2"};

// Filled by calls to rgb at program start, so initialisers in other files must not read them.
const Color32 kConfetti[] = {
    rgb(255, 80, 150), rgb(255, 214, 40), rgb(40, 200, 255), rgb(80, 220, 100),
    rgb(255, 140, 40), rgb(170, 90, 255), rgb(255, 255, 255),
};

// Stretches the texture coordinates across u so a chequer of `scale` 1 keeps square cells on a
// face `aspect` times wider than tall.
Mesh withWideUVs(Mesh mesh, float aspect) {
    // Works on a copy of the coordinates, as the mesh hands them out read-only. A u of 1 becomes
    // 4.5 on the banner, whose face is 2.3 / 0.52, about 4.4 times wider than tall.
    std::vector<Vec2> uvs = mesh.uvs();
    for (Vec2& uv : uvs) uv.x *= aspect;
    mesh.setUVs(std::move(uvs));
    return mesh;
}

Mesh archMesh() {
    // Four rings to a band, so every band border is a ring of the tube.
    constexpr int kBands = 11;
    std::vector<Vec3> points;
    // 44 steps of about 4.45 degrees give 45 rings, from -8 to 188 degrees.
    const int samples = kBands * 4;
    for (int i = 0; i <= samples; ++i) {
        // A little past both ends, so the tube's open ends sink into the bases.
        float a = glm::radians(-8.0f + 196.0f * float(i) / float(samples));
        points.emplace_back(kArchRadius * std::cos(a), kArchRadius * std::sin(a), 0.0f);
    }
    Mesh tube = paintTriangles(makeTube(points, kArchTube, 12, false), [&](Vec3 c, Vec3) {
        float a = std::atan2(c.y, c.x);
        // atan2 gives at most 180 degrees, so a triangle at 185 comes out as -175 and needs a full
        // turn added. The limit of -9 lies just below the near foot's start at -8, which must not
        // be wrapped.
        if (a < glm::radians(-9.0f)) a += glm::two_pi<float>();  // past the far foot
        // A band spans about 17.8 degrees. The crown at 90 gives 98 / 17.8 = 5.5, so band 5,
        // white; both feet, bands 0 and 10, are red because the number of bands is odd.
        int band = int(std::floor((a + glm::radians(8.0f)) / glm::radians(196.0f / float(kBands))));
        return band % 2 == 0 ? kArchRed : kWhite;
    });
    MeshKit kit;
    kit.add(tube, place(Vec3(0.0f)), kWhite);
    for (float side : {-1.0f, 1.0f}) {
        // Only the bases are faceted, before they join the kit; a flat build of the whole kit
        // would facet the round tube too.
        kit.add(engine::flatShaded(engine::makeBox(Vec3(0.8f, 0.22f, 0.8f))), place(Vec3(side * kArchRadius, 0.11f, 0)),
                kBaseBlue);
    }
    return kit.build("Arch");
}

Mesh standMesh() {
    MeshKit kit;
    // The low tier covers x from -0.5 to 0.5 with its top at 0.3, the high one 0.5 to 1.5 with its
    // top at 0.75. The colours given here are replaced by the painting below.
    kit.add(engine::makeBox(Vec3(1.0f, 0.3f, 13.4f)), place(Vec3(0, 0.15f, 0)), kStandLow);
    kit.add(engine::makeBox(Vec3(1.0f, 0.75f, 13.4f)), place(Vec3(1.0f, 0.375f, 0)), kStandHigh);
    Mesh boxes = kit.build("Stand", true);
    // Light tops to stand on, coloured fronts.
    return paintTriangles(boxes, [](Vec3 c, Vec3 n) {
        if (n.y > 0.5f) return kStandTop;
        // The riser between the tiers lies exactly at x = 0.5 and so takes the high tier's colour.
        return c.x < 0.5f ? kStandLow : kStandHigh;
    });
}

} // namespace

void buildGoalModel(SceneObject& root) {
    addMeshNode(root, "Arch", sharedMesh("goal/arch", archMesh), vertexColorMaterial("GoalArch"));

    SceneObject& banner = addMeshNode(root, "Banner", sharedMesh("goal/banner", [] {
                                          return withWideUVs(engine::makeBox(Vec3(2.3f, 0.52f, 0.05f)), 4.5f);
                                      }),
                                      patternMaterial("GoalBanner", engine::TextureKind::Checker, kWhite, kChequerDark, 1.0f),
                                      Vec3(0, kBannerY, kBannerZ));
    // A child of the banner, so it swings along. It stands out 0.06 on each side, and its front
    // stays behind the chequered face.
    addMeshNode(banner, "Frame", sharedMesh("goal/banner-frame", [] {
                    MeshKit kit;
                    kit.add(engine::makeBox(Vec3(2.42f, 0.64f, 0.04f)), place(Vec3(0, 0, -0.03f)), kArchRed);
                    return kit.build("BannerFrame", true);
                }),
                vertexColorMaterial("GoalBannerFrame"));

    // Lifted by 0.02 so that it doesn't flicker against the road surface.
    addMeshNode(root, "FinishLine", sharedMesh("goal/finish-line", [] {
                    return withWideUVs(engine::makePlane(Vec2(2.2f, 0.5f)), 4.4f);
                }),
                patternMaterial("GoalFinishLine", engine::TextureKind::Checker, kWhite, kChequerDark, 1.0f),
                Vec3(0, 0.02f, 0));

    auto stand = sharedMesh("goal/stand", standMesh);
    addMeshNode(root, "StandR", stand, vertexColorMaterial("GoalStand"), Vec3(2.9f, 0, 0));
    // The left stand is the right one turned round, its high tier outside too.
    addMeshNode(root, "StandL", stand, vertexColorMaterial("GoalStand"), Vec3(-2.9f, 0, 0), Vec3(0, 180, 0));

    // The rows stand on the tier tops: x is the stand's 2.9, or 2.9 + 1 for the high tier, and y
    // is 0.3 or 0.75.
    addNode(root, std::string(kRowNames[0]), Vec3(-2.9f, 0.3f, 0), Vec3(0, 90, 0));
    addNode(root, std::string(kRowNames[1]), Vec3(-3.9f, 0.75f, 0), Vec3(0, 90, 0));
    addNode(root, std::string(kRowNames[2]), Vec3(2.9f, 0.3f, 0), Vec3(0, -90, 0));
    addNode(root, std::string(kRowNames[3]), Vec3(3.9f, 0.75f, 0), Vec3(0, -90, 0));

    addNode(root, "ConfettiBlast", Vec3(0, kArchRadius + kArchTube + 0.1f, 0), Vec3(-90, 0, 0));
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& spray = addNode(root, side < 0 ? "ConfettiSprayL" : "ConfettiSprayR",
                                     Vec3(side * kArchRadius, 0.3f, 0.45f));
        // The sprays lean inwards, towards the middle of the arch. As they point steeply upwards,
        // z serves as the up hint; y would be close to the direction itself.
        spray.transform().setLocalRotation(engine::lookRotation(glm::normalize(Vec3(-side * 0.3f, 1.0f, 0.45f)),
                                                                Vec3(0, 0, 1)));
    }
}

std::span<const std::string_view> goalSpectatorRowNames() { return kRowNames; }

std::span<const Color32> confettiColors() { return kConfetti; }

std::shared_ptr<const engine::AnimatorController> goalController() {
    // Built on the first call and shared by all goals afterwards.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Goal");
        c->addTrigger(std::string(kGoalStartTrigger));
        auto& layer = c->addLayer("Base");
        layer.addState(std::string(kGoalIdleState),
                       engine::AnimationClip{"Idle", 3.0f, true, [](float, float n, SceneObject& root) {
                                                 // Both clips write the arch's scale and the banner's
                                                 // turn, so neither leaves a value of the other
                                                 // behind.
                                                 if (auto* arch = root.transform().find("Arch"))
                                                     arch->setLocalScale(Vec3(1.0f));
                                                 if (auto* banner = root.transform().find("Banner"))
                                                     banner->setLocalEulerAngles(
                                                         Vec3(2.0f * std::sin(glm::two_pi<float>() * n), 0, 0));
                                             }});
        layer.addState(std::string(kGoalCelebrateState),
                       engine::AnimationClip{"Celebrate", 0.8f, true, [](float, float n, SceneObject& root) {
                                                 float s = std::sin(glm::two_pi<float>() * n);
                                                 // The height uses the absolute sine and so stretches
                                                 // twice a loop, while the width swings once: at n =
                                                 // 0.25 the scale is 1.04 by 1.07, at n = 0.75 it is
                                                 // 0.96 by 1.07.
                                                 if (auto* arch = root.transform().find("Arch"))
                                                     arch->setLocalScale(Vec3(1.0f + 0.04f * s, 1.0f + 0.07f * std::abs(s), 1.0f));
                                                 if (auto* banner = root.transform().find("Banner"))
                                                     banner->setLocalEulerAngles(
                                                         Vec3(8.0f * s, 0, 3.0f * std::sin(2.0f * glm::two_pi<float>() * n)));
                                             }});
        layer.addAnyStateTransition(std::string(kGoalCelebrateState))
            .whenTrigger(std::string(kGoalStartTrigger))
            .withDuration(0.1f);
        return c;
    }();
    return controller;
}

} // namespace content::models
