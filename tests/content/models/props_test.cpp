// Obstacles, the glove, the bar, the goal, the coin and the scenery.
#include <gtest/gtest.h>

#include <set>

#include "content/models/coin.h"
#include "content/models/goal.h"
#include "content/models/mesh_kit.h"
#include "content/models/obstacles.h"
#include "content/models/scenery.h"
#include "engine/animation/animator.h"
#include "model_support.h"

namespace content::models {
namespace {

using engine::SceneObject;
using engine::Vec3;
using testing::expectDrawable;
using testing::nodeAt;

using Props = testing::ModelWorld;

// Advances in frames of a sixtieth of a second, as a game would, rather than in one jump, so that
// state changes happen on the way. Half a second is about 30 steps; zero seconds takes none.
void run(engine::Animator& animator, float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) animator.advance(1.0f / 60.0f);
}

TEST_F(Props, StillObstaclesStandOnTheRoadAtBallHeight) {
    for (ObstacleKind kind : kObstacleKinds) {
        // The same name serves the root and the child looked up below it, and labels the failures.
        const std::string name(obstacleNodeName(kind));
        SceneObject& o = root(name);
        ASSERT_NO_THROW(buildObstacleModel(kind, o)) << name;
        EXPECT_NE(o.transform().find(name), nullptr) << name;
        expectDrawable(o, name);
        engine::Bounds b = modelBounds(o);
        // The root is at the origin, so the lowest point must be at zero. A model that hangs or
        // sinks by more than a centimetre fails.
        EXPECT_NEAR(b.min.y, 0.0f, 0.01f) << name << " does not stand on the ground";
        EXPECT_GT(b.max.y, 0.4f) << name << " is too low to meet the ball";
        EXPECT_LT(b.size().x, 2.0f) << name << " is wider than the road";
    }
}

TEST_F(Props, TheGlovePunchesOutAndComesBack) {
    SceneObject& glove = root("BoxGlove");
    buildBoxGloveModel(glove);
    expectDrawable(glove, "BoxGlove");
    engine::Transform& fist = nodeAt(glove, "Glove");
    engine::Transform& rod = nodeAt(glove, "Rod");
    // Read before the animator exists, because every later distance is measured from this resting
    // place.
    const float rest = fist.localPosition().x;
    auto& animator = glove.addComponent<engine::Animator>(boxGloveController());
    EXPECT_TRUE(animator.hasState(kPunchState));
    EXPECT_TRUE(animator.hasParameter("start"));

    float reach = 0.0f;
    // Gathered into one flag, so a rod that comes loose is reported once and not for each of the
    // 120 frames.
    bool rodFollows = true;
    for (int i = 0; i < 120; ++i) {
        animator.advance(1.0f / 60.0f);
        reach = std::max(reach, fist.localPosition().x - rest);
        // The rod's far end stays at the glove's cuff.
        float rodEnd = rod.localPosition().x + rod.localScale().x;
        // The rod is stretched through its x scale, so its position plus that scale gives the far
        // end.
        rodFollows = rodFollows && std::abs(rodEnd - fist.localPosition().x) < 1e-4f;
        EXPECT_NEAR(fist.localPosition().y, kBoxGloveHeight, 1e-5f);
    }
    // The reach is the largest of the sampled frames and a frame may miss the exact peak, so the
    // tolerance is wide here and tight for the formula below.
    EXPECT_NEAR(reach, kBoxGloveReach, 0.05f);
    EXPECT_TRUE(rodFollows);
    EXPECT_NEAR(boxGlovePunchExtension(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(boxGlovePunchExtension(0.6f), kBoxGloveReach, 1e-6f);
    // Only the fraction of the argument counts, so 1.6 must give the same extension as 0.6.
    EXPECT_NEAR(boxGlovePunchExtension(1.6f), kBoxGloveReach, 1e-6f) << "the cycle repeats";

    // "start" in the middle of a punch begins the cycle again, so gloves punch together.
    run(animator, 1.1f);
    // Normalised time goes on counting whole cycles, so the floor is taken off: 1.55 becomes 0.55.
    // This makes sure the glove is past the middle, or the restart below would prove nothing.
    EXPECT_GT(animator.currentNormalizedTime() - std::floor(animator.currentNormalizedTime()), 0.5f);
    animator.setTrigger("start");
    animator.advance(1.0f / 60.0f);
    // One frame after the trigger the time has to be near zero again, and a glove at the start of
    // its cycle is back at rest.
    EXPECT_LT(animator.currentNormalizedTime(), 0.02f);
    EXPECT_NEAR(fist.localPosition().x, rest, 1e-4f);
}

TEST_F(Props, TheRotatingBarSpansTheRoadAtBallHeight) {
    SceneObject& bar = root("RotatingBar");
    buildRotatingBarModel(bar);
    expectDrawable(bar, "RotatingBar");
    engine::Transform& turning = nodeAt(bar, "Bar");
    // The result is not needed; the call is there because nodeAt reports a failure if the node is
    // missing.
    nodeAt(bar, "Pole");
    // Measures the turning part alone, as the pole would add its own height.
    engine::Bounds b = modelBounds(turning.sceneObject());
    EXPECT_GE(b.size().x, kRotatingBarLength);
    // Together with the next line this puts the height 0.5 inside the bar.
    EXPECT_LT(b.min.y, 0.5f);
    EXPECT_GT(b.max.y, 0.5f);
    // The bar turns about its own up axis, through the pole.
    EXPECT_NEAR(turning.localPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(turning.localPosition().z, 0.0f, 1e-6f);
}

TEST_F(Props, GoalHasItsPartsRowsAndEmitters) {
    SceneObject& goal = root("Goal");
    buildGoalModel(goal);
    expectDrawable(goal, "Goal");
    for (const char* part : {"Arch", "Banner", "FinishLine", "StandL", "StandR"}) nodeAt(goal, part);
    // Checks the kind of texture on the material, without drawing anything.
    EXPECT_EQ(nodeAt(goal, "Banner").sceneObject().getComponent<engine::MeshRenderer>()->sharedMaterial()->texture.kind,
              engine::TextureKind::Checker);

    ASSERT_EQ(goalSpectatorRowNames().size(), 4u);
    const engine::Bounds standL = modelBounds(nodeAt(goal, "StandL").sceneObject());
    const engine::Bounds standR = modelBounds(nodeAt(goal, "StandR").sceneObject());
    for (std::string_view name : goalSpectatorRowNames()) {
        engine::Transform& row = nodeAt(goal, name);
        Vec3 p = row.position();
        // Negative x is the left side, so each row is compared with the stand it belongs to.
        const engine::Bounds& stand = p.x < 0 ? standL : standR;
        EXPECT_GT(std::abs(p.x), 2.0f) << name << " stands on the road";
        // The vector points from the row to the road and is as long as p.x, so the right side is
        // scaled by the same length. At x = -3 the product must exceed 2.97, which allows about 8
        // degrees of error.
        EXPECT_GT(glm::dot(row.forward(), Vec3(-p.x, 0, 0)), 0.99f * std::abs(p.x)) << name << " does not face the road";
        EXPECT_NEAR(std::abs(row.right().z), 1.0f, 1e-5f) << name << " does not run along the road";
        // Both ends of the row are on the stand, at the height of a tier top.
        for (float along : {-kGoalRowHalfLength, kGoalRowHalfLength}) {
            // The end is worked out in the row's own space and then moved to the world, so a row
            // turned the wrong way sticks out of its stand.
            Vec3 end = row.transformPoint(Vec3(along, 0, 0));
            EXPECT_TRUE(end.z >= stand.min.z && end.z <= stand.max.z) << name;
            EXPECT_TRUE(end.x >= stand.min.x && end.x <= stand.max.x) << name;
        }
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LE(p.y, stand.max.y + 1e-4f);
    }

    EXPECT_GT(nodeAt(goal, "ConfettiBlast").forward().y, 0.99f);
    // The blast starts above the top of the arch, so the arch does not hide it.
    EXPECT_GT(nodeAt(goal, "ConfettiBlast").position().y, modelBounds(nodeAt(goal, "Arch").sceneObject()).max.y);
    for (const char* spray : {"ConfettiSprayL", "ConfettiSprayR"}) {
        engine::Transform& s = nodeAt(goal, spray);
        // An upward part above 0.7 means a spray rises at about 45 degrees or more.
        EXPECT_GT(s.forward().y, 0.7f) << spray;
        EXPECT_GT(s.forward().z, 0.0f) << spray << " should aim towards the arriving ball";
        // A negative product means opposite signs: a spray on the left aims right, and the other
        // way round.
        EXPECT_LT(s.forward().x * s.position().x, 0.0f) << spray << " should aim inwards";
    }

    // The set drops repeats, so at least five really different colours are required; alpha is
    // ignored.
    std::set<std::tuple<int, int, int>> confetti;
    for (engine::Color32 c : confettiColors()) confetti.emplace(c.r, c.g, c.b);
    EXPECT_GE(confetti.size(), 5u);
}

TEST_F(Props, GoalCelebratesOnStart) {
    SceneObject& goal = root("Goal");
    buildGoalModel(goal);
    auto& animator = goal.addComponent<engine::Animator>(goalController());
    run(animator, 0.5f);
    EXPECT_EQ(animator.currentStateName(), kGoalIdleState);
    // Measured after half a second of idling, to give the bounce a height to be compared with.
    float idleHeight = modelBounds(nodeAt(goal, "Arch").sceneObject()).max.y;
    animator.setTrigger(kGoalStartTrigger);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        animator.advance(1.0f / 60.0f);
        // The highest point over the whole second is kept, since the arch may be on its way down
        // in the last frame.
        highest = std::max(highest, modelBounds(nodeAt(goal, "Arch").sceneObject()).max.y);
    }
    EXPECT_EQ(animator.currentStateName(), kGoalCelebrateState);
    EXPECT_GT(highest, idleHeight + 0.05f) << "the arch bounces";
}

TEST_F(Props, CoinStandsUpAndGoesWhenCollected) {
    SceneObject& coin = root("Coin");
    buildCoinModel(coin);
    expectDrawable(coin, "Coin");
    // The coin hangs under a pivot so that two movements stay apart: the clips move and scale the
    // pivot, and the spin turns the inner node.
    engine::Transform& face = nodeAt(coin, "CoinPivot/Coin");
    engine::Bounds b = modelBounds(face.sceneObject());
    // The width and height equal the diameter and the depth is small, which shows that the disc
    // stands upright.
    EXPECT_NEAR(b.size().x, 2 * kCoinRadius, 0.05f);
    EXPECT_NEAR(b.size().y, 2 * kCoinRadius, 0.05f);
    EXPECT_LT(b.size().z, 0.15f) << "a flat coin facing z";
    EXPECT_NEAR(b.center().y, 0.0f, 0.01f) << "centred on its root";
    EXPECT_GT(face.sceneObject().getComponent<engine::MeshRenderer>()->sharedMaterial()->emission.r, 0);

    auto& animator = coin.addComponent<engine::Animator>(coinController());
    engine::Transform& pivot = nodeAt(coin, "CoinPivot");
    run(animator, 0.5f);
    EXPECT_EQ(animator.currentStateName(), kCoinIdleState);
    EXPECT_FLOAT_EQ(pivot.localScale().x, 1.0f);
    // The idle clip may bob the coin a little but must not carry it away from its place.
    EXPECT_LT(std::abs(pivot.localPosition().y), 0.1f);
    // Spinning the coin (the game turns "Coin") leaves what the clips move alone, and back.
    face.setLocalEulerAngles(Vec3(0, 40, 0));
    animator.setTrigger(kCoinCollectedTrigger);
    animator.advance(1.0f / 60.0f);
    // A single frame is enough to change state, so the pickup shows at once.
    EXPECT_EQ(animator.currentStateName(), kCoinCollectedState);
    float rise = 0.0f;
    for (int i = 0; i < 60; ++i) {
        animator.advance(1.0f / 60.0f);
        // The maximum is kept because the pivot need not end at its highest point.
        rise = std::max(rise, pivot.localPosition().y);
    }
    EXPECT_GT(rise, 0.5f);
    EXPECT_LT(pivot.localScale().x, 0.05f) << "gone after 0.75 s";
    // The angle set before the trigger is still there after a second of the clip, so no curve
    // overwrites the spin.
    EXPECT_NEAR(face.localEulerAngles().y, 40.0f, 1e-3f);
    EXPECT_EQ(coinBurstColors().size(), 3u);
}

TEST_F(Props, SceneryBuildsInVariants) {
    for (SceneryKind kind : kSceneryKinds) {
        // Meshes are told apart by address. The objects stay in the world until the test ends, so
        // an address is not used again by a later variant.
        std::set<const engine::Mesh*> meshes;
        // A negative and a very large number are included because a variant may be any integer;
        // both must give a complete model and not throw.
        for (int variant : {0, 1, 2, 3, -5, 1000}) {
            SceneObject& o = root("Scenery");
            ASSERT_NO_THROW(buildSceneryModel(kind, o, variant)) << int(kind) << " variant " << variant;
            expectDrawable(o, "scenery " + std::to_string(int(kind)));
            engine::Bounds b = modelBounds(o);
            if (kind == SceneryKind::Cloud) {
                EXPECT_GT(b.size().x, 2.5f);
                for (auto* r : testing::renderersOf(o)) EXPECT_FALSE(r->castShadows) << "clouds cast no blob shadow";
            } else {
                // On the ground; rocks and bushes may sit a little in it.
                EXPECT_LT(b.min.y, 0.02f) << int(kind) << " variant " << variant << " floats";
                // The lower bound leaves room for shapes that are partly buried, up to 0.2 deep.
                EXPECT_GT(b.min.y, -0.2f) << int(kind) << " variant " << variant << " sinks";
            }
            for (auto* r : testing::renderersOf(o))
                meshes.insert(r->sceneObject().getComponent<engine::MeshFilter>()->sharedMesh.get());
        }
        // Ground tiles may look the same in every variant, so they are left out of the variety
        // check.
        bool tile = kind == SceneryKind::GrassTile || kind == SceneryKind::WaterTile;
        if (!tile) {
            EXPECT_GT(meshes.size(), 2u) << int(kind) << ": variants all look the same";
        }
    }
    SceneObject& grass = root("Grass");
    buildGrassTileModel(grass);
    engine::Bounds b = modelBounds(grass);
    // The tile must measure exactly its grid step: smaller would leave gaps between neighbours and
    // larger would make them overlap.
    EXPECT_NEAR(b.size().x, kGroundTileSize, 1e-4f);
    EXPECT_NEAR(b.size().z, kGroundTileSize, 1e-4f);
    EXPECT_NEAR(b.size().y, 0.0f, 1e-4f);
}

} // namespace
} // namespace content::models
