// A tiny course made of the templates: the ball rolls into an obstacle, or on to the goal, and
// its contacts reach the game through the player ball's callback.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "content/templates/template_names.h"
#include "content/templates/template_test_world.h"
#include "engine/animation/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/mesh/mesh_renderer.h"
#include "game/model/game_model.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/goal/goal_manager.h"
#include "game/world/goal/goal_script.h"
#include "game/world/path/path_mesh_creator_script.h"
#include "game/world/player/collision_recorder.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"

namespace ct = content::templates;
using RolvexGame::Model::GameModel;
using RolvexGame::Model::PlayerBallEnum;

namespace {

// Path, road, ball, catalogue and goal as a level scene has them, composed the way the game
// composes a level: goal first, then the ball.
struct Course : ::testing::Test, TemplateTestWorld {
    static constexpr float kLength = 20.0f;
    PathScript& path = makeStraightPath(kLength);
    engine::SceneObject& road = make(ct::kRoad);
    PlayerScript& ball = *make(ct::kPlayerBall).getComponent<PlayerScript>();
    PlayerBallFactoryScript& factory = *make(ct::kPlayerBallFactory).getComponent<PlayerBallFactoryScript>();
    GoalScript& goal = *make(ct::kGoal).getComponent<GoalScript>();
    GameModel model;
    CollisionRecorder recorder;
    std::optional<PlayerManager> player;
    std::optional<GoalManager> goalManager;

    void start(PlayerBallEnum ballModel = PlayerBallEnum::TennisBall) {
        model.gameSettings.currentItem = ballModel;
        ball.setCollisionCallback(&recorder);
        player.emplace(model, ball, path, factory);
        goalManager.emplace(goal, path);
        goalManager->onLevelInit();
        player->onLevelInit();
        frames(1);
        player->onLevelStart();
    }
    // Holds the finger down until something is reported or `seconds` have passed.
    void rollUntilContact(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            player->updatePlayerBallMovement(true);
            frames(1);
            if (!recorder.failed.empty() || recorder.completed > 0) return;
        }
    }
};

TEST_F(Course, RollingIntoAnObstacleReportsThatObstacle) {
    engine::SceneObject& block = make(ct::kObstacleBlock, engine::Vec3(0.0f, 0.0f, 8.0f));
    make(ct::kObstacleCone, engine::Vec3(0.0f, 0.0f, 14.0f));
    start();
    rollUntilContact(5.0f);
    ASSERT_EQ(recorder.failed.size(), 1u);
    EXPECT_EQ(&recorder.failed[0]->sceneObject(), &block);
    EXPECT_EQ(recorder.completed, 0);
    // Hit at its face: the block is 0.6 deep, the ball's collider a little smaller than the ball.
    const float z = ball.transform().position().z;
    EXPECT_GT(z, 8.0f - 0.3f - 0.5f - 0.25f);
    EXPECT_LT(z, 8.0f - 0.3f - 0.35f);

    // The game's reaction: the ball stops and explodes, the model pops away.
    player->onLevelFailed();
    frames(30);
    ASSERT_NE(ball.explodeParticleSystem, nullptr);
    EXPECT_GT(ball.explodeParticleSystem->particleCount(), 0);
    EXPECT_LT(ball.playerBallAnimator->transform().localScale().x, 0.1f);

    // Continue: the obstacle goes, the ball rolls on from where it stopped, into the cone next.
    recorder.failed[0]->disableEnemy();
    recorder.failed.clear();
    player->onLevelContinue();
    frames(10);
    EXPECT_FLOAT_EQ(ball.playerBallAnimator->transform().localScale().x, 1.0f);
    rollUntilContact(5.0f);
    ASSERT_EQ(recorder.failed.size(), 1u);
    EXPECT_NEAR(ball.transform().position().z, 14.0f - 0.6f, 0.35f);
}

TEST_F(Course, RollingThroughTheGoalCompletesTheLevelOnce) {
    start(PlayerBallEnum::AppleBall);
    // The road was built along the path with the road's material.
    auto& roadMesh = *road.getComponent<PathMeshCreatorScript>();
    ASSERT_NE(roadMesh.meshRenderer, nullptr);
    EXPECT_EQ(roadMesh.meshRenderer->sharedMaterial()->name, "Road");

    rollUntilContact(6.0f);
    EXPECT_EQ(recorder.completed, 1);
    EXPECT_TRUE(recorder.failed.empty()) << "the crowd and the stands are not obstacles";
    EXPECT_GT(ball.transform().position().z, kLength - 0.5f - 1.0f);

    player->onLevelCompleted();
    goalManager->onLevelCompleted();
    for (int i = 0; i < 60; ++i) {
        player->updatePlayerBallMovement(true);
        frames(1);
    }
    EXPECT_EQ(recorder.completed, 1) << "the ball stays where it touched the goal";
    EXPECT_GT(goal.confettiBlast->particleCount(), 0);
    for (engine::Animator* fan : goal.spectatorAnimators)
        EXPECT_EQ(fan->currentStateName().rfind("SpectatorAnimation", 0), 0u) << fan->currentStateName();
}

} // namespace
