/*
 * Checks the sampling of a Bezier path into evenly spaced vertices with a tangent, a normal and a
 * time from 0 to 1, and the lookups by distance or time between them. Two helpers supply a flat
 * circle and a flat winding road, for which up is the known normal. Steeper paths then test that
 * the frame is carried along without flips and closes on itself. The rest covers distances beyond
 * the ends, degenerate anchors and settings that must be refused.
 */
#include "engine/path/vertex_path.h"
#include "support/expect_near.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::BezierPath;
using engine::EndOfPath;
using engine::VertexPath;
using engine::VertexPathSettings;
using ::testing::HasSubstr;

using testsupport::expectNear;

// Starts on +z and turns towards +x. The first point is not repeated at the end, because the
// closed path adds the last segment itself.
BezierPath circle(float radius, int anchors, float height = 0.0f) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < anchors; ++i) {
        float angle = glm::two_pi<float>() * float(i) / float(anchors);
        points.push_back({radius * std::sin(angle), height, radius * std::cos(angle)});
    }
    return BezierPath::throughPoints(points, true);
}

// Has bends of different sharpness, where equal steps of the curve parameter would not give equal
// distances. It stays at height 0, so its normals should point straight up.
BezierPath winding() {
    return BezierPath::throughPoints(
        {{0, 0, 0}, {0, 0, 20}, {6, 0, 40}, {-4, 0, 55}, {0, 0, 70}, {12, 0, 72}}, false);
}

TEST(VertexPath, StraightLinesHaveExactLengthsAndPoints) {
    struct Case {
        glm::vec3 from, to;
        float spacing;
        std::size_t vertices;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, 1.0f, 11},
        {{0, 0, 0}, {0, 0, 10}, 0.3f, 35},  // 10 / 0.3 rounds up to 34 pieces
        {{1, 2, 3}, {4, 6, 3}, 0.5f, 11},   // length 5
        {{0, 0, 0}, {0, 0, 1}, 5.0f, 2},    // spacing beyond the length: just the ends
    };
    for (const Case& c : cases) {
        // The piece count is the length divided by the spacing, rounded up, with one vertex more
        // than pieces. Spacing is therefore an upper limit: 0.3 on a length of 10 gives steps of
        // 10 / 34, about 0.294.
        VertexPath path(BezierPath::throughPoints({c.from, c.to}, false), {c.spacing});
        float length = glm::distance(c.from, c.to);
        EXPECT_NEAR(path.length(), length, 1e-4f);
        ASSERT_EQ(path.vertexCount(), c.vertices);
        glm::vec3 along = (c.to - c.from) / length;
        for (std::size_t i = 0; i < path.vertexCount(); ++i) {
            float expected = length * float(i) / float(c.vertices - 1);
            expectNear(path.point(i), c.from + along * expected, 1e-4f);
            expectNear(path.tangent(i), along, 1e-5f);
            EXPECT_NEAR(path.time(i), expected / length, 1e-5f);
        }
        for (float fraction : {0.0f, 0.123f, 0.5f, 0.77f, 1.0f}) {
            expectNear(path.pointAtDistance(fraction * length), c.from + along * fraction * length,
                       1e-4f);
        }
        EXPECT_FALSE(path.isClosedLoop());
        EXPECT_EQ(path.time(0), 0.0f);
        // Compared exactly, so the last time must not be left to accumulated rounding.
        EXPECT_EQ(path.times().back(), 1.0f);
    }
}

TEST(VertexPath, VerticesAreEvenlySpacedAlongCurves) {
    for (float spacing : {0.1f, 0.5f, 2.0f}) {
        VertexPath path(winding(), {spacing});
        float shortest = std::numeric_limits<float>::max(), longest = 0.0f;
        for (std::size_t i = 1; i < path.vertexCount(); ++i) {
            // The straight distance between neighbours, which on a bend is slightly shorter than
            // the curve between them.
            float step = glm::distance(path.point(i - 1), path.point(i));
            shortest = std::min(shortest, step);
            longest = std::max(longest, step);
            EXPECT_GT(path.time(i), path.time(i - 1));
            EXPECT_NEAR(path.time(i), path.distanceAtVertex(i) / path.length(), 1e-6f);
        }
        EXPECT_LE(longest, spacing * 1.0001f);
        // Rules out a short leftover piece at the end: the steps have to shrink together.
        EXPECT_GT(shortest, longest * 0.99f) << "spacing " << spacing;
        // The vertices run the whole curve: from the first anchor to the last.
        expectNear(path.point(0), {0, 0, 0}, 1e-5f);
        expectNear(path.points().back(), {12, 0, 72}, 1e-4f);
    }
}

