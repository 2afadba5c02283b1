/*
 * Checks how transforms combine along a parent chain and how the rotation helpers agree with the
 * engine's axes: +z forward, +x right, +y up. The first tests build objects in an Engine, the
 * others call the maths directly. Floating-point results are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/expect_near.h"

using namespace engine;

namespace {
using testsupport::expectNear;
} // namespace

TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
    Engine e;
    SceneObject& parent = e.world().createObject("P");
    SceneObject& child = e.world().createObject("C", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    // The parent applies scale, then rotation, then position: (0, 0, 1) becomes (0, 0, 2), then
    // (2, 0, 0), then (12, 0, 0).
    parent.transform().setLocalScale({2, 2, 2});
    // A quarter turn about +y takes forward (+z) to the right (+x) in a left-handed world.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
}

TEST(Transform, ReparentingKeepsWorldPoseWhenAsked) {
    Engine e;
    SceneObject& a = e.world().createObject("A");
    SceneObject& b = e.world().createObject("B");
    a.transform().setPosition({1, 2, 3});
    b.transform().setPosition({5, 0, 0});
    b.transform().setEulerAngles({0, 45, 0});
    a.transform().setParent(&b.transform(), true);
    expectNear(a.transform().position(), {1, 2, 3});
    a.transform().setParent(nullptr, false);
    EXPECT_EQ(a.transform().parent(), nullptr);
    // A transform cannot be its own parent; that would make the hierarchy a loop.
    EXPECT_THROW(b.transform().setParent(&b.transform()), std::invalid_argument);
}

TEST(Transform, EulerAnglesRoundTrip) {
    for (Vec3 angles : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(300, 45, 0), Vec3(0, 0, 90)}) {
        Vec3 back = eulerFromQuat(quatFromEuler(angles));
        Quat a = quatFromEuler(angles), b = quatFromEuler(back);
        // Different angles can describe one rotation, so rotations are compared, not numbers. q
        // and -q are also the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << angles.x << "," << angles.y << "," << angles.z;
    }
    // x turns forward downwards: pitching by +90 points +z at -y.
    expectNear(quatFromEuler({90, 0, 0}) * kForward, {0, -1, 0});
}

TEST(Transform, LookRotationFacesTarget) {
    expectNear(lookRotation({1, 0, 1}) * kForward, glm::normalize(Vec3(1, 0, 1)));
    // Straight up is parallel to the y axis, so that axis cannot settle the roll; only the forward
    // direction is checked.
    expectNear(lookRotation({0, 1, 0}) * kForward, {0, 1, 0});
}
