/*
 * Turns a FigureStyle into a hierarchy of jointed, vertex-coloured parts and poses it afterwards.
 * buildFigure takes its measures from dimsOf, fetches each part's mesh under a key made from the
 * style, and records every joint's node and rest transform in a FigureRig on the root.
 * FigureRig::apply then lays a pose over those rest transforms. figureHeight works from the same
 * measures, so a change in dimsOf reaches both the built figure and its reported height.
 */
#include "content/models/figures.h"

#include <cstring>

#include <fmt/format.h>

#include "content/models/mesh_kit.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace content::models {

using engine::Color32;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Indexed by the numeric value of Joint, so the order must follow the enum. An entry left out
// would still compile and give an empty name. buildFigure spells the same names out as literals,
// so a rename has to be made there and in kPaths too.
constexpr std::array<std::string_view, kJointCount> kNames = {
    "Hips", "Torso", "Head", "ArmL", "ForearmL", "ArmR", "ForearmR", "LegL", "ShinL", "LegR", "ShinR",
};
// Paths are relative to the figure's root and mirror the parents chosen in buildFigure: the legs
// hang from the hips, the arms and head from the torso.
constexpr std::array<std::string_view, kJointCount> kPaths = {
    "Hips",
    "Hips/Torso",
    "Hips/Torso/Head",
    "Hips/Torso/ArmL",
    "Hips/Torso/ArmL/ForearmL",
    "Hips/Torso/ArmR",
    "Hips/Torso/ArmR/ForearmR",
    "Hips/LegL",
    "Hips/LegL/ShinL",
    "Hips/LegR",
    "Hips/LegR/ShinR",
};

// Measures of a figure before its overall scale.
struct Dims {
    // hipY is measured from the ground up; legX is each hip joint's distance from the middle.
    float thigh, shin, foot, hipY, legX, legRadius;
    // torsoY counts from the hip joint, the torso's height from the torso's own origin.
    float pelvisHalfWidth, torsoY, torsoHeight, torsoHalfWidth, torsoHalfDepth;
    // The shoulder's position is relative to the torso's origin, as the arms are its children.
    float shoulderX, shoulderY, armRadius, upperArm, forearm, handRadius;
    float neck, headRadius;
};

// The legs' lengths follow legLength but the foot does not: legLength 1 puts the hips at 0.28 +
// 0.26 + 0.07 = 0.61, legLength 0.9 at 0.556. The leg constants in figure_clips.cpp repeat the
// proportions for 0.61, so change both together or the feet will float or sink.
Dims dimsOf(const FigureStyle& s) {
    Dims d{};
    d.thigh = 0.28f * s.legLength;
    d.shin = 0.26f * s.legLength;
    d.foot = 0.07f;
    d.hipY = d.thigh + d.shin + d.foot;
    d.legX = 0.075f * s.build;
    // Only a fifth of the radius follows the build: a build of 1.35 widens the torso by 35 percent
    // but thickens the legs by 7. The arms below follow it by 15 percent of their radius.
    d.legRadius = 0.058f * (0.8f + 0.2f * s.build);
    d.pelvisHalfWidth = 0.14f * s.build;
    d.torsoY = 0.04f;
    d.torsoHeight = 0.46f;
    d.torsoHalfWidth = 0.15f * s.build;
    d.torsoHalfDepth = 0.1f + 0.05f * s.belly;
    d.shoulderX = d.torsoHalfWidth + 0.04f;
    d.shoulderY = d.torsoHeight - 0.07f;
    d.armRadius = 0.044f * (0.85f + 0.15f * s.build);
    d.upperArm = 0.23f;
    d.forearm = 0.2f;
    d.handRadius = 0.052f;
    d.neck = 0.04f;
    d.headRadius = 0.165f;
    return d;
}

// Two padded hex digits per channel keep the key at a fixed width: {40, 34, 46, 255} becomes
// "28222eff".
std::string colorKey(Color32 c) { return fmt::format("{:02x}{:02x}{:02x}{:02x}", c.r, c.g, c.b, c.a); }

// Everything a part's mesh depends on, so figures of equal styles share meshes.
std::string styleKey(const FigureStyle& s) {
    // The scale is left out because it is applied to the Hips node and not to the meshes, so
    // figures that differ only in scale share them. A new style field that changes a mesh must be
    // added here, or the first figure built would lend its mesh to differing ones. The name comes
    // last, where a separator inside it cannot shift another field.
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", s.build, s.belly, s.legLength, s.shorts,
                       s.longSleeves, colorKey(s.skin), colorKey(s.shirt), colorKey(s.pants), colorKey(s.shoes),
                       colorKey(s.hair), colorKey(s.hat), colorKey(s.accent), int(s.headwear), s.name);
}