TEST(VertexPath, ClosedCircleIsARoundLoopThatMeetsItself) {
    const float radius = 10.0f;
    VertexPath path(circle(radius, 4), {0.1f});
    EXPECT_TRUE(path.isClosedLoop());
    EXPECT_NEAR(path.length(), glm::two_pi<float>() * radius, 0.02f);
    // A closed path stores its start again as the last vertex, so lookups near the seam have a
    // piece to interpolate on.
    expectNear(path.points().back(), path.point(0), 1e-4f);
    expectNear(path.tangents().back(), path.tangent(0), 1e-4f);
    for (std::size_t i = 0; i < path.vertexCount(); ++i) {
        glm::vec3 p = path.point(i);
        EXPECT_NEAR(glm::length(p), radius, 0.005f);
        // Tangents run around the circle, normals stay up.
        EXPECT_NEAR(glm::dot(path.tangent(i), p / radius), 0.0f, 3e-3f);
        expectNear(path.normal(i), {0, 1, 0}, 1e-5f);
    }
}

TEST(VertexPath, DistancesOutsideThePathFollowTheEndRule) {
    VertexPath open(BezierPath::throughPoints({{0, 0, 0}, {0, 0, 10}}, false), {0.5f});
    VertexPath loop(circle(5.0f, 4), {0.1f});
    struct Case {
        // Points at one of the two paths above, which must outlive the table.
        const VertexPath* path;
        float time;
        EndOfPath end;
        float expectedTime;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Stop clamps even on a closed loop, and NaN ends at the start. Loop keeps the fractional
    // part, so -0.25 becomes 0.75. Reverse runs back and forth: 1.25 is a quarter back from the
    // end, 0.75, and 2.25 is on its way forward again at 0.25.
    const Case cases[] = {
        {&open, -0.5f, EndOfPath::Stop, 0.0f},    {&open, 1.0f, EndOfPath::Stop, 1.0f},
        {&open, 3.7f, EndOfPath::Stop, 1.0f},     {&open, inf, EndOfPath::Stop, 1.0f},
        {&open, nan, EndOfPath::Stop, 0.0f},      {&loop, -0.25f, EndOfPath::Stop, 0.0f},
        {&loop, 1.25f, EndOfPath::Stop, 1.0f},    {&open, 1.25f, EndOfPath::Loop, 0.25f},
        {&open, -0.25f, EndOfPath::Loop, 0.75f},  {&loop, 2.5f, EndOfPath::Loop, 0.5f},
        {&open, 1.25f, EndOfPath::Reverse, 0.75f}, {&open, -0.25f, EndOfPath::Reverse, 0.25f},
        {&open, 2.25f, EndOfPath::Reverse, 0.25f},
    };
    for (const Case& c : cases) {
        const VertexPath& path = *c.path;
        // The expected time lies within 0..1, so this lookup does not depend on an end rule.
        glm::vec3 expected = path.pointAtTime(c.expectedTime);
        expectNear(path.pointAtDistance(c.time * path.length(), c.end), expected, 1e-4f);
        expectNear(path.pointAtTime(c.time, c.end), expected, 1e-4f);
        glm::quat rotation = path.rotationAtDistance(c.time * path.length(), c.end);
        // On the way back under Reverse the rotation still faces the path's forward direction; it
        // does not turn round.
        expectNear(rotation * glm::vec3(0, 0, 1), path.directionAtTime(c.expectedTime), 1e-4f);
    }
    // Stopping holds the very end points, not somewhere near them.
    expectNear(open.pointAtDistance(1e6f), {0, 0, 10}, 1e-5f);
    expectNear(open.pointAtDistance(-1e6f), {0, 0, 0}, 0.0f);
}

TEST(VertexPath, PointsBetweenVerticesAreInterpolatedLinearly) {
    VertexPath path(winding(), {1.0f});
    // The path is more than 70 long, so at spacing 1 vertex 31, the far end of the last piece
    // tested, exists.
    for (std::size_t i : {0u, 7u, 30u}) {
        float d0 = path.distanceAtVertex(i), d1 = path.distanceAtVertex(i + 1);
        expectNear(path.pointAtDistance(d0 + 0.25f * (d1 - d0)),
                   glm::mix(path.point(i), path.point(i + 1), 0.25f), 1e-4f);
    }
}

TEST(VertexPath, RotationLooksAlongTheTangentWithTheNormalAsUp) {
    // A flat path along +z is the identity; along +x it is a quarter turn about up.
    VertexPath straight(BezierPath::throughPoints({{0, 0, 0}, {0, 0, 10}}, false));
    glm::quat identity = straight.rotationAtDistance(3.0f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The glm
    // constructor takes w first.
    EXPECT_NEAR(std::abs(glm::dot(identity, glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
    VertexPath sideways(BezierPath::throughPoints({{0, 0, 0}, {10, 0, 0}}, false));
    // The turn that takes +z to the path's +x takes +x to -z. The opposite turn would give +z
    // here.
    expectNear(sideways.rotationAtDistance(3.0f) * glm::vec3(1, 0, 0), {0, 0, -1}, 1e-5f);

    for (const VertexPath& path : {VertexPath(winding(), {0.2f}), VertexPath(circle(8, 5), {0.2f})}) {
        for (float time = 0.0f; time <= 1.0f; time += 0.01f) {
            glm::quat rotation = path.rotationAtTime(time);
            expectNear(rotation * glm::vec3(0, 0, 1), path.directionAtTime(time), 1e-4f);
            // The direction and the up vector together fix the whole rotation, so these checks
            // leave no free roll.
            expectNear(rotation * glm::vec3(0, 1, 0), path.normalAtTime(time), 1e-3f);
            expectNear(rotation * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-3f); // flat: no banking
        }
    }
}

// A vertical loop turns the tangent through straight up and straight down; the frame must be
// carried through without flipping and must meet itself at the seam.
TEST(VertexPath, NormalsNeverFlipThroughALoopTheLoop) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 8; ++i) {
        float angle = glm::two_pi<float>() * float(i) / 8.0f;
        // The small drift in x, 0.3 per anchor, keeps the open loop from running into its own
        // start.
        points.push_back({0.3f * float(i), 5.0f - 5.0f * std::cos(angle), 5.0f * std::sin(angle)});
    }
    for (bool closed : {false, true}) {
        VertexPath path(BezierPath::throughPoints(points, closed), {0.1f});
        for (std::size_t i = 0; i < path.vertexCount(); ++i) {
            EXPECT_NEAR(glm::length(path.normal(i)), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(path.normal(i), path.tangent(i)), 0.0f, 1e-4f);
            if (i > 0) {
                // 0.99 allows about 8 degrees between neighbours, while steps of 0.1 on a radius
                // of 5 turn by only about 1. A normal taken afresh from world up would swing round
                // where the tangent passes the vertical.
                EXPECT_GT(glm::dot(path.normal(i), path.normal(i - 1)), 0.99f) << i;
            }
        }
        // Only a closed path has a seam; the two ends of the open one need not agree.
        if (closed) expectNear(path.normals().back(), path.normal(0), 1e-3f);
    }
}

TEST(VertexPath, ClosedHelixLoopSpreadsItsTwistSoTheFrameMeetsItself) {
    // A loop that climbs and drops picks up twist; it must be evened out, not left as a jump.
    std::vector<glm::vec3> points;
    for (int i = 0; i < 6; ++i) {
        float angle = glm::two_pi<float>() * float(i) / 6.0f;
        // The height follows twice the angle, so the loop rises and falls twice per turn and
        // leaves its plane.
        points.push_back({8 * std::sin(angle), 4 * std::sin(2 * angle), 8 * std::cos(angle)});
    }
    VertexPath path(BezierPath::throughPoints(points, true), {0.1f});
    expectNear(path.normals().back(), path.normal(0), 1e-3f);
    for (std::size_t i = 1; i < path.vertexCount(); ++i) {
        // Needed beside the seam check: correcting only the last normal would close the frame but
        // leave a jump just before it.
        EXPECT_GT(glm::dot(path.normal(i), path.normal(i - 1)), 0.99f) << i;
    }
}

TEST(VertexPath, GlobalNormalsAngleTurnsNormalsAboutTheTangent) {
    BezierPath bezier = BezierPath::throughPoints({{0, 0, 0}, {0, 0, 10}}, false);
    // Set before the path is sampled from the curve.
    bezier.setGlobalNormalsAngle(90.0f);
    VertexPath path(bezier);
    // Turning up by 90 degrees about +z, right-handed, gives -x. The opposite sense would give +x.
    for (std::size_t i = 0; i < path.vertexCount(); ++i) expectNear(path.normal(i), {-1, 0, 0}, 1e-5f);
    expectNear(path.rotationAtDistance(5.0f) * glm::vec3(0, 1, 0), {-1, 0, 0}, 1e-5f);
}

TEST(VertexPath, HeightOfThePathIsKept) {
    VertexPath path(BezierPath::throughPoints({{0, 2, 0}, {0, 2, 10}, {0, 7, 20}}, false));
    EXPECT_NEAR(path.pointAtDistance(0.0f).y, 2.0f, 1e-5f);
    EXPECT_NEAR(path.pointAtDistance(path.length()).y, 7.0f, 1e-5f);
    // The ground distance alone is 20, so the climb of 5 must make the path longer.
    EXPECT_GT(path.length(), 20.0f);
}

TEST(VertexPath, RepeatedAnchorsAndSharpCornersGiveFiniteUnitFrames) {
    // The repeated anchor gives a piece without length, and zero handles make the derivative
    // vanish at the corner. Normalising either as it stands would give NaN.
    std::vector<engine::BezierAnchor> anchors{
        {{0, 0, 0}}, {{0, 0, 5}}, {{0, 0, 5}},
        {{5, 0, 5}, glm::vec3(0.0f), glm::vec3(0.0f)}, // a sharp corner: zero handles
        {{5, 0, 10}}};
    VertexPath path(BezierPath(anchors, false), {0.25f});
    for (std::size_t i = 0; i < path.vertexCount(); ++i) {
        // This also catches NaN, which is not near any number.
        EXPECT_NEAR(glm::length(path.tangent(i)), 1.0f, 1e-4f) << i;
        EXPECT_NEAR(glm::length(path.normal(i)), 1.0f, 1e-4f) << i;
    }
    // The anchors up to the corner are 5 + 0 + 5 apart, so this distance looks up a rotation close
    // to it.
    glm::quat corner = path.rotationAtDistance(10.0f);
    EXPECT_TRUE(std::isfinite(corner.w) && std::isfinite(corner.x));
}

TEST(VertexPath, RejectsSettingsAndPathsItCannotSample) {
    BezierPath line = BezierPath::throughPoints({{0, 0, 0}, {0, 0, 100}}, false);
    struct Case {
        const BezierPath* path;
        VertexPathSettings settings;
        std::string message;
    };
    // Three equal points are enough anchors for the Bezier path, so the refusal has to come from
    // the sampling.
    BezierPath point = BezierPath::throughPoints({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, true);
    // NaN has its own row because it is neither above nor below zero. A spacing of 0.00001 on a
    // length of 100 would ask for ten million pieces.
    const Case cases[] = {
        {&line, {0.0f}, "spacing must be a positive number, but it is 0"},
        {&line, {-1.0f}, "spacing must be a positive number"},
        {&line, {std::numeric_limits<float>::quiet_NaN()}, "spacing must be a positive number"},
        {&line, {0.1f, 0}, "accuracy must be at least 1, but it is 0"},
        {&line, {1e-5f, 1}, "spacing 1e-05 is too fine for a path 100 long"},
        {&line, {1e-3f, 100}, "accuracy 100 is too fine for spacing 0.001"},
        {&point, {0.1f}, "no usable length"},
    };
    // Sampling happens in the constructor, so building the path is enough to provoke the error.
    for (const Case& c : cases) {
        try {
            VertexPath path(*c.path, c.settings);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

} // namespace
