/*
 * Steps LerpHelper and WaitForTime with chosen time spans and checks the result after each step.
 * Both advance only by the time passed to their update, so no clock is involved, and a new start
 * call discards earlier progress.
 */
#include "framework/helpers/lerp_helper.h"
#include "framework/helpers/wait_for_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using GameFramework::Lerping::LerpEase;
using GameFramework::Lerping::LerpHelper;
using GameFramework::Lerping::WaitForTime;

namespace {

TEST(LerpHelper, LinearReachesTheEndAndStaysThere) {
    LerpHelper lerp;
    lerp.startLerp(0.0f, 10.0f, 2.0f, LerpEase::Linear);
    std::vector<float> values;
    std::vector<bool> done;
    for (int i = 0; i < 5; ++i) {
        values.push_back(lerp.updateLerp(0.5f));
        done.push_back(lerp.doneLerp());
    }
    // Each step adds 0.5 / 2 = 0.25 of progress, so the fourth reaches 10 and the fifth is held
    // there. These values are exact in binary, which allows the plain comparison.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, 10.0f}));
    EXPECT_EQ(done, (std::vector<bool>{false, false, false, true, true}));
}

TEST(LerpHelper, EaseInCubicKeepsGrowingPastTheEnd) {
    LerpHelper lerp;
    lerp.startLerp(0.1f, 1.0f, 5.0f, LerpEase::EaseInCubic);
    EXPECT_FLOAT_EQ(lerp.updateLerp(5.0f), 1.0f);
    // Progress is not clamped for this ease: after 10 of 5 seconds it is 2, giving 0.1 + 0.9 * 8 =
    // 7.3.
    EXPECT_FLOAT_EQ(lerp.updateLerp(5.0f), 7.3f);
    lerp.startLerp(0.1f, 1.0f, 5.0f, LerpEase::EaseInCubic);
    EXPECT_FLOAT_EQ(lerp.updateLerp(2.5f), 0.1f + 0.9f * 0.125f);
}

TEST(LerpHelper, RestartingBeginsAgainFromZeroProgress) {
    LerpHelper lerp;
    lerp.startLerp(0.0f, 1.0f, 1.0f, LerpEase::Linear);
    lerp.updateLerp(3.0f);
    ASSERT_TRUE(lerp.doneLerp());
    lerp.startLerp(100.0f, 200.0f, 4.0f, LerpEase::Linear);
    EXPECT_FALSE(lerp.doneLerp());
    // One of four seconds gives 100 + 100 * 0.25; the 3 seconds from the first run must not count.
    EXPECT_FLOAT_EQ(lerp.updateLerp(1.0f), 125.0f);
}

TEST(LerpHelper, NoDurationIsAtTheEndAtOnceEvenOnAFrameWithoutTime) {
    for (LerpEase ease : {LerpEase::Linear, LerpEase::EaseInCubic}) {
        LerpHelper lerp;
        lerp.startLerp(3.0f, 8.0f, 0.0f, ease);
        // Zero elapsed over zero duration must give the end value, not the NaN of a plain
        // division.
        EXPECT_EQ(lerp.updateLerp(0.0f), 8.0f);
        EXPECT_TRUE(lerp.doneLerp());
    }
}

TEST(WaitForTime, ReportsOnceTheSpanHasPassedAndKeepsReporting) {
    WaitForTime wait;
    wait.start(0.06f);
    EXPECT_FALSE(wait.update(0.05f));
    // The spans add up: 0.05 + 0.02 passes 0.06.
    EXPECT_TRUE(wait.update(0.02f));
    EXPECT_TRUE(wait.update(0.0f));
    wait.start(1.0f);
    EXPECT_FALSE(wait.update(0.5f));
}

} // namespace