// A limb hanging down from its joint: a capsule from y = 0 to y = -length. Limbs are two or three
// pixels thick where the game's camera sees them: six sides and one ring per cap already round
// them off, and each triangle more is vertex and setup work for software GL in every figure.
Mesh limb(float radius, float length) {
    // The extra two radii let the round ends reach past both joints, so neighbouring limbs overlap
    // and no gap opens when a joint bends. The shift then brings the upper joint to the origin,
    // about which the node turns.
    Mesh m = engine::makeCapsule(radius, length + 2.0f * radius, 6, 1);
    translateMesh(m, Vec3(0, -length * 0.5f, 0));
    return m;
}

Mesh pelvisMesh(const FigureStyle& s, const Dims& d) {
    MeshKit kit;
    // 22.5 degrees is half the 45 degree step between eight sides. The torso has the same side
    // count and turn, so change these in both places.
    kit.add(engine::makeCylinder(1.0f, 1.0f, 8),
            place(Vec3(0, 0.0f, 0), Vec3(0, 22.5f, 0), Vec3(d.pelvisHalfWidth, 0.15f, d.torsoHalfDepth * 0.95f)),
            s.pants);
    return kit.build("Pelvis", true);
}

Mesh torsoMesh(const FigureStyle& s, const Dims& d) {
    const float w = 1.0f;
    // The profile's radii are in torso half-widths, while its heights are real lengths, since the
    // placement below scales y by 1. The belly swells the middle rings only: belly 1 makes the
    // radius at y = 0.25 1.12 half-widths and leaves the waist at 0.88.
    const float b = 0.12f * s.belly;
    // The stripe's borders (y 0.25 and 0.31) are rings of the profile, so it comes out straight.
    std::vector<Vec2> profile = {
        {0.0f, 0.0f},           {0.88f * w, 0.0f},          {0.98f * w + b, 0.12f},
        {1.0f * w + b, 0.25f},  {1.01f * w + 0.5f * b, 0.31f}, {1.02f * w, 0.36f},
        {0.86f * w, 0.43f},     {0.4f * w, d.torsoHeight},  {0.0f, d.torsoHeight},
    };
    Mesh body = makeLathe(profile, 8);
    const bool stripe = !(s.accent == s.shirt);
    body = paintTriangles(body, [&](Vec3 c, Vec3) {
        // A triangle between the two rings has two corners on one and the third on the other,
        // which puts its centre at y 0.27 or 0.29. These bounds and the rings of the profile must
        // move together.
        return stripe && c.y > 0.25f && c.y < 0.31f ? s.accent : s.shirt;
    });
    MeshKit kit;
    // The body already carries its shirt and stripe colours, hence white here.
    kit.add(body, place(Vec3(0.0f), Vec3(0, 22.5f, 0), Vec3(d.torsoHalfWidth, 1.0f, d.torsoHalfDepth)),
            Color32{255, 255, 255, 255});
    // The neck is 0.08 long around y 0.48, so it reaches 0.02 into the torso and 0.02 past the
    // head's joint. That overlap hides the seam when the head tilts.
    kit.add(engine::makeCylinder(0.055f, d.neck + 0.04f, 6), place(Vec3(0, d.torsoHeight + d.neck * 0.5f, 0)), s.skin);
    return kit.build("Torso", true);
}

