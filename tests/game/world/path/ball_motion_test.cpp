/*
 * Drives the ball simulation one step at a time and checks speed, distance and the PlayerBall
 * model it writes, then the path queries behind it. A step turns the hold flag and the current
 * speed into a new speed, adds that speed times the frame time to the distance, and looks the
 * distance up on the path for the pose. Speed and distance live in the simulation and are carried
 * between steps; the model is written from them, so tests set the simulation's fields to choose a
 * starting state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "game/model/player_ball.h"
#include "game/world/path/ball_move_simulation.h"
#include "game/world/path/path_script.h"
#include "game/world/world_test_scene.h"

using RolvexGame::Model::PlayerBall;

namespace {

struct BallMotion : ::testing::Test, WorldTestScene {
    PathScript& path = makeStraightPath(20.0f);
    BallMoveSimulation simulation;
    PlayerBall ball;

    void step(bool touch, float dt) {
        // The simulation takes no time argument; it works with the frame time set here, so the
        // order of the two calls matters.
        setFrameTime(dt);
        simulation.updateBallSimulation(ball, path, touch);
    }
};

struct SpeedCase {
    const char* name;
    float speed;
    bool touch;
    float dt;
    float expected;
};

} // namespace

TEST_F(BallMotion, OneStepTurnsHoldAndSpeedIntoTheNewSpeed) {
    // Held below 12 adds 30 a second; anything else takes off 40 a second, down to 0 at the
    // lowest. So 11.9 + 30 * 0.1 = 14.9 with no cap at 12, a further held step gives 14.9 - 4 =
    // 10.9, and 12 - 40 * 0.31 = -0.4 becomes 0.
    const SpeedCase cases[] = {
        {"from rest, held", 0.0f, true, 1.0f / 60.0f, 0.5f},
        {"top speed held brakes", 12.0f, true, 1.0f / 60.0f, 12.0f - 40.0f / 60.0f},
        {"just below top speed overshoots", 11.9f, true, 0.1f, 14.9f},
        {"above top speed held brakes", 14.9f, true, 0.1f, 10.9f},
        {"a long frame stops even when held", 12.0f, true, 0.31f, 0.0f},
        {"released at rest stays at rest", 0.0f, false, 1.0f / 60.0f, 0.0f},
        {"released, slow: exactly zero", 0.5f, false, 1.0f / 60.0f, 0.0f},
        {"released brakes", 12.0f, false, 1.0f / 60.0f, 12.0f - 40.0f / 60.0f},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        simulation.currentSpeed = c.speed;
        simulation.distanceTravelled = 3.0f;
        step(c.touch, c.dt);
        EXPECT_NEAR(simulation.currentSpeed, c.expected, 1e-4f);
        // The step uses the new speed.
        EXPECT_NEAR(simulation.distanceTravelled, 3.0f + c.expected * c.dt, 1e-4f);
        EXPECT_FLOAT_EQ(ball.distanceTravelled, simulation.distanceTravelled);
    }
}

TEST_F(BallMotion, HoldingFromRestRisesToTopSpeedThenHoversInItsBand) {
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    // The frame limit ends the loop if the speed stays too low, and the small margin absorbs
    // rounding in the sum of 24 steps of 0.5.
    while (simulation.currentSpeed < 12.0f - 1e-3f && frames < 100) {
        step(true, dt);
        ++frames;
        EXPECT_NEAR(simulation.currentSpeed, 0.5f * frames, 1e-3f);
    }
    EXPECT_EQ(frames, 24);
    for (int i = 0; i < 120; ++i) {
        step(true, dt);
        // The band follows from one step beyond 12 either way: braking from 12 gives 11.33, and a
        // speed just under 12 ends just under 12.5.
        EXPECT_GE(simulation.currentSpeed, 12.0f - 40.0f * dt - 1e-3f);
        EXPECT_LT(simulation.currentSpeed, 12.0f + 30.0f * dt);
    }
}

TEST_F(BallMotion, ReleasingAtTopSpeedStopsAfterEighteenFramesAndNeverRollsBack) {
    simulation.currentSpeed = 12.0f;
    int frames = 0;
    float lastDistance = simulation.distanceTravelled;
    while (simulation.currentSpeed > 0.0f && frames < 100) {
        step(false, 1.0f / 60.0f);
        ++frames;
        EXPECT_GE(simulation.distanceTravelled, lastDistance);
        lastDistance = simulation.distanceTravelled;
    }
    // Braking takes 40 / 60 = 0.667 a frame, and 12 / 0.667 = 18.
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(simulation.currentSpeed, 0.0f);
}

TEST_F(BallMotion, AtRestWithTheFingerUpTheModelIsRewrittenInPlace) {
    simulation.distanceTravelled = 5.0f;
    ball.rotation = 99.0f;
    step(false, 1.0f / 60.0f);
    EXPECT_EQ(simulation.distanceTravelled, 5.0f);
    // The roll belongs to one step and is not summed, so a step of length 0 replaces the old 99
    // with 0.
    EXPECT_EQ(ball.rotation, 0.0f);
    EXPECT_NEAR(ball.position.z, 5.0f, 1e-3f);
    EXPECT_NEAR(ball.distanceTravelledPercentage, 25.0f, 1e-4f);
}

TEST_F(BallMotion, StepWritesPoseRollAndPercentage) {
    simulation.currentSpeed = 11.5f;
    simulation.distanceTravelled = 9.8f;
    step(true, 1.0f / 60.0f);  // 12 units a second: a step of 0.2
    EXPECT_NEAR(ball.position.x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ball.position.y, 0.5f);
    EXPECT_NEAR(ball.position.z, 10.0f, 1e-3f);
    // A step of 0.2 on a ball of radius 0.5 rolls 0.2 / 0.5 = 0.4 radians, which is 22.918
    // degrees.
    EXPECT_NEAR(ball.rotation, 22.918f, 1e-2f);
    EXPECT_NEAR(ball.distanceTravelledPercentage, 50.0f, 1e-3f);
    // Heading along the path.
    const glm::vec3 forward = ball.direction * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
}

TEST_F(BallMotion, PastTheEndTheBallStaysOnTheLastPointWhileDistanceGrows) {
    simulation.distanceTravelled = 25.0f;
    simulation.currentSpeed = 12.0f;
    step(true, 1.0f / 60.0f);
    EXPECT_GT(simulation.distanceTravelled, 25.0f);
    EXPECT_NEAR(ball.position.z, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ball.position.y, 0.5f);
    // The percentage is not capped: held at 12 the ball brakes to 11.33, moves 0.19 to 25.19, and
    // 25.19 / 20 is about 125.9 percent.
    EXPECT_GT(ball.distanceTravelledPercentage, 125.0f);
}

TEST_F(BallMotion, ResetPutsTheBallAtRestAtTheStart) {
    simulation.currentSpeed = 7.0f;
    simulation.distanceTravelled = 12.0f;
    ball.rotation = 40.0f;
    simulation.resetBallPostion(ball, path);
    EXPECT_EQ(simulation.currentSpeed, 0.0f);
    EXPECT_EQ(simulation.distanceTravelled, 0.0f);
    EXPECT_EQ(ball.distanceTravelled, 0.0f);
    EXPECT_EQ(ball.distanceTravelledPercentage, 0.0f);
    EXPECT_EQ(ball.rotation, 0.0f);
    EXPECT_NEAR(glm::length(ball.position - glm::vec3(0.0f, 0.5f, 0.0f)), 0.0f, 1e-4f);
}

TEST_F(BallMotion, StoppingKeepsDistanceAndModel) {
    simulation.currentSpeed = 7.0f;
    simulation.distanceTravelled = 12.0f;
    ball.distanceTravelled = 12.0f;
    ball.position = glm::vec3(1, 2, 3);
    // Takes neither ball nor path, so it ends the movement and leaves the model as the last step
    // wrote it.
    simulation.resetBallMovement();
    EXPECT_EQ(simulation.currentSpeed, 0.0f);
    EXPECT_EQ(simulation.distanceTravelled, 12.0f);
    EXPECT_EQ(ball.distanceTravelled, 12.0f);
    EXPECT_EQ(ball.position, glm::vec3(1, 2, 3));
}

TEST(BallMotionHeight, TheBallRidesAtItsRadiusWhateverThePathsHeight) {
    WorldTestScene scene;
    PathScript& path = scene.makePath({{0, 4, 0}, {3, 2, 10}, {0, -1, 20}});
    BallMoveSimulation simulation;
    PlayerBall ball;
    simulation.resetBallPostion(ball, path);
    EXPECT_FLOAT_EQ(ball.position.y, 0.5f);
    for (int i = 0; i < 60; ++i) {
        scene.setFrameTime(1.0f / 60.0f);
        simulation.updateBallSimulation(ball, path, true);
        EXPECT_FLOAT_EQ(ball.position.y, 0.5f);
    }
    // Plan position follows the path.
    const glm::vec3 onPath = path.calculatePointOnPath(simulation.distanceTravelled).position;
    EXPECT_NEAR(ball.position.x, onPath.x, 1e-4f);
    EXPECT_NEAR(ball.position.z, onPath.z, 1e-4f);
}

TEST(PathQueries, DistancesOutsideThePathAnswerItsEnds) {
    WorldTestScene scene;
    PathScript& path = scene.makePath({{0, 0, 0}, {5, 0, 10}, {0, 0, 20}});
    const float length = path.getPathLength();
    EXPECT_GT(length, 20.0f);
    const glm::vec3 start = path.calculatePointOnPath(0.0f).position;
    const glm::vec3 end = path.calculatePointOnPath(length).position;
    EXPECT_NEAR(glm::length(start), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(end - glm::vec3(0, 0, 20)), 0.0f, 1e-3f);
    // Compared exactly: a distance below 0 or above the length has to give the very point of the
    // nearer end.
    EXPECT_EQ(path.calculatePointOnPath(-3.0f).position, start);
    EXPECT_EQ(path.calculatePointOnPath(length + 50.0f).position, end);
    // The orientation looks along the path with world up on a flat path.
    const auto point = path.calculatePointOnPath(length / 2);
    // A second point 0.05 further on gives the local heading to compare the rotation with.
    const glm::vec3 ahead = path.calculatePointOnPath(length / 2 + 0.05f).position;
    const glm::vec3 forward = point.rotation * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(forward, glm::normalize(ahead - point.position)), 0.999f);
    EXPECT_NEAR((point.rotation * glm::vec3(0, 1, 0)).y, 1.0f, 1e-4f);
}

TEST(PathQueries, APathScriptWithoutAPathSaysWhichObject) {
    WorldTestScene scene;
    PathScript& path = scene.world.createObject("Level Path").addComponent<PathScript>();
    // No path was assigned, and the text must name the object, the field and the smallest number
    // of anchors.
    const std::string problem = scene.problemIn(path.sceneObject());
    EXPECT_NE(problem.find("'Level Path'"), std::string::npos) << problem;
    EXPECT_NE(problem.find("bezierPath"), std::string::npos) << problem;
    EXPECT_NE(problem.find("at least 2 anchors"), std::string::npos) << problem;
}
