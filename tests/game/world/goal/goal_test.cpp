/*
 * Tests where the goal is placed on the path, how its spectator rows are filled and what the
 * celebration starts. The rows are filled during the first frame with the goal active, from the
 * engine's random source, so templates, rows and seed have to be set before it. GoalManager places
 * the goal in onLevelInit() and passes onLevelCompleted() on to the GoalScript, which sets off the
 * goal animation, the confetti and the spectators.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/fx/particle_system.h"
#include "game/model/game_constants.h"
#include "game/world/goal/goal_manager.h"
#include "game/world/goal/goal_script.h"
#include "game/world/world_test_scene.h"

namespace {

// The spectator controller gets these as states and no triggers. "Idle" is where a spectator
// waits, and the other three are the possible celebrations.
const std::vector<std::string> kSpectatorStates = {"Idle", "SpectatorAnimation1", "SpectatorAnimation2",
                                                    "SpectatorAnimation3"};

engine::Template spectator(const std::string& name, bool animated) {
    return {name, [animated, controller = recordingController({}, kSpectatorStates)](engine::SceneObject& root) {
                // The rows test expects z to be 0 after placement, so a kept template position
                // would show there, while the scale of 1.1 has to survive.
                root.transform().setLocalPosition({0.0f, 0.0f, 9.0f});
                root.transform().setLocalScale(glm::vec3(1.1f));
                if (!animated) return;
                // The controller sits below the spectator's root.
                engine::SceneObject& body = root.world().createObject("Body", &root.transform());
                body.addComponent<engine::Animator>(controller);
            }};
}

engine::ParticleSystem& confetti(engine::World& world, engine::SceneObject& goal, const char* name) {
    auto& system = world.createObject(name, &goal.transform()).addComponent<engine::ParticleSystem>();
    // Otherwise the system could be playing already, and isPlaying() would say nothing about the
    // celebration.
    system.playOnAwake = false;
    return system;
}

// The goal with its confetti, controller and `rows` spectator rows, beside a straight path of 20.
struct GoalScene : ::testing::Test, WorldTestScene {
    PathScript& path = makePath({{0, 2, 0}, {0, 2, 10}, {6, 2, 20}});
    engine::SceneObject& goal = world.createObject("Goal");
    // Null until build() has run, so a test calls build() before it uses the script.
    GoalScript* script = nullptr;

    void build(int rows, std::vector<engine::Template> templates) {
        goal.setActive(false);  // the designer's fields are in place before the first frame
        script = &goal.addComponent<GoalScript>();
        script->confettiBlast = &confetti(world, goal, "Blast");
        script->confettiSpray1 = &confetti(world, goal, "Spray1");
        script->confettiSpray2 = &confetti(world, goal, "Spray2");
        script->goalAnimatorController = &goal.addComponent<engine::Animator>(recordingController({"start"}));
        script->spectatorTemplates = std::move(templates);
        for (int r = 0; r < rows; ++r) {
            engine::SceneObject& row = world.createObject("Row" + std::to_string(r), &goal.transform());
            row.transform().setLocalPosition({0.0f, 0.0f, 3.0f + r});
            script->spectatorsRows.push_back(&row.transform());
        }
        goal.setActive(true);
    }
};

float angleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(glm::angle(glm::normalize(a * glm::inverse(b))));
}

} // namespace

TEST_F(GoalScene, TheGoalStandsHalfAUnitBeforeThePathsEndFacingBack) {
    build(0, {});
    GoalManager manager(*script, path);
    // Called without a frame before it, so the placement has to come from this call alone.
    manager.onLevelInit();
    EXPECT_EQ(goal.layer(), GameConstants::LEVEL_COMPLETED_LAYER);
    const auto point = path.calculatePointOnPath(path.getPathLength() - 0.5f);
    EXPECT_NEAR(glm::length(goal.transform().position() - point.position), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(goal.transform().position().y, 2.0f);  // the path's height there
    // Multiplying on the right makes the half turn about the up axis of the path's own orientation
    // at that point.
    const glm::quat expected = point.rotation * engine::angleAxis(180.0f, engine::kUp);
    EXPECT_LT(angleBetween(goal.transform().rotation(), expected), 1e-2f);
    // Facing back along the path.
    const glm::vec3 goalForward = goal.transform().forward();
    const glm::vec3 pathForward = point.rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(goalForward, pathForward), -1.0f, 1e-4f);
}

TEST_F(GoalScene, RowsHoldThreeToFiveSpacedSpectatorsIdlingOutOfStep) {
    // A scene per seed keeps the runs apart; the fixture's own goal stays unused. The seed has to
    // be set before scene.frame(), which makes the draws.
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        WorldTestScene scene;
        scene.engine.random().seed(seed);
        engine::SceneObject& g = scene.world.createObject("Goal");
        g.setActive(false);
        auto& s = g.addComponent<GoalScript>();
        s.spectatorTemplates = {spectator("A", true), spectator("B", true)};
        for (int r = 0; r < 3; ++r) s.spectatorsRows.push_back(&scene.world.createObject("Row", &g.transform()).transform());
        g.setActive(true);
        scene.frame();
        std::size_t total = 0;
        for (engine::Transform* row : s.spectatorsRows) {
            const std::size_t n = row->childCount();
            // Three fit even in the widest draw: the first stands at -2.2 at the latest and two
            // gaps of 4 lead to 5.8, inside 6.2. Five is a limit of its own, since gaps of 1 from
            // -6.2 would leave room for thirteen.
            EXPECT_GE(n, 3u);
            EXPECT_LE(n, 5u);
            total += n;
            for (std::size_t i = 0; i < n; ++i) {
                const engine::Transform& t = row->child(i);
                const float x = t.localPosition().x;
                EXPECT_GE(x, -6.2f);
                EXPECT_LE(x, 6.2f);
                // The row decides the place; the template's scale stands.
                EXPECT_EQ(t.localPosition().y, 0.0f);
                EXPECT_EQ(t.localPosition().z, 0.0f);
                EXPECT_EQ(t.localScale(), glm::vec3(1.1f));
                if (i == 0) {
                    EXPECT_LE(x, -2.2f + 1e-5f);
                } else {
                    const float gap = x - row->child(i - 1).localPosition().x;
                    EXPECT_GE(gap, 1.0f - 1e-5f);
                    EXPECT_LE(gap, 4.0f + 1e-5f);
                }
            }
        }
        ASSERT_EQ(s.spectatorAnimators.size(), total);
        // Start phases are random, so a few equal ones are tolerated: with 9 spectators at least 5
        // different values are needed.
        std::set<float> phases;
        for (engine::Animator* a : s.spectatorAnimators) {
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->currentStateName(0), "Idle");
            phases.insert(a->currentNormalizedTime(0));
        }
        EXPECT_GT(phases.size(), total / 2);
    }
}

TEST_F(GoalScene, TheCelebrationFiresTheGoalConfettiAndEveryAnimatedSpectator) {
    build(2, {spectator("Cheerer", true), spectator("Cardboard", false)});
    // Fills the rows; without it there would be no spectators to celebrate.
    frame();
    GoalManager manager(*script, path);
    manager.onLevelCompleted();
    frame();
    EXPECT_EQ(script->goalAnimatorController->currentStateName(0), "start");
    EXPECT_TRUE(script->confettiBlast->isPlaying());
    EXPECT_TRUE(script->confettiSpray1->isPlaying());
    EXPECT_TRUE(script->confettiSpray2->isPlaying());
    std::set<std::string> states;
    std::size_t cardboard = 0;
    for (engine::Animator* a : script->spectatorAnimators) {
        // A null entry keeps the list in step with the placed spectators, so code that walks the
        // list has to test for null.
        if (!a) {
            ++cardboard;
            continue;
        }
        states.insert(a->currentStateName(0));
    }
    // A spectator without controller is placed but never animated.
    std::size_t placed = 0;
    for (engine::Transform* row : script->spectatorsRows) placed += row->childCount();
    EXPECT_EQ(script->spectatorAnimators.size(), placed);
    for (const std::string& s : states) EXPECT_NE(s.find("SpectatorAnimation"), std::string::npos) << s;
    EXPECT_EQ(states.count("Idle"), 0u);
    // The default seed places both kinds.
    EXPECT_GT(cardboard, 0u);
    // Guards the loop over states above, which would pass on an empty set.
    EXPECT_FALSE(states.empty());
}

TEST_F(GoalScene, WithoutRowsTheCelebrationStillFiresGoalAndConfetti) {
    build(0, {});
    frame();
    EXPECT_TRUE(script->spectatorAnimators.empty());
    // Calls the script directly, without GoalManager; empty rows and templates must not stop the
    // rest.
    script->playGoalAnimations();
    frame();
    EXPECT_EQ(script->goalAnimatorController->currentStateName(0), "start");
    EXPECT_TRUE(script->confettiBlast->isPlaying());
    EXPECT_TRUE(script->confettiSpray2->isPlaying());
}