Mesh headMesh(const FigureStyle& s, const Dims& d) {
    const float r = d.headRadius;
    // The node's origin is the base of the head, where it pivots. With the skull stretched to 1.05
    // r, it spans from -0.1 r to 2 r, so the chin dips over the neck; figureHeight counts on the
    // same 2 r.
    const Vec3 c(0, r * 0.95f, 0);
    MeshKit kit;
    kit.add(engine::makeIcosphere(r, 1), place(c, Vec3(0.0f), Vec3(1.0f, 1.05f, 1.0f)), s.skin);
    const Color32 eye = Color32{40, 34, 46, 255};
    for (float side : {-1.0f, 1.0f}) {
        // A unit direction times the radius lands on the skull's surface. The turn of 20 degrees
        // lays the flat eye along it, since atan(0.36 / 0.93) is about 21; the cheeks' 35 degrees
        // follow from 0.58 and 0.78 in the same way.
        Vec3 at = c + glm::normalize(Vec3(side * 0.36f, 0.1f, 0.93f)) * (r * 1.0f);
        kit.add(engine::makeEllipsoid(Vec3(0.021f, 0.032f, 0.014f), 6, 4), place(at, Vec3(0, side * 20.0f, 0)), eye);
        Vec3 cheek = c + glm::normalize(Vec3(side * 0.58f, -0.22f, 0.78f)) * (r * 0.98f);
        kit.add(engine::makeEllipsoid(Vec3(0.028f, 0.018f, 0.01f), 6, 3), place(cheek, Vec3(0, side * 35.0f, 0)),
                Color32{250, 130, 130, 255});
    }
    // Hair over the top and the back, clear of the eyes.
    if (s.headwear != Headwear::Helmet) {
        // Left out under a helmet because both tops would lie 1.12 r above the centre (0.5 + 0.62
        // here, 0.3 + 0.82 for the dome) and the hair would show through.
        kit.add(engine::makeIcosphere(1.0f, 1), place(c + Vec3(0, 0.5f * r, -0.12f * r), Vec3(0.0f),
                                                       Vec3(1.08f * r, 0.62f * r, 1.1f * r)),
                s.hair);
    }
    // Sizes and offsets are multiples of r, so headwear follows the head. A new kind that rises
    // above the skull also needs its height in headwearHeight.
    switch (s.headwear) {
    case Headwear::None: break;
    case Headwear::Cap:
        kit.add(engine::makeIcosphere(1.0f, 1), place(c + Vec3(0, 0.42f * r, 0), Vec3(0.0f), Vec3(1.1f * r, 0.6f * r, 1.1f * r)),
                s.hat);
        // The visor is a flattened disc pushed forward: it reaches 1.5 r in front, while its back
        // edge at 0.2 r stays buried in the head.
        kit.add(engine::makeCylinder(1.0f, 1.0f, 10),
                place(c + Vec3(0, 0.5f * r, 0.85f * r), Vec3(-8, 0, 0), Vec3(0.8f * r, 0.07f * r, 0.65f * r)), s.hat);
        kit.add(engine::makeIcosphere(0.14f * r, 0), place(c + Vec3(0, 1.02f * r, 0)), s.accent);
        break;
    case Headwear::TopHat:
        kit.add(engine::makeCylinder(1.15f * r, 0.07f * r, 10), place(c + Vec3(0, 0.8f * r, 0)), s.hat);
        kit.add(engine::makeCylinder(0.74f * r, 1.1f * r, 10), place(c + Vec3(0, 1.35f * r, 0)), s.hat);
        // Slightly wider than the crown's 0.74 r, so the band lies outside it instead of sharing
        // its surface.
        kit.add(engine::makeCylinder(0.76f * r, 0.22f * r, 10), place(c + Vec3(0, 0.97f * r, 0)), s.accent);
        break;
    case Headwear::Beanie:
        kit.add(engine::makeIcosphere(1.0f, 1), place(c + Vec3(0, 0.38f * r, -0.02f * r), Vec3(0.0f),
                                                       Vec3(1.1f * r, 0.74f * r, 1.1f * r)),
                s.hat);
        kit.add(engine::makeTorus(1.02f * r, 0.12f * r, 12, 5), place(c + Vec3(0, 0.38f * r, -0.02f * r)), s.accent);
        kit.add(engine::makeIcosphere(0.3f * r, 1), place(c + Vec3(0, 1.14f * r, 0)), s.accent);
        break;
    case Headwear::Headband:
        kit.add(engine::makeTorus(1.0f * r, 0.1f * r, 14, 5), place(c + Vec3(0, 0.34f * r, 0), Vec3(8, 0, 0)), s.hat);
        break;
    case Headwear::HairBun:
        kit.add(engine::makeIcosphere(0.42f * r, 1), place(c + Vec3(0, 0.98f * r, -0.35f * r)), s.hair);
        kit.add(engine::makeTorus(0.3f * r, 0.08f * r, 10, 4), place(c + Vec3(0, 0.7f * r, -0.3f * r), Vec3(-30, 0, 0)),
                s.hat);
        break;
    case Headwear::Helmet:
        // A hard hat: a dome, a brim all round and a ridge from front to back.
        kit.add(engine::makeIcosphere(1.0f, 1), place(c + Vec3(0, 0.3f * r, -0.02f * r), Vec3(0.0f),
                                                       Vec3(1.1f * r, 0.82f * r, 1.12f * r)),
                s.hat);
        // Longer than wide and set 0.08 r forward, so the brim stands out 1.42 r in front but 1.26
        // r behind.
        kit.add(engine::makeCylinder(1.0f, 1.0f, 12),
                place(c + Vec3(0, 0.32f * r, 0.08f * r), Vec3(0.0f), Vec3(1.28f * r, 0.07f * r, 1.34f * r)), s.hat);
        kit.add(engine::makeBox(Vec3(0.22f * r, 0.16f * r, 1.6f * r)), place(c + Vec3(0, 1.08f * r, -0.02f * r)),
                s.accent);
        break;
    }
    return kit.build("Head", true);
}

