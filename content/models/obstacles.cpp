/*
 * Builds the course's obstacles as child nodes under a root the caller supplies, along with the
 * punching glove's motion. Builders describe their geometry in lambdas handed over with a string
 * key. The mesh behind a key is shared between models while materials are made per call, so a
 * change to a shape must hold for every model using that key. The glove is the one part with
 * behaviour here: its builder, its punch curve and its animator clip agree through the rest
 * constants above the functions and through the node names "Rod" and "Glove".
 */
#include "content/models/obstacles.h"

#include <algorithm>
#include <cmath>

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

const Color32 kConeOrange = rgb(255, 112, 24);
const Color32 kWhite = rgb(250, 250, 250);
const Color32 kDark = rgb(52, 56, 70);
const Color32 kBlockPink = rgb(242, 72, 110);
const Color32 kSteel = rgb(196, 204, 218);
const Color32 kRed = rgb(236, 40, 52);
const Color32 kPostBlue = rgb(64, 110, 220);
const Color32 kYellow = rgb(255, 206, 40);

// Where the glove's rod leaves the post and where the cuff sits at rest.
constexpr float kRodStart = 0.1f;
// The rod at rest is 0.32 - 0.1 = 0.22 long. Both the builder and the punch clip use this pair, so
// the first animated frame matches the built pose.
constexpr float kGloveRest = 0.32f;

// Quadratic ease: fast at first, slowing to a stop at 1. Halfway through the input, 0.5 gives 1 -
// 0.25 = 0.75. Clamping keeps inputs outside 0..1 at the ends of the curve.
float easeOut(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return 1.0f - (1.0f - x) * (1.0f - x);
}

} // namespace

std::string_view obstacleNodeName(ObstacleKind kind) {
    switch (kind) {
    case ObstacleKind::Cone: return "Cone";
    case ObstacleKind::Block: return "Block";
    case ObstacleKind::Spikes: return "Spikes";
    case ObstacleKind::Barrier: return "Barrier";
    }
    // Reached only by a value outside the enum, as each named kind returns inside the switch.
    return "Cone";
}

void buildConeObstacleModel(SceneObject& root) {
    addVertexColorNode(root, "Cone", "obstacle/cone", [] {
        // Band borders are profile points, so the white bands come out straight.
        const float base = 0.07f, top = 0.75f;
        // The radius falls in a straight line from 0.23 at the base to 0.045 at the top; halfway
        // up, at y = 0.41, it is 0.1375. All rings lie on one slope, so extra band rings do not
        // bend the outline.
        auto radius = [&](float y) { return glm::mix(0.23f, 0.045f, (y - base) / (top - base)); };
        std::vector<Vec2> profile;
        // The profile has no point of radius 0 at the bottom, so the cone is open there. It starts
        // at y = 0.07, exactly the top of the wider base plate, which covers the hole. The extra
        // point after this loop closes the top.
        for (float y : {base, 0.26f, 0.34f, 0.46f, 0.54f, 0.70f, top}) profile.emplace_back(radius(y), y);
        profile.emplace_back(0.0f, top);
        Mesh cone = paintTriangles(makeLathe(profile, 14), [](Vec3 c, Vec3) {
            // A triangle between two rings has its centroid a third or two thirds of the way up.
            // Between 0.26 and 0.34 that is about 0.287 or 0.313, well inside the band, so no
            // triangle falls on a border. Moving a band means changing both these limits and the
            // profile heights.
            bool band = (c.y > 0.26f && c.y < 0.34f) || (c.y > 0.46f && c.y < 0.54f);
            return band ? kWhite : kConeOrange;
        });
        MeshKit kit;
        // The tint multiplies the colours already painted on the cone, so a near-white tint keeps
        // the orange and white apart; any strong colour here would stain both.
        kit.add(cone, place(Vec3(0.0f)), kWhite);
        kit.add(engine::makeBox(Vec3(0.56f, base, 0.56f)), place(Vec3(0, base * 0.5f, 0)), shade(kConeOrange, 0.8f));
        return kit.build("Cone", true);
    });
}

