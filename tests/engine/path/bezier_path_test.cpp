/*
 * Checks how a path turns anchors into cubic segments: what it rejects, how many segments it makes
 * and where it puts the handles that were left out. Handles are offsets from their anchor, while a
 * segment holds four absolute points, so the tests keep converting between the two. Missing
 * handles are either mirrored from the other one of the same anchor or derived from the
 * neighbours, and both ways are compared with results worked out by hand.
 */
#include "engine/path/bezier_path.h"
#include "support/expect_near.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::BezierAnchor;
using engine::BezierPath;
using ::testing::HasSubstr;

using testsupport::expectNear;

// Catches only invalid_argument; another exception type would escape and fail the calling test.
std::string errorOf(const std::vector<BezierAnchor>& anchors) {
    try {
        BezierPath path(anchors, false);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "no error";
}

TEST(BezierPath, RejectsBadAnchorsNamingTheFault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::vector<BezierAnchor> anchors;
        std::string message;
    };
    // A non-finite number in one component is enough for a refusal, whether it sits in the
    // position or in a handle, and the message must give the index of the anchor that holds it.
    const Case cases[] = {
        {{}, "at least two anchors, but 0 were given"},
        {{{{1, 2, 3}}}, "at least two anchors, but 1 was given"},
        {{{{0, 0, 0}}, {{0, nan, 1}}}, "anchor 1: position"},
        {{{{0, 0, 0}, glm::vec3(inf, 0, 0)}, {{0, 0, 1}}}, "anchor 0: handleIn"},
        {{{{0, 0, 0}}, {{0, 0, 1}}, {{0, 0, 2}, std::nullopt, glm::vec3(0, nan, 0)}},
         "anchor 2: handleOut"},
    };
    for (const Case& c : cases) EXPECT_THAT(errorOf(c.anchors), HasSubstr(c.message));
    // The shortcut has to apply the same minimum, and closing the path does not make one point
    // enough.
    EXPECT_THROW(BezierPath::throughPoints({{0, 0, 0}}, true), std::invalid_argument);
}

TEST(BezierPath, SegmentCountDependsOnClosing) {
    std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 5}, {5, 0, 5}};
    EXPECT_EQ(BezierPath::throughPoints(points, false).segmentCount(), 2u);
    // Closing adds the segment from the last point back to the first.
    EXPECT_EQ(BezierPath::throughPoints(points, true).segmentCount(), 3u);
}

TEST(BezierPath, AutomaticHandlesKeepStraightRunsStraightAtThirds) {
    BezierPath path = BezierPath::throughPoints({{0, 0, 0}, {0, 0, 3}, {0, 0, 9}}, false);
    ASSERT_EQ(path.segmentCount(), 2u);
    const BezierPath::Segment& first = path.segment(0);
    // The entries of a segment are start, two control points and end. Between z = 0 and 3 the
    // thirds are 1 and 2.
    expectNear(first[1], {0, 0, 1}, 1e-5f);
    expectNear(first[2], {0, 0, 2}, 1e-5f);
    const BezierPath::Segment& second = path.segment(1);
    // This span is 6 long, so its handles are 2: 3 + 2 = 5 and 9 - 2 = 7. The two sides of the
    // middle anchor thus differ in length, 1 before it and 2 after.
    expectNear(second[1], {0, 0, 5}, 1e-5f);
    expectNear(second[2], {0, 0, 7}, 1e-5f);
}