Mesh upperArmMesh(const FigureStyle& s, const Dims& d) {
    MeshKit kit;
    kit.add(limb(d.armRadius, d.upperArm), place(Vec3(0.0f)), s.shirt);
    return kit.build("UpperArm", true);
}

Mesh forearmMesh(const FigureStyle& s, const Dims& d) {
    MeshKit kit;
    kit.add(limb(d.armRadius * 0.92f, d.forearm), place(Vec3(0.0f)), s.longSleeves ? s.shirt : s.skin);
    // A hand is a few pixels across: an icosahedron is round enough.
    kit.add(engine::makeIcosphere(d.handRadius, 0), place(Vec3(0, -d.forearm - d.handRadius * 0.5f, 0)), s.skin);
    return kit.build("Forearm", true);
}

Mesh thighMesh(const FigureStyle& s, const Dims& d) {
    MeshKit kit;
    kit.add(limb(d.legRadius, d.thigh), place(Vec3(0.0f)), s.pants);
    return kit.build("Thigh", true);
}

Mesh shinMesh(const FigureStyle& s, const Dims& d) {
    MeshKit kit;
    kit.add(limb(d.legRadius * 0.9f, d.shin), place(Vec3(0.0f)), s.shorts ? s.skin : s.pants);
    // The sole ends at shin + foot below the knee, which is exactly the ground when the leg hangs
    // straight from hipY. Set 0.035 forward, the 0.2 long shoe reaches 0.135 to the toe and 0.065
    // to the heel; legReach in figure_clips.cpp relies on these two lengths.
    kit.add(engine::makeBox(Vec3(0.11f, d.foot, 0.2f)), place(Vec3(0, -d.shin - d.foot * 0.5f, 0.035f)), s.shoes);
    return kit.build("Shin", true);
}

// Extra height above the bare skull, whose top is 1.05 r over the head's centre. The bun, for
// example, ends at 0.98 r + 0.42 r = 1.4 r, which leaves 0.35 r. Kinds that do not raise the
// outline give 0.
float headwearHeight(Headwear h, float r) {
    switch (h) {
    case Headwear::Cap: return 0.12f * r;
    case Headwear::TopHat: return 0.95f * r;
    case Headwear::Beanie: return 0.35f * r;
    case Headwear::HairBun: return 0.35f * r;
    case Headwear::Helmet: return 0.18f * r;
    case Headwear::None:
    case Headwear::Headband: break;
    }
    return 0.0f;
}

// Fields that a preset does not set afterwards keep the defaults of FigureStyle.
FigureStyle makeStyle(std::string name) {
    FigureStyle s;
    s.name = std::move(name);
    return s;
}