void buildBlockObstacleModel(SceneObject& root) {
    addVertexColorNode(root, "Block", "obstacle/block", [] {
        MeshKit kit;
        // The three boxes stack without gaps: the foot fills 0 to 0.06, this body 0.06 to 0.62 and
        // the lid 0.62 to 0.70. Changing one height means moving its neighbours. The lid and foot
        // stick out 0.03 on each side.
        kit.add(engine::makeBox(Vec3(1.2f, 0.56f, 0.6f)), place(Vec3(0, 0.34f, 0)), kBlockPink);
        kit.add(engine::makeBox(Vec3(1.26f, 0.08f, 0.66f)), place(Vec3(0, 0.66f, 0)), kWhite);
        kit.add(engine::makeBox(Vec3(1.26f, 0.06f, 0.66f)), place(Vec3(0, 0.03f, 0)), shade(kBlockPink, 0.62f));
        return kit.build("Block", true);
    });
}

void buildSpikesObstacleModel(SceneObject& root) {
    addVertexColorNode(root, "Spikes", "obstacle/spikes", [] {
        MeshKit kit;
        kit.add(engine::makeBox(Vec3(1.2f, 0.1f, 0.6f)), place(Vec3(0, 0.05f, 0)), kDark);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 2; ++j) {
                float x = -0.45f + 0.3f * float(i) + (j ? 0.15f : 0.0f);
                float z = j ? 0.13f : -0.13f;
                kit.add(engine::makeCone(0.11f, 0.4f, 6), place(Vec3(x, 0.3f, z)), kSteel);
                // The red tip is a wider little cone slipped over the steel one. It spans about
                // 0.423 to 0.513, where the steel is at most 0.021 in radius against the tip's
                // 0.035, so the steel point stays hidden inside.
                kit.add(engine::makeCone(0.035f, 0.09f, 6), place(Vec3(x, 0.468f, z)), kRed);
            }
        }
        return kit.build("Spikes", true);
    });
}

void buildBarrierObstacleModel(SceneObject& root) {
    SceneObject& barrier = addNode(root, "Barrier");
    addMeshNode(barrier, "Posts", sharedMesh("obstacle/barrier-posts", [] {
                    MeshKit kit;
                    for (float side : {-1.0f, 1.0f}) {
                        // Posts are 0.1 deep and the board 0.08, so the posts' faces stand 0.01 in
                        // front of the board on both sides and the surfaces do not flicker against
                        // each other.
                        kit.add(engine::makeBox(Vec3(0.1f, 0.8f, 0.1f)), place(Vec3(side * 0.82f, 0.4f, 0)), kWhite);
                        kit.add(engine::makeBox(Vec3(0.14f, 0.05f, 0.5f)), place(Vec3(side * 0.82f, 0.025f, 0)), kDark);
                    }
                    return kit.build("BarrierPosts", true);
                }),
                vertexColorMaterial("BarrierPosts"));
    // The box's faces run u across their width, some one way and some the other: an odd number
    // of bands (a half-integer scale) meets itself at every edge.
    addMeshNode(barrier, "Board", sharedMesh("obstacle/barrier-board", [] {
                    // A plain box without vertex colours is enough, since the stripes come from
                    // the material. A scale of 4.5 makes nine bands, starting and ending on the
                    // same colour.
                    return engine::makeBox(Vec3(1.8f, 0.3f, 0.08f));
                }),
                patternMaterial("BarrierBoard", engine::TextureKind::Stripes, kRed, kWhite, 4.5f), Vec3(0, 0.58f, 0));
}

