/*
 * Checks the camera's mapping from world to screen and back, its depth range and its layer mask,
 * purely by numbers. The fixture builds a fresh engine for each test that uses it, with one tilted
 * camera and a portrait screen. Points go through worldToScreenPoint, and one comes back through
 * screenPointToRay, so the two must agree on the same screen size.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

struct CameraFixture : ::testing::Test {
    Engine engine;
    Camera* camera = nullptr;
    const Vec2 screen{720, 1280};
    void SetUp() override {
        SceneObject& o = engine.world().createObject("Camera");
        o.transform().setPosition(Vec3(0, 5, -5));
        // Positive pitch looks down: ten units ahead lie 10 * sin 30 = 5 lower, at about (0, 0,
        // 3.66).
        o.transform().setEulerAngles(Vec3(30, 0, 0));
        camera = &o.addComponent<Camera>();
    }
};

// The world is left-handed: +x must land on the right of the picture and +y at the top, which
// only holds if z is mirrored on the way into OpenGL's clip space.
TEST_F(CameraFixture, WorldDirectionsLandWhereTheyShould) {
    Vec3 ahead = camera->transform().position() + camera->transform().forward() * 10.0f;
    Vec3 centre = camera->worldToScreenPoint(ahead, screen);
    EXPECT_NEAR(centre.x, 360.0f, 0.5f);
    EXPECT_NEAR(centre.y, 640.0f, 0.5f);
    // The z of a screen point is the distance along the camera's forward axis in world units, not
    // a clip depth.
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);

    Vec3 right = camera->worldToScreenPoint(ahead + camera->transform().right(), screen);
    Vec3 up = camera->worldToScreenPoint(ahead + camera->transform().up(), screen);
    EXPECT_GT(right.x, 400.0f);
    EXPECT_NEAR(right.y, 640.0f, 0.5f);
    EXPECT_GT(up.y, 680.0f);
    EXPECT_NEAR(up.x, 360.0f, 0.5f);

    Vec3 behind = camera->worldToScreenPoint(camera->transform().position() - camera->transform().forward(), screen);
    EXPECT_LT(behind.z, 0.0f);
}

TEST_F(CameraFixture, ProjectionKeepsNearInFrontOfFar) {
    Mat4 p = camera->projectionMatrix(screen.x / screen.y);
    auto depth = [&](float z) {
        // Ahead is +z here, so the matrix itself does the mirroring; dividing by w then gives
        // OpenGL's -1 to 1 depth.
        Vec4 c = p * Vec4(0, 0, z, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(depth(camera->nearClip), -1.0f, 1e-4f);
    EXPECT_NEAR(depth(camera->farClip), 1.0f, 1e-4f);
    EXPECT_LT(depth(5.0f), depth(50.0f));
}

TEST_F(CameraFixture, ScreenRayGoesBackThroughThePixel) {
    Vec3 target(1.5f, 0.0f, 7.0f);
    Vec3 pixel = camera->worldToScreenPoint(target, screen);
    Camera::Ray ray = camera->screenPointToRay(Vec2(pixel), screen);
    // The ray starts on the near plane, so the direction to the target is measured from its
    // origin, not from the camera.
    Vec3 toTarget = glm::normalize(target - ray.origin);
    EXPECT_GT(glm::dot(toTarget, ray.direction), 0.99999f);
    EXPECT_NEAR(glm::dot(ray.origin - camera->transform().position(), camera->transform().forward()), camera->nearClip, 1e-3f);
}

TEST_F(CameraFixture, ScaleOnTheCameraObjectDoesNotDistortTheView) {
    Vec3 point(2, 1, 6);
    Vec3 before = camera->worldToScreenPoint(point, screen);
    // The view may use only position and rotation; an uneven scale let into it would shift the
    // point.
    camera->transform().setLocalScale(Vec3(3, 0.5f, 2));
    Vec3 after = camera->worldToScreenPoint(point, screen);
    EXPECT_NEAR(before.x, after.x, 1e-2f);
    EXPECT_NEAR(before.y, after.y, 1e-2f);
}

TEST(CameraLayers, CullingMaskSelectsLayers) {
    Engine engine;
    Camera& c = engine.world().createObject("Camera").addComponent<Camera>();
    // The checks below need kUiLayer to be neither 0 nor 31.
    c.cullingMask = kAllLayers & ~layerBit(kUiLayer);
    EXPECT_TRUE(c.drawsLayer(0));
    EXPECT_TRUE(c.drawsLayer(31));
    EXPECT_FALSE(c.drawsLayer(kUiLayer));
    c.cullingMask = layerBit(kUiLayer);
    EXPECT_TRUE(c.drawsLayer(kUiLayer));
    EXPECT_FALSE(c.drawsLayer(0));
}

} // namespace
} // namespace engine