// spectatorStyle uses the numeric value of SpectatorKind as the index, so the order of the
// returned array matters.
const std::array<FigureStyle, 4>& spectatorStyles() {
    static const std::array<FigureStyle, 4> styles = [] {
        FigureStyle fan = makeStyle("Fan");
        fan.shirt = rgb(40, 122, 236);
        fan.accent = rgb(255, 255, 255);
        fan.pants = rgb(44, 52, 86);
        fan.hat = rgb(234, 52, 62);
        fan.headwear = Headwear::Cap;

        FigureStyle big = makeStyle("BigFan");
        big.build = 1.3f;
        big.belly = 1.0f;
        big.legLength = 0.9f;
        big.shorts = true;
        big.skin = rgb(204, 142, 102);
        big.shirt = rgb(255, 138, 28);
        big.accent = rgb(255, 226, 70);
        big.pants = rgb(70, 92, 160);
        big.shoes = rgb(60, 60, 70);
        big.hair = rgb(36, 28, 26);
        big.hat = rgb(56, 184, 96);
        big.headwear = Headwear::Beanie;

        FigureStyle tall = makeStyle("TallFan");
        tall.scale = 1.04f;
        tall.build = 0.86f;
        tall.legLength = 1.15f;
        tall.longSleeves = true;
        tall.skin = rgb(255, 216, 184);
        tall.shirt = rgb(46, 190, 112);
        tall.pants = rgb(232, 222, 200);
        tall.shoes = rgb(120, 70, 40);
        tall.hair = rgb(236, 194, 96);
        tall.hat = rgb(44, 44, 64);
        tall.headwear = Headwear::TopHat;
        tall.accent = rgb(255, 208, 40);

        FigureStyle kid = makeStyle("KidFan");
        kid.scale = 0.72f;
        kid.build = 0.95f;
        kid.shorts = true;
        kid.skin = rgb(250, 206, 166);
        kid.shirt = rgb(255, 98, 168);
        kid.accent = rgb(255, 255, 255);
        kid.pants = rgb(76, 178, 240);
        kid.hair = rgb(124, 62, 30);
        kid.hat = rgb(255, 224, 64);
        kid.headwear = Headwear::HairBun;
        return std::array<FigureStyle, 4>{fan, big, tall, kid};
    }();
    return styles;
}

// Ordered by the numeric value of CharacterKind, which characterStyle uses as the index.
const std::array<FigureStyle, 2>& characterStyles() {
    static const std::array<FigureStyle, 2> styles = [] {
        FigureStyle runner = makeStyle("Runner");
        runner.build = 0.95f;
        runner.shirt = rgb(236, 38, 48);
        runner.accent = rgb(255, 255, 255);
        runner.pants = rgb(34, 34, 52);
        runner.shoes = rgb(255, 214, 0);
        runner.hair = rgb(52, 34, 24);
        runner.hat = rgb(255, 255, 255);
        runner.headwear = Headwear::Headband;

        FigureStyle bruiser = makeStyle("Bruiser");
        bruiser.build = 1.35f;
        bruiser.belly = 0.35f;
        bruiser.skin = rgb(214, 160, 120);
        bruiser.shirt = rgb(214, 28, 40);
        bruiser.accent = rgb(255, 236, 120);
        bruiser.pants = rgb(36, 44, 74);
        bruiser.shoes = rgb(40, 40, 48);
        // No hair colour is set for this one, as headMesh adds no hair under a helmet.
        bruiser.hat = rgb(255, 204, 0);
        bruiser.headwear = Headwear::Helmet;
        return std::array<FigureStyle, 2>{runner, bruiser};
    }();
    return styles;
}

} // namespace

// The index is not checked, so the joint must be below kJointCount; the same holds for jointPath.
std::string_view jointName(Joint joint) { return kNames[static_cast<std::size_t>(joint)]; }
std::string_view jointPath(Joint joint) { return kPaths[static_cast<std::size_t>(joint)]; }

void FigureRig::apply(const FigurePose& pose) const {
    // To the bit: +0 and -0 turn into rotations that differ in the sign of a zero.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (std::size_t i = 0; i < kJointCount; ++i) {
        const JointNode& j = joints[i];
        if (!j.node) continue;
        Applied& last = applied_[i];
        // A joint is skipped only if the pose asks for the same turn as last time and the node
        // still holds the rotation written then. The second test notices when something else has
        // turned the node in between, and the pose is then written again.
        if (!last.set || !same(last.turn, pose.turn[i]) || !same(last.rotation, j.node->localRotation())) {
            // The turn is applied within the joint's rest frame, so a zero turn gives the rest
            // rotation back and the arms keep their slight spread.
            j.node->setLocalRotation(j.restRotation * engine::quatFromEuler(pose.turn[i]));
            // The rotation is read back from the node, not taken from the product, so the bitwise
            // test holds next time even if the setter alters a bit.
            last = {true, pose.turn[i], j.node->localRotation()};
        }
        if (i == static_cast<std::size_t>(Joint::Hips)) {
            // The offset is in hip heights, which lets one pose suit every size: 0.07 lifts hips
            // resting at 0.61 by about 0.043. The rest height already includes the style's scale.
            j.node->setLocalPosition(j.restPosition + pose.hipsOffset * j.restPosition.y);
        }
    }
}

// A rig on the object itself wins over one further down. Callers must be ready for null, as
// makeFigureClip is.
FigureRig* FigureRig::find(const SceneObject& root) {
    if (auto* rig = root.getComponent<FigureRig>()) return rig;
    return root.getComponentInChildren<FigureRig>(true);
}

