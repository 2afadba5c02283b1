/*
 * Drives the player ball through the level events and checks what the model, the script's nodes
 * and the catalogue's instances look like afterwards. PlayerManager is the entry point:
 * onLevelInit dresses and places the ball, onLevelStart lets it roll, and each step of movement is
 * a frame() followed by updatePlayerBallMovement. Contacts take another way, from the colliders
 * through PlayerScript to the recorder. The recorder only notes them, so a test that wants the
 * level to fail after a contact calls onLevelFailed itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "game/model/game_constants.h"
#include "game/model/game_model.h"
#include "game/world/enemies/default_enemy_script.h"
#include "game/world/player/collision_recorder.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"
#include "game/world/world_test_scene.h"

using RolvexGame::Model::GameModel;
using RolvexGame::Model::PlayerBallEnum;

namespace {

engine::Template effect(const std::string& name) {
    return {name, [](engine::SceneObject& root) {
                auto& system = root.addComponent<engine::ParticleSystem>();
                // The system does not start by itself, so finding the explosion playing after a
                // failure shows that the failure started it.
                system.playOnAwake = false;
                system.looping = false;
                root.transform().setLocalPosition({0.0f, 0.0f, -0.3f});
            }};
}

// The catalogue with a model, trail and explosion template for every ball, named after it.
void fillCatalogue(PlayerBallFactoryScript& f) {
    const std::pair<int, const char*> balls[] = {
        {0, "football"}, {10, "footballRed"}, {11, "footballBlue"}, {12, "footballYellow"}, {13, "footballPurple"},
        {1, "beach"}, {2, "basket"}, {3, "tennis"}, {4, "american"}, {5, "voley"}, {6, "apple"},
    };
    // The model template only sets a scale and brings no particle system. A dressed ball therefore
    // has exactly two systems, the trail's and the explosion's, which a later test counts.
    for (const auto& [value, name] : balls)
        f.ballTemplates.push_back({value,
                                   {std::string(name) + "Ball",
                                    [](engine::SceneObject& root) { root.transform().setLocalScale({0.9f, 0.9f, 0.9f}); }},
                                   effect(std::string(name) + "Trail"), effect(std::string(name) + "Explode")});
}

// A level with a straight path of 20, the player ball and the catalogue. The ball's root is its
// move node and carries the collider; the roll node and the animated model node lie below.
struct PlayerBallScene : ::testing::Test, WorldTestScene {
    // The members are initialised in this order, and the later ones use the earlier: Rotate needs
    // the ball's transform, and Model needs that of Rotate.
    PathScript& path = makeStraightPath(20.0f);
    engine::SceneObject& ball = world.createObject("PlayerBall");
    engine::SceneObject& rotate = world.createObject("Rotate", &ball.transform());
    engine::SceneObject& model = world.createObject("Model", &rotate.transform());
    PlayerScript& script = ball.addComponent<PlayerScript>();
    PlayerBallFactoryScript& factory = world.createObject("Factory").addComponent<PlayerBallFactoryScript>();
    GameModel gameModel;
    CollisionRecorder recorder;
    // Declared last, so it is destroyed first, while the game model it was built with still
    // exists.
    std::unique_ptr<PlayerManager> manager;

    // The script's nodes and the catalogue are filled in before the manager is made from them.
    PlayerBallScene() {
        auto& animator = model.addComponent<engine::Animator>(recordingController({}, {"Dead"}, {"playerDead"}));
        ball.addComponent<engine::SphereCollider>().radius = 0.5f;
        script.playerBallMoveTransform = &ball.transform();
        script.playerBallRotateTransform = &rotate.transform();
        script.playerBallAnimator = &animator;
        script.pathTrailRenderer = &ball.addComponent<engine::TrailRenderer>();
        script.setCollisionCallback(&recorder);
        fillCatalogue(factory);
        manager = std::make_unique<PlayerManager>(gameModel, script, path, factory);
    }

    std::vector<std::string> childNames(engine::SceneObject& parent) {
        std::vector<std::string> names;
        for (const auto& child : parent.children()) names.push_back(child->name());
        return names;
    }
    // Converts the renderer's float colour to bytes, so that it can be compared exactly with the
    // colour constants.
    engine::Color32 trailColor() const { return engine::Color32::fromVec4(script.pathTrailRenderer->startColor); }
};

const engine::Color32 kTrailColors[] = {GameConstants::TRAIL_RED_COLOR, GameConstants::TRAIL_BLUE_COLOR,
                                        GameConstants::TRAIL_YELLOW_COLOR, GameConstants::TRAIL_PURPLE_COLOR};

bool isTrailColor(engine::Color32 c) {
    for (const auto& t : kTrailColors)
        if (t == c) return true;
    return false;
}

} // namespace

TEST_F(PlayerBallScene, InitPutsTheChosenBallAtRestAtThePathsStart) {
    gameModel.gameSettings.currentItem = PlayerBallEnum::BeachBall;
    manager->onLevelInit();
    EXPECT_TRUE(ball.activeSelf());
    EXPECT_EQ(childNames(model), std::vector<std::string>{"beachBall"});
    EXPECT_EQ(script.playerBallInstance->name(), "beachBall");
    // The model keeps its template's placement under the animated node.
    EXPECT_EQ(script.playerBallInstance->transform().localScale(), glm::vec3(0.9f));
    // The trail and the explosion hang from the ball's root and not from the roll node, so they
    // travel with the ball without turning with it.
    EXPECT_EQ(childNames(ball), (std::vector<std::string>{"Rotate", "beachTrail", "beachExplode"}));
    EXPECT_EQ(script.trailParticleSystem->sceneObject().name(), "beachTrail");
    EXPECT_EQ(script.explodeParticleSystem->sceneObject().transform().localPosition(), glm::vec3(0, 0, -0.3f));
    EXPECT_TRUE(isTrailColor(trailColor()));
    EXPECT_EQ(script.pathTrailRenderer->startColor, script.pathTrailRenderer->endColor);
    // The path starts at the origin and the collider's radius is 0.5, so at this height the ball
    // just touches the path.
    EXPECT_EQ(gameModel.playerBall.position, glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(ball.transform().position(), glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(manager->ballMoveSimulation.distanceTravelled, 0.0f);
    frame();
    EXPECT_EQ(ball.layer(), GameConstants::PLAYER_LAYER);
}

// The saved choice stays the plain football; the coloured one is picked anew at each onLevelInit
// and is for show only. The model and the trail have to agree on the colour.
TEST_F(PlayerBallScene, ASavedPlainFootballShowsAColouredOneWithItsOwnTrailColour) {
    const std::pair<const char*, engine::Color32> coloured[] = {
        {"footballRedBall", GameConstants::TRAIL_RED_COLOR},
        {"footballBlueBall", GameConstants::TRAIL_BLUE_COLOR},
        {"footballYellowBall", GameConstants::TRAIL_YELLOW_COLOR},
        {"footballPurpleBall", GameConstants::TRAIL_PURPLE_COLOR},
    };
    std::set<std::string> seen;
    gameModel.gameSettings.currentItem = PlayerBallEnum::Football;
    // Were the four colours picked evenly and independently, 40 levels would miss one of them with
    // a chance of about 4 * 0.75^40, or 0.00004.
    for (int level = 0; level < 40; ++level) {
        manager->onLevelInit();
        const std::string shown = script.playerBallInstance->name();
        bool known = false;
        for (const auto& [name, color] : coloured) {
            if (shown != name) continue;
            known = true;
            EXPECT_EQ(trailColor(), color) << shown;
        }
        EXPECT_TRUE(known) << shown;
        seen.insert(shown);
        EXPECT_EQ(gameModel.gameSettings.currentItem, PlayerBallEnum::Football);
        frame();
    }
    EXPECT_EQ(seen.size(), 4u);
}

// Unlike onLevelInit, setPlayerBall shows the plain football itself, and only the trail's colour
// varies.
TEST_F(PlayerBallScene, ChoosingThePlainFootballInTheShopShowsItWithARandomTrailColour) {
    manager->onLevelInit();
    std::set<std::uint8_t> reds;
    for (int i = 0; i < 30; ++i) {
        manager->setPlayerBall(PlayerBallEnum::Football);
        EXPECT_EQ(script.playerBallInstance->name(), "footballBall");
        EXPECT_TRUE(isTrailColor(trailColor()));
        reds.insert(trailColor().r);
        frame();
    }
    // Comparing the red channel is enough here: two different values prove that at least two
    // colours came up.
    EXPECT_GT(reds.size(), 1u);
}

TEST_F(PlayerBallScene, SettingABallTwiceLeavesOneModelTrailAndExplosion) {
    manager->onLevelInit();
    manager->setPlayerBall(PlayerBallEnum::TennisBall);
    manager->setPlayerBall(PlayerBallEnum::AppleBall);
    // The replaced objects have to be gone only after a frame has passed, so the children are
    // counted after it.
    frame();
    EXPECT_EQ(childNames(model), std::vector<std::string>{"appleBall"});
    EXPECT_EQ(childNames(ball), (std::vector<std::string>{"Rotate", "appleTrail", "appleExplode"}));
    std::vector<engine::ParticleSystem*> systems;
    world.findComponents(systems, true);
    EXPECT_EQ(systems.size(), 2u);
}

TEST_F(PlayerBallScene, TheBallMovesOnlyWhileTheLevelIsPlayingAndRollsAsItGoes) {
    manager->onLevelInit();
    // The level has been set up but not started, so the update must leave the ball where it is.
    manager->updatePlayerBallMovement(true);
    EXPECT_EQ(gameModel.playerBall.distanceTravelled, 0.0f);

    manager->onLevelStart();
    for (int i = 0; i < 30; ++i) {
        frame();
        manager->updatePlayerBallMovement(true);
    }
    const float distance = gameModel.playerBall.distanceTravelled;
    EXPECT_GT(distance, 3.0f);
    EXPECT_NEAR(ball.transform().position().z, distance, 1e-3f);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 0.5f);
    // The roll adds up in the roll node: about the ball's right axis, distance / radius radians.
    const glm::vec3 up = rotate.transform().localRotation() * glm::vec3(0, 1, 0);
    const float rolled = glm::degrees(std::atan2(up.z, up.y));
    // The distance can mean more than one full turn. After 4 units the ball has rolled 8 radians,
    // or 458 degrees, while the node reads 98; remainder drops the whole turns, so the difference
    // comes out near 0.
    EXPECT_NEAR(std::remainder(rolled - glm::degrees(distance / 0.5f), 360.0f), 0.0f, 0.05f);

    manager->onLevelCompleted();
    const auto before = gameModel.playerBall.position;
    // Completion halts the movement but leaves the speed in the simulation as it was, whereas a
    // failure sets it to 0.
    const float speed = manager->ballMoveSimulation.currentSpeed;
    frame();
    manager->updatePlayerBallMovement(true);
    EXPECT_EQ(gameModel.playerBall.position, before);
    EXPECT_EQ(gameModel.playerBall.distanceTravelled, distance);
    EXPECT_EQ(manager->ballMoveSimulation.currentSpeed, speed);
}

TEST_F(PlayerBallScene, FailureExplodesAndContinueRollsOnFromWhereTheBallStopped) {
    manager->onLevelInit();
    manager->onLevelStart();
    for (int i = 0; i < 20; ++i) {
        frame();
        manager->updatePlayerBallMovement(true);
    }
    const float failedAt = manager->ballMoveSimulation.distanceTravelled;
    // A failure does four things at once: it ends the playing state, zeroes the speed, starts the
    // explosion and sets the animator's playerDead flag. The distance is kept, because continuing
    // picks up from it.
    manager->onLevelFailed();
    EXPECT_FALSE(manager->levelPlaying);
    EXPECT_EQ(manager->ballMoveSimulation.currentSpeed, 0.0f);
    EXPECT_TRUE(script.explodeParticleSystem->isPlaying());
    EXPECT_TRUE(script.playerBallAnimator->getBool("playerDead"));
    frame();
    manager->updatePlayerBallMovement(true);
    EXPECT_EQ(manager->ballMoveSimulation.distanceTravelled, failedAt);

    manager->onLevelContinue();
    EXPECT_TRUE(manager->levelPlaying);
    EXPECT_FALSE(script.playerBallAnimator->getBool("playerDead"));
    EXPECT_EQ(manager->ballMoveSimulation.distanceTravelled, failedAt);
    frame();
    manager->updatePlayerBallMovement(true);
    // From rest: one frame's acceleration.
    EXPECT_NEAR(manager->ballMoveSimulation.currentSpeed, 0.5f, 1e-4f);
    EXPECT_GT(manager->ballMoveSimulation.distanceTravelled, failedAt);
}

namespace {

// A trigger volume on `layer` where the ball stands.
engine::SceneObject& volume(engine::World& world, const std::string& name, int layer, engine::Transform* parent = nullptr) {
    engine::SceneObject& o = world.createObject(name, parent);
    o.setLayer(layer);
    o.addComponent<engine::BoxCollider>().size = glm::vec3(2.0f);
    // Set after parenting and in world coordinates, so the volume surrounds the resting ball
    // wherever the parent stands. With a size of 2 it reaches 1 unit from its centre, well beyond
    // the ball's radius of 0.5.
    o.transform().setPosition({0.0f, 0.5f, 0.0f});
    return o;
}

} // namespace

TEST_F(PlayerBallScene, ContactsAreReportedByTheLayerOfWhatWasTouched) {
    manager->onLevelInit();
    frame();
    struct Case {
        const char* name;
        int layer;
        bool scriptOnParent;
        int failures, completions;
    } cases[] = {
        {"obstacle, script on the collider", GameConstants::ENEMY_LAYER, false, 1, 0},
        {"obstacle, script on an ancestor", GameConstants::ENEMY_LAYER, true, 1, 0},
        {"goal", GameConstants::LEVEL_COMPLETED_LAYER, false, 0, 1},
        {"default layer", 0, false, 0, 0},
        {"ui layer", GameConstants::UI_LAYER, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh value clears the counts but keeps the object's address, which the
        // script holds as its callback.
        recorder = {};
        engine::SceneObject& holder = world.createObject("Holder");
        engine::SceneObject& touched = volume(world, "Touched", c.layer, &holder.transform());
        // The enemy script is added in the goal, default and ui cases too, so there it is the
        // layer alone that prevents a failure report.
        BaseEnemyScript& enemy = c.scriptOnParent ? static_cast<BaseEnemyScript&>(holder.addComponent<DefaultEnemyScript>())
                                                  : touched.addComponent<DefaultEnemyScript>();
        frame();
        EXPECT_EQ(recorder.failed.size(), static_cast<std::size_t>(c.failures));
        if (c.failures) {
            EXPECT_EQ(recorder.failed[0], &enemy);
        }
        EXPECT_EQ(recorder.completed, c.completions);
        // Takes the touched child away with its holder. The frame after it runs without a volume,
        // so the next case starts with a new contact.
        world.destroyImmediate(holder);
        frame();
    }
}

// The layer says obstacle, but no enemy script is found on the object. There is nothing to hand to
// the callback, so the object is named in the log instead, which records the line even in quiet
// mode.
TEST_F(PlayerBallScene, AnObstacleWithoutItsScriptIsLoggedNotReported) {
    manager->onLevelInit();
    frame();
    engine::Log::setQuiet(true);
    engine::Log::clearRecent();
    volume(world, "Bare rock", GameConstants::ENEMY_LAYER);
    frame();
    engine::Log::setQuiet(false);
    EXPECT_TRUE(recorder.failed.empty());
    bool logged = false;
    for (const auto& line : engine::Log::recent()) logged |= line.find("'Bare rock'") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(PlayerBallScene, AfterContinuingPastADisabledObstacleTheBallRollsThrough) {
    engine::SceneObject& bar = volume(world, "Bar", GameConstants::ENEMY_LAYER);
    // The bar is 2 deep, so its near face is at z = 5 and the ball, with radius 0.5, touches it at
    // about z = 4.5.
    bar.transform().setPosition({0.0f, 0.5f, 6.0f});
    auto& enemy = bar.addComponent<DefaultEnemyScript>();
    manager->onLevelInit();
    manager->onLevelStart();
    // Stops at the first contact; the limit of 120 frames keeps the test from hanging if none
    // comes.
    for (int i = 0; i < 120 && recorder.failed.empty(); ++i) {
        frame();
        manager->updatePlayerBallMovement(true);
    }
    ASSERT_EQ(recorder.failed.size(), 1u);
    manager->onLevelFailed();
    // Comes before the continue, since the ball still stands at the bar. Rolling on must bring no
    // second failure, and z = 8 lies past the bar's far face at 7.
    enemy.disableEnemy();
    manager->onLevelContinue();
    for (int i = 0; i < 60; ++i) {
        frame();
        manager->updatePlayerBallMovement(true);
    }
    EXPECT_EQ(recorder.failed.size(), 1u);
    EXPECT_GT(gameModel.playerBall.position.z, 8.0f);
}
