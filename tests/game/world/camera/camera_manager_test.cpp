/*
 * Checks a camera that follows a ball along world z and slowly turns once the level is completed.
 * The fixture gives the manager a camera script and a ball; tests change the ball, call the
 * manager's methods directly and read the camera's transform. onLevelInit must come first, since
 * it puts the camera in the position and rotation the later checks start from.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "game/model/player_ball.h"
#include "game/world/camera/camera_manager.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/world_test_scene.h"
#include "support/expect_near.h"

namespace {

// The camera's node and its script, with the designer's height of 5.5.
struct CameraFollow : ::testing::Test, WorldTestScene {
    engine::SceneObject& cameraObject = world.createObject("Main Camera");
    MainCameraScript& script = cameraObject.addComponent<MainCameraScript>();
    RolvexGame::Model::PlayerBall ball;
    // Declared last because it is built from script and ball.
    CameraManager manager{script, ball};

    CameraFollow() {
        script.mainCameraTransform = &cameraObject.transform();
        // Only the height of 5.5 outlives onLevelInit; x and z are replaced by values taken from
        // the ball.
        cameraObject.transform().setPosition({3.0f, 5.5f, -20.0f});
        ball.position = {2.0f, 0.5f, 4.0f};
    }
    engine::Transform& camera() { return cameraObject.transform(); }
};

using testsupport::expectNear;

// The angle between two rotations, degrees.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    // a times the inverse of b is the rotation leading from b to a, so its angle is how far apart
    // they are.
    return glm::degrees(glm::angle(glm::normalize(a * glm::inverse(b))));
}

} // namespace

TEST_F(CameraFollow, InitLooksDownAt65DegreesStraightBehindTheBall) {
    manager.onLevelInit();
    expectNear(camera().position(), {2.0f, 5.5f, 4.0f - 5.5f});
    EXPECT_LT(angleBetween(camera().rotation(), engine::quatFromEuler({65.0f, 0.0f, 0.0f})), 1e-3f);
    EXPECT_FALSE(manager.levelCompleted);
}

TEST_F(CameraFollow, FollowsAlongWorldZKeepingItsHeightWhateverTheBall) {
    manager.onLevelInit();
    const glm::quat rotation = camera().rotation();
    // On a bend and on a raised stretch the offset is still along world z, at the same height.
    ball.position = {-7.0f, 3.0f, 30.0f};
    ball.direction = engine::quatFromEuler({0.0f, 70.0f, 0.0f});
    manager.updateCameraPosition();
    // z is 30 - 5.5 = 24.5 and x is the ball's own, although the ball now faces 70 degrees to the
    // side.
    expectNear(camera().position(), {-7.0f, 5.5f, 24.5f});
    EXPECT_EQ(camera().rotation(), rotation);
    // A ball at rest leaves the camera exactly where it is.
    const glm::vec3 before = camera().position();
    for (int i = 0; i < 10; ++i) {
        setFrameTime(1.0f / 60.0f);
        manager.updateCameraPosition();
    }
    // Compared exactly, so that repeated updates cannot let the camera drift even slightly.
    EXPECT_EQ(camera().position(), before);
    EXPECT_EQ(camera().rotation(), rotation);
}

TEST_F(CameraFollow, AfterCompletionTheCameraTurnsEveryFrameWithoutMoving) {
    manager.onLevelInit();
    manager.onLevelCompleted();
    const float dt = 1.0f / 60.0f;
    const glm::vec3 position = camera().position();
    glm::quat expected = camera().rotation();
    for (int i = 0; i < 3; ++i) {
        setFrameTime(dt);
        manager.updateCameraPosition();
        // 0.4 dt (h - 0.5) = 1/30 degree about world y, -0.4 dt 5.5 = -11/300 degree about world z.
        expected = engine::quatFromEuler({0.0f, 1.0f / 30.0f, -11.0f / 300.0f}) * expected;
        // The value is the step of one frame, about 0.0067, and does not add up over the three
        // frames.
        EXPECT_NEAR(manager.currentRotationAngle, 0.4f * dt, 1e-7f);
        EXPECT_LT(angleBetween(camera().rotation(), expected), 1e-3f);
        expectNear(camera().position(), position);
    }
    // Each frame turns by about 0.05 degrees, so three give about 0.15. This makes sure that the
    // camera really turned.
    EXPECT_GT(angleBetween(camera().rotation(), engine::quatFromEuler({65.0f, 0.0f, 0.0f})), 0.1f);
}

TEST_F(CameraFollow, ACameraScriptWithoutItsNodeSaysWhichField) {
    // With the field set no problem is reported, so the message below comes from clearing it.
    EXPECT_EQ(problemIn(cameraObject), "");
    script.mainCameraTransform = nullptr;
    EXPECT_EQ(problemIn(cameraObject), "object 'Main Camera', field 'MainCameraScript.mainCameraTransform': must be set");
}