// Anchors spread evenly on a circle, open (ends mirrored) or closed, give nearly that circle.
TEST(BezierPath, AutomaticHandlesFollowCirclesThroughEvenlySpacedAnchors) {
    const float radius = 10.0f;
    struct Case {
        int anchors;
        float arcDegrees;
        bool closed;
    };
    const Case cases[] = {{4, 360, true}, {6, 360, true}, {3, 180, false}, {5, 90, false}};
    for (const Case& c : cases) {
        std::vector<glm::vec3> points;
        // A closed circle has as many spans as anchors, while an open arc has one fewer. Four
        // closed anchors stand 90 degrees apart, and so do three over an open 180; dividing by the
        // anchor count there would cut the arc short.
        int spans = c.closed ? c.anchors : c.anchors - 1;
        for (int i = 0; i < c.anchors; ++i) {
            float angle = glm::radians(c.arcDegrees) * float(i) / float(spans);
            points.push_back({radius * std::sin(angle), 0, radius * std::cos(angle)});
        }
        BezierPath path = BezierPath::throughPoints(points, c.closed);
        float worst = 0.0f;
        for (std::size_t s = 0; s < path.segmentCount(); ++s) {
            // Both ends are included, so the joins between segments are measured too.
            for (int k = 0; k <= 20; ++k) {
                glm::vec3 p = path.pointOnSegment(s, float(k) / 20.0f);
                worst = std::max(worst, std::abs(glm::length(p) - radius));
                EXPECT_NEAR(p.y, 0.0f, 1e-6f);
            }
        }
        // A cubic cannot be an exact arc. Well-placed handles on a quarter circle stray by about
        // 0.03 percent of the radius, which leaves room below this limit of 0.1 percent.
        EXPECT_LT(worst, radius * 1e-3f) << c.anchors << " anchors over " << c.arcDegrees;
    }
}

TEST(BezierPath, DesignerHandleIsMirroredWhenOnlyOneIsGiven) {
    BezierPath path({{{0, 0, 0}, std::nullopt, glm::vec3(2, 0, 0)},
                     {{0, 0, 10}, glm::vec3(0, 0, -4), std::nullopt}},
                    false);
    // The path gives back its anchors with the missing handles filled in. Zero tolerance, since
    // mirroring is only a change of sign.
    expectNear(*path.anchors()[0].handleIn, {-2, 0, 0}, 0.0f);
    expectNear(*path.anchors()[1].handleOut, {0, 0, 4}, 0.0f);
    const BezierPath::Segment& s = path.segment(0);
    expectNear(s[1], {2, 0, 0}, 0.0f);
    // The offset (0, 0, -4) from the anchor at z = 10 lands at 6.
    expectNear(s[2], {0, 0, 6}, 0.0f);
    // The curve leaves the first anchor along its handle and meets the second along its own.
    expectNear(glm::normalize(path.derivativeOnSegment(0, 0.0f)), {1, 0, 0}, 1e-6f);
    // At the end the derivative is three times the last point minus the one before it, here (0, 0,
    // 12), so only its direction is compared.
    expectNear(glm::normalize(path.derivativeOnSegment(0, 1.0f)), {0, 0, 1}, 1e-6f);
}

TEST(BezierPath, AnAnchorWithDesignerHandlesSteersTheAutomaticNeighbours) {
    // The middle anchor points along +x; the open ends mirror that about their chords.
    BezierPath path({{{-5, 0, 0}}, {{0, 0, 5}, glm::vec3(-1, 0, 0), glm::vec3(1, 0, 0)}, {{5, 0, 0}}},
                    false);
    // The first chord runs along (1, 0, 1). Mirroring +x about it swaps x and z and gives +z; the
    // second chord, along (1, 0, -1), turns +x into -z.
    glm::vec3 start = glm::normalize(path.derivativeOnSegment(0, 0.0f));
    glm::vec3 end = glm::normalize(path.derivativeOnSegment(1, 1.0f));
    expectNear(start, {0, 0, 1}, 1e-5f);
    expectNear(end, {0, 0, -1}, 1e-5f);
}

TEST(BezierPath, GlobalNormalsAngleMustBeFinite) {
    BezierPath path = BezierPath::throughPoints({{0, 0, 0}, {0, 0, 1}}, false);
    path.setGlobalNormalsAngle(30.0f);
    EXPECT_EQ(path.globalNormalsAngle(), 30.0f);
    EXPECT_THROW(path.setGlobalNormalsAngle(std::numeric_limits<float>::infinity()),
                 std::invalid_argument);
}

} // namespace