// A new kind needs a case here, a name in obstacleNodeName() and an entry in kObstacleKinds. A
// value outside the enum builds nothing.
void buildObstacleModel(ObstacleKind kind, SceneObject& root) {
    switch (kind) {
    case ObstacleKind::Cone: return buildConeObstacleModel(root);
    case ObstacleKind::Block: return buildBlockObstacleModel(root);
    case ObstacleKind::Spikes: return buildSpikesObstacleModel(root);
    case ObstacleKind::Barrier: return buildBarrierObstacleModel(root);
    }
}

void buildBoxGloveModel(SceneObject& root) {
    const float h = kBoxGloveHeight;
    addVertexColorNode(root, "Post", "glove/post", [h] {
        MeshKit kit;
        // With h at 0.5 the post is 0.8 tall, so the glove comes out below its top and the yellow
        // cap sits on it from 0.80 to 0.88. The post reaches 0.2 from its centre, which hides the
        // rod's start at 0.1.
        kit.add(engine::makeBox(Vec3(0.4f, h + 0.3f, 0.4f)), place(Vec3(0, (h + 0.3f) * 0.5f, 0)), kPostBlue);
        kit.add(engine::makeBox(Vec3(0.48f, 0.08f, 0.48f)), place(Vec3(0, h + 0.34f, 0)), kYellow);
        kit.add(engine::makeBox(Vec3(0.5f, 0.06f, 0.5f)), place(Vec3(0, 0.03f, 0)), kDark);
        return kit.build("GlovePost", true);
    });
    SceneObject& rod = addMeshNode(root, "Rod", sharedMesh("glove/rod", [] {
                                       // One unit long along +x from the node, so its x scale is its length.
                                       MeshKit kit;
                                       // The quarter turn about z lays the upright cylinder along
                                       // x, and the 0.5 offset puts its near end on the node.
                                       // Centred on the node instead, the rod would grow backwards
                                       // through the post as it stretched.
                                       kit.add(engine::makeCylinder(0.05f, 1.0f, 8), place(Vec3(0.5f, 0, 0), Vec3(0, 0, 90)),
                                               kSteel);
                                       return kit.build("GloveRod", true);
                                   }),
                                   vertexColorMaterial("GloveRod"), Vec3(kRodStart, h, 0));
    // Makes the rod end at 0.1 + 0.22 = 0.32, the glove node's own x. The cuff begins 0.02 behind
    // that point, so the joint is covered.
    rod.transform().setLocalScale(Vec3(kGloveRest - kRodStart, 1, 1));
    addVertexColorNode(
        root, "Glove", "glove/glove",
        [] {
            MeshKit kit;
            // A white cuff, the fist, and the thumb along its top.
            kit.add(engine::makeCylinder(0.17f, 0.16f, 12), place(Vec3(0.06f, 0, 0), Vec3(0, 0, 90)), kWhite);
            // A unit sphere scaled to half-sizes, so the fist runs from x = 0.06 to 0.62 in the
            // glove's space. At full reach its front is 0.32 + 1.5 + 0.62 = 2.44 from the root.
            kit.add(engine::makeIcosphere(1.0f, 2), place(Vec3(0.34f, 0.01f, 0), Vec3(0.0f), Vec3(0.28f, 0.25f, 0.25f)),
                    kRed);
            kit.add(engine::makeIcosphere(1.0f, 1),
                    place(Vec3(0.3f, 0.17f, 0.1f), Vec3(0, -20, -25), Vec3(0.17f, 0.09f, 0.09f)), shade(kRed, 0.92f));
            return kit.build("Glove", true);
        },
        Vec3(kGloveRest, h, 0));
}

float boxGlovePunchExtension(float n) {
    // Keeps the fraction of the cycle: 1.25 becomes 0.25 and -0.1 becomes 0.9, so any time is
    // accepted.
    n = n - std::floor(n);
    if (n < 0.45f) return 0.0f;
    // The strike takes 7% of the cycle and the return below 27%. At n = 0.485 the strike is half
    // done in time but 0.75 * 1.5 = 1.125 out. The pieces meet at equal values and the cycle
    // starts and ends at 0, so the glove does not jump, even on looping.
    if (n < 0.52f) return kBoxGloveReach * easeOut((n - 0.45f) / 0.07f);
    if (n < 0.68f) return kBoxGloveReach;
    if (n < 0.95f) return kBoxGloveReach * (1.0f - smooth01((n - 0.68f) / 0.27f));
    return 0.0f;
}