// Height of the resting figure from sole to top. With legLength 1, scale 1 and no headwear it is
// 0.61 + 0.04 + 0.46 + 0.04 + 0.33 = 1.48.
float figureHeight(const FigureStyle& style) {
    Dims d = dimsOf(style);
    float head = d.headRadius * (0.95f + 1.05f) + headwearHeight(style.headwear, d.headRadius);
    return style.scale * (d.hipY + d.torsoY + d.torsoHeight + d.neck + head);
}

// Adds a rig and child nodes without removing earlier ones, so the root should not hold a figure
// yet. Parents are created before their children, each placed relative to its parent's joint.
void buildFigure(SceneObject& root, const FigureStyle& style) {
    const Dims d = dimsOf(style);
    const std::string key = "figure/" + styleKey(style) + "/";
    // Taking a plain function keeps a part from depending on anything but the style and the
    // measures derived from it, which the key covers. Left and right limbs ask for the same key
    // and so share a mesh.
    auto part = [&](const char* name, Mesh (*make)(const FigureStyle&, const Dims&)) {
        return sharedMesh(key + name, [&] { return make(style, d); });
    };
    auto material = vertexColorMaterial(style.name);

    FigureRig& rig = root.addComponent<FigureRig>();
    // Records the node's present transform as its rest pose, so it must run after the node has
    // been placed and turned.
    auto joint = [&](Joint j, SceneObject& node) {
        rig.joints[static_cast<std::size_t>(j)] = {&node.transform(), node.transform().localPosition(),
                                                   node.transform().localRotation()};
    };

    // The height is multiplied by the scale here because a node's own scale does not affect its
    // own position. The parts below inherit the scale: for the tall fan, 0.691 becomes about
    // 0.719.
    SceneObject& hips = addMeshNode(root, "Hips", part("pelvis", pelvisMesh), material, Vec3(0, d.hipY * style.scale, 0));
    hips.transform().setLocalScale(Vec3(style.scale));
    joint(Joint::Hips, hips);
    SceneObject& torso = addMeshNode(hips, "Torso", part("torso", torsoMesh), material, Vec3(0, d.torsoY, 0));
    joint(Joint::Torso, torso);
    SceneObject& head =
        addMeshNode(torso, "Head", part("head", headMesh), material, Vec3(0, d.torsoHeight + d.neck, 0));
    joint(Joint::Head, head);

    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0.0f;
        SceneObject& arm = addMeshNode(torso, left ? "ArmL" : "ArmR", part("upperArm", upperArmMesh), material,
                                       Vec3(side * d.shoulderX, d.shoulderY, 0));
        // Arms rest a little away from the body.
        arm.transform().setLocalEulerAngles(Vec3(0, 0, side * 6.0f));
        joint(left ? Joint::ArmL : Joint::ArmR, arm);
        SceneObject& forearm = addMeshNode(arm, left ? "ForearmL" : "ForearmR", part("forearm", forearmMesh), material,
                                           Vec3(0, -d.upperArm, 0));
        joint(left ? Joint::ForearmL : Joint::ForearmR, forearm);

        // Hung from the hips and not the torso, so leaning the torso leaves the legs where they
        // are.
        SceneObject& leg =
            addMeshNode(hips, left ? "LegL" : "LegR", part("thigh", thighMesh), material, Vec3(side * d.legX, 0, 0));
        joint(left ? Joint::LegL : Joint::LegR, leg);
        SceneObject& shin =
            addMeshNode(leg, left ? "ShinL" : "ShinR", part("shin", shinMesh), material, Vec3(0, -d.thigh, 0));
        joint(left ? Joint::ShinL : Joint::ShinR, shin);
    }
}

const FigureStyle& spectatorStyle(SpectatorKind kind) {
    // The remainder wraps a value past the end back into the table: 5 gives entry 1. The returned
    // reference stays valid, as the table is static.
    return spectatorStyles()[static_cast<std::size_t>(kind) % spectatorStyles().size()];
}

void buildSpectatorModel(SceneObject& root, SpectatorKind kind) { buildFigure(root, spectatorStyle(kind)); }

const FigureStyle& characterStyle(CharacterKind kind) {
    return characterStyles()[static_cast<std::size_t>(kind) % characterStyles().size()];
}

void buildCharacterModel(SceneObject& root, CharacterKind kind) { buildFigure(root, characterStyle(kind)); }

} // namespace content::models
