/*
 * Steps a constant-speed line movement by hand and compares position, direction and the
 * direction-changed flag after the calls, so the state carried from one call to the next is tested
 * too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/world/enemies/line_movement_constant.h"

TEST(LineMovement, RunsToEachEndAndTurnsThereOnly) {
    // Radius 1.5 at 2 units a second: 0 -> 1.5 in 0.75 s, back to -1.5 in 1.5 s.
    LineMovementConstant line(1.5f, 2.0f);
    const float dt = 0.25f;
    struct Step {
        float position;
        bool changed;
        float direction;
    };
    // Steps of 2 * 0.25 = 0.5 land on both ends. The flag is true just in the arriving step, where
    // the direction has already flipped.
    const std::vector<Step> expected = {
        {0.5f, false, 1}, {1.0f, false, 1}, {1.5f, true, -1},   {1.0f, false, -1}, {0.5f, false, -1},
        {0.0f, false, -1}, {-0.5f, false, -1}, {-1.0f, false, -1}, {-1.5f, true, 1}, {-1.0f, false, 1},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(line.updateMovement(dt), expected[i].position, 1e-5f);
        EXPECT_EQ(line.getDirectionChanged(), expected[i].changed);
        EXPECT_EQ(line.getDirection(), expected[i].direction);
    }
}

TEST(LineMovement, AnOvershootIsCutOffAtTheEnd) {
    LineMovementConstant line(1.0f, 2.0f);
    EXPECT_EQ(line.updateMovement(0.8f), 1.0f);  // would be 1.6
    EXPECT_EQ(line.currentPositionX, 1.0f);
    EXPECT_NEAR(line.updateMovement(0.25f), 0.5f, 1e-6f);  // from the end, not from 1.6
    EXPECT_FALSE(line.getDirectionChanged());
}
