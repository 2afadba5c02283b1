/*
 * Moves one object along x and checks which points its trail keeps, how width and colour run along
 * it, and how it starts over. Points are laid down during the engine's step, so a test sets the
 * position first and then steps.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/fx/effect_simulation.h"
#include "engine/fx/trail_renderer.h"

using namespace engine;

namespace {

struct Trails : ::testing::Test {
    Engine engine;
    TrailRenderer& trail = engine.world().createObject("ball").addComponent<TrailRenderer>();
    // A quarter second is exact in binary, so ages carry no rounding and a point aged exactly the
    // trail's time tests the limit: it is kept.
    void frame(float dt = 0.25f) { engine.step(dt); }
    void moveTo(float x) { trail.transform().setPosition({x, 0, 0}); }
};

} // namespace

TEST_F(Trails, KeepsPointsForItsTimeAndDropsOlderOnes) {
    trail.time = 1.0f;
    trail.minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        moveTo(float(i));
        frame();
    }
    // At 2.5 s the points of 1.5 s and later are kept: x = 5 ... 9.
    ASSERT_EQ(trail.pointCount(), 5u);
    EXPECT_EQ(trail.point(0).position.x, 5.0f);
    EXPECT_EQ(trail.point(4).position.x, 9.0f);
    EXPECT_FLOAT_EQ(trail.ageOf(0), 1.0f);
    EXPECT_FLOAT_EQ(trail.ageOf(4), 0.0f);
    // Standing still adds nothing, and the rest of the trail runs out.
    frame();
    frame();
    // Now at 3.0 s, the points laid at 2.0, 2.25 and 2.5 s remain: x = 7, 8 and 9.
    EXPECT_EQ(trail.pointCount(), 3u);
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(trail.pointCount(), 1u);  // one point where it stands, left again
}

TEST_F(Trails, MinVertexDistanceEmittingAndClear) {
    trail.minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        moveTo(i * 0.2f);
        // Ten such short frames let no point expire, so distance alone decides the count.
        frame(0.01f);
    }
    // 0, 0.6, 1.2, 1.8: a point once the object is half a unit from the last one.
    EXPECT_EQ(trail.pointCount(), 4u);
    trail.emitting = false;
    moveTo(10.0f);
    frame(0.01f);
    EXPECT_EQ(trail.pointCount(), 4u);
    // The head follows the object even when no points are being added.
    EXPECT_EQ(trail.headPosition().x, 10.0f);
    trail.clear();
    EXPECT_EQ(trail.pointCount(), 0u);
}

TEST_F(Trails, WidthAndColourRunFromHeadToTail) {
    trail.startWidth = 1.0f;
    trail.endWidth = 0.0f;
    trail.startColor = {1, 0, 0, 1};
    trail.endColor = {0, 0, 1, 0};
    EXPECT_FLOAT_EQ(trail.widthAt(0.25f), 0.75f);
    EXPECT_EQ(trail.colorAt(0.5f), Vec4(0.5f, 0, 0.5f, 0.5f));
    // Past the tail the end width holds.
    EXPECT_FLOAT_EQ(trail.widthAt(3.0f), 0.0f);
}

TEST_F(Trails, ReactivationStartsAFreshTrailAndTheSimulationListsIt) {
    for (int i = 0; i < 4; ++i) {
        moveTo(float(i));
        frame();
    }
    EXPECT_EQ(trail.pointCount(), 4u);
    auto& sim = engine.system<EffectSimulation>();
    EXPECT_EQ(sim.trailCount(), 1u);
    trail.sceneObject().setActive(false);
    EXPECT_EQ(sim.trailCount(), 0u);
    // Moved while inactive: points kept from before would join the old place to the new one.
    moveTo(50.0f);
    trail.sceneObject().setActive(true);
    frame();
    ASSERT_EQ(trail.pointCount(), 1u);
    EXPECT_EQ(trail.point(0).position.x, 50.0f);
}

TEST_F(Trails, GrowsPastItsFirstStorageInOrder) {
    trail.time = 100.0f;
    // No minimum distance and a time far above the 10 s run: each frame adds a point and none
    // expires.
    trail.minVertexDistance = 0.0f;
    for (int i = 0; i < 100; ++i) {
        moveTo(float(i));
        frame(0.1f);
    }
    ASSERT_EQ(trail.pointCount(), 100u);
    for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(trail.point(i).position.x, float(i));
}