std::shared_ptr<const engine::AnimatorController> boxGloveController() {
    // Built on the first call and then shared by every glove. The clip must therefore keep no
    // state of its own; it works only on the root passed to it.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("BoxGlove");
        c->addTrigger("start");
        auto& layer = c->addLayer("Base");
        layer.addState(std::string(kPunchState),
                       engine::AnimationClip{"Punch", 2.0f, true, [](float, float n, SceneObject& root) {
                                                 float ext = boxGlovePunchExtension(n);
                                                 // Nodes are looked up by name on each update, and a
                                                 // missing one is skipped. Renaming them in
                                                 // buildBoxGloveModel() would stop the motion without
                                                 // an error.
                                                 if (auto* glove = root.transform().find("Glove"))
                                                     glove->setLocalPosition(Vec3(kGloveRest + ext, kBoxGloveHeight, 0));
                                                 // The rod stretches by the same amount the glove
                                                 // moves: at full reach it is 1.72 long and ends at
                                                 // 0.1 + 1.72 = 1.82, where the glove node is.
                                                 if (auto* rod = root.transform().find("Rod"))
                                                     rod->setLocalScale(Vec3(kGloveRest - kRodStart + ext, 1, 1));
                                             }});
        // Punch is the only state, so a restart has to be a transition from that state to itself.
        layer.addAnyStateTransition(std::string(kPunchState)).whenTrigger("start").toSelf();
        return c;
    }();
    return controller;
}

void buildRotatingBarModel(SceneObject& root) {
    addVertexColorNode(root, "Pole", "bar/pole", [] {
        MeshKit kit;
        kit.add(engine::makeCylinder(0.34f, 0.08f, 12), place(Vec3(0, 0.04f, 0)), kDark);
        kit.add(engine::makeCylinder(0.11f, 0.6f, 10), place(Vec3(0, 0.34f, 0)), kYellow);
        return kit.build("BarPole", true);
    });
    // The pole is a sibling of this node, not its parent, so turning "Bar" carries the beam and
    // hub round while the pole stays still.
    SceneObject& bar = addNode(root, "Bar", Vec3(0, 0.55f, 0));
    // A scale of 5.5 gives eleven bands, an odd count for the same reason as on the barrier's
    // board.
    addMeshNode(bar, "Beam", sharedMesh("bar/beam", [] { return engine::makeBox(Vec3(kRotatingBarLength, 0.18f, 0.18f)); }),
                patternMaterial("BarBeam", engine::TextureKind::Stripes, kRed, kWhite, 5.5f));
    addMeshNode(bar, "Hub", sharedMesh("bar/hub", [] {
                    MeshKit kit;
                    // Wider than the pole and reaching from 0.42 to 0.68 above the ground, the hub
                    // encloses the pole's top at 0.64 and the middle of the beam.
                    kit.add(engine::makeCylinder(0.17f, 0.26f, 10), place(Vec3(0.0f)), kYellow);
                    // The balls sit on the beam's ends, with a radius just over the 0.127 from its
                    // axis to its corners. They add 0.14 at each end, so the bar sweeps about 3.08
                    // across rather than kRotatingBarLength.
                    for (float side : {-1.0f, 1.0f})
                        kit.add(engine::makeIcosphere(0.14f, 1), place(Vec3(side * kRotatingBarLength * 0.5f, 0, 0)), kYellow);
                    return kit.build("BarHub", true);
                }),
                vertexColorMaterial("BarHub"));
}

} // namespace content::models
