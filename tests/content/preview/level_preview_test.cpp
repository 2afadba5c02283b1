/*
 * Plays whole levels through LevelPreview, from scene JSON written to a temporary folder to the
 * outcome of the run. Most tests call open() to write, load and start a level. Then play() runs a
 * timed script headless and returns the outcome, or holdFor() and frames() step the engine by hand
 * so that the time between an outcome and the restart can be looked at. play() dereferences the
 * preview, so open() has to come first. The last test builds its previews itself, because there
 * start() is expected to throw.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/preview/level_preview.h"
#include "content/level_registries.h"
#include "engine/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "game/flow/game_manager_script.h"
#include "game/world/goal/goal_script.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"
#include "support/temp_folder.h"

namespace {

using content::preview::LevelOutcome;
using content::preview::LevelPreview;
using content::preview::distanceOf;

constexpr float kFrame = 1.0f / 60.0f;

// The object that runs every level, with the templates the level scenes give it.
const char* kGameManager = R"({"name": "Game Manager", "components": [{"type": "GameManagerScript",
    "playerBallTemplate": "PlayerBall", "playerBallFactoryTemplate": "PlayerBallFactory", "goalTemplate": "Goal",
    "levelProgressViewTemplate": "LevelProgressView"}]})";

// A straight course of 30 along +z with the real templates; `extra` objects go in as written.
std::string course(const std::string& extra = "") {
    // `extra` is pasted straight after the UI camera, so it must bring its own leading comma, as
    // kBlockOnTheLine does. The comma before the game manager is added here, which keeps the list
    // valid when `extra` is empty.
    return R"({"format": 1, "objects": [
      {"name": "Path", "components": [{"type": "PathScript",
        "bezierPath": {"anchors": [[0, 0, 0], [0, 0, 30]]}}]},
      {"template": "Road"},
      {"template": "MainCamera", "name": "Main Camera", "position": [0, 18, -5.5]},
      {"template": "UICamera", "name": "UI Camera"})" +
           extra + ", " + kGameManager + "]}";
}
const char* kBlockOnTheLine = R"(, {"template": "ObstacleBlock", "name": "Wall", "position": [0, 0, 15]})";

struct PreviewFixture : ::testing::Test {
    testsupport::TempFolder folder;
    const content::LevelRegistries r;
    engine::Engine engine;
    std::unique_ptr<LevelPreview> preview;

    PreviewFixture() { engine::Log::setQuiet(true); }
    ~PreviewFixture() override {
        // Reset by hand so that the preview is torn down while the log is still quiet; left to the
        // member's own destruction, it would go after logging is back on.
        preview.reset();
        engine::Log::setQuiet(false);
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder.path() / (name + ".json")) << text;
    }
    LevelPreview& open(const std::string& text, const std::string& name = "TestLevel") {
        write(name, text);
        // When a test opens a second level, the new preview is constructed before the assignment
        // destroys the old one, so both exist for a moment on the same engine. start() runs only
        // once the old one is gone.
        preview = std::make_unique<LevelPreview>(engine, r.components, r.templates, folder.path(), name);
        preview->start();
        return *preview;
    }
    LevelOutcome play(const std::string& script, int frames = 60 * 30) {
        engine::ScriptedInput input = engine::ScriptedInput::parse(script, "test script");
        engine::LoopOptions loop;
        loop.script = &input;
        loop.frames = frames;
        return runPreviewHeadless(engine, *preview, loop);
    }
    // Holds the finger down from the first frame for `seconds` of frames.
    void holdFor(float seconds) {
        // Nothing here releases the finger, so it stays down through later calls of frames(); the
        // restart tests count on that.
        engine.input().press(engine::Input::kScript, {360.0f, 640.0f});
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) engine.step(kFrame);
    }
    void frames(float seconds) {
        // The added 0.5 rounds to the nearest frame. Callers pass computed times, and a product
        // that falls just under a whole number, such as 11.9999, must give 12 steps and not 11.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.step(kFrame);
    }
};

TEST_F(PreviewFixture, HoldingRollsTheBallToTheGoal) {
    open(course());
    LevelOutcome outcome = play("0 down\n");
    EXPECT_TRUE(outcome.won) << outcome.describe();
    EXPECT_FLOAT_EQ(outcome.pathLength, 30.0f);
    // The goal's trigger stands just before the path's end.
    EXPECT_GT(outcome.distance, 27.0f);
    EXPECT_LT(outcome.distance, 30.0f);
    // 0.4 s to top speed, then about 12 units a second.
    EXPECT_NEAR(outcome.time, 2.6f, 0.25f);
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with "won in ".
    EXPECT_EQ(outcome.describe().rfind("won in ", 0), 0u) << outcome.describe();
}

TEST_F(PreviewFixture, TouchingAnObstacleLosesAndNamesIt) {
    open(course(kBlockOnTheLine));
    LevelOutcome outcome = play("0 down\n");
    EXPECT_FALSE(outcome.won);
    EXPECT_EQ(outcome.cause, "hit 'Wall'");
    // The block is 0.54 deep with its middle at 15; the ball's collider is 0.45 round.
    EXPECT_NEAR(outcome.distance, 15.0f - 0.27f - 0.45f, 0.25f);
    EXPECT_EQ(outcome.describe().rfind("lost at ", 0), 0u);
    EXPECT_NE(outcome.describe().find("(hit 'Wall')"), std::string::npos);
}

TEST_F(PreviewFixture, LettingGoBrakesAndARunThatStandsStillEnds) {
    open(course(kBlockOnTheLine));
    // Down for a second (about 9.6 units), then up: the ball stops about 1.8 further on.
    LevelOutcome outcome = play("0 down\n1 up\n");
    EXPECT_FALSE(outcome.won);
    EXPECT_EQ(outcome.cause, "stood still with no more input");
    // Speeding up to 12 over 0.4 s covers about 2.4, the other 0.6 s about 7.2, and braking 1.8:
    // 11.4 in all. That is short of the block, which the ball would touch at about 14.3, so the
    // run ends by standing still.
    EXPECT_NEAR(outcome.distance, 11.4f, 0.4f);
    // Braking evenly from 12 to 0 over 1.8 units takes 0.3 s, so the ball stops at about 1.3 s.
    EXPECT_NEAR(outcome.time, 1.3f, 0.1f);
    // No input at all: the ball never moves.
    open(course());
    LevelOutcome idle = play("");
    EXPECT_EQ(idle.distance, 0.0f);
    EXPECT_EQ(idle.cause, "stood still with no more input");
}

TEST_F(PreviewFixture, ARunThatRunsOutOfFramesIsLost) {
    open(course());
    // 30 frames are half a second, far less than the 2.6 s or so a win takes, so only the frame
    // limit can end this run.
    LevelOutcome outcome = play("0 down\n", 30);
    EXPECT_FALSE(outcome.won);
    EXPECT_EQ(outcome.cause, "ran out of frames");
    EXPECT_NEAR(outcome.time, 0.5f, 1e-3f);
}

TEST_F(PreviewFixture, AFailureExplodesTheBallAndRestartsTheLevelASecondLater) {
    open(course(kBlockOnTheLine));
    // The ball reaches the block at about 1.4 s, so after two seconds the failure is some 0.6 s
    // old and the restart is still ahead.
    holdFor(2.0f);
    ASSERT_TRUE(preview->outcome());
    EXPECT_FALSE(preview->outcome()->won);
    GameManagerScript* failed = preview->level();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->gameModel.levelState, RolvexGame::Model::LevelState::LevelFailed);
    EXPECT_FALSE(failed->playerManager()->levelPlaying);
    EXPECT_TRUE(failed->playerScript()->explodeParticleSystem->isPlaying());

    // Still held: nothing moves until the restart, which comes a second after the failure.
    const float failedAt = preview->outcome()->time;
    const float distance = distanceOf(*failed);
    // Takes off the time already stepped since the failure and stops 0.1 s short of the restart.
    // With a failure at 1.4 s that is 1 - 0.6 - 0.1 = 0.3 s. The 0.2 s stepped afterwards then
    // crosses the restart.
    frames(LevelPreview::RESTART_AFTER_FAILURE - (2.0f - failedAt) - 0.1f);
    EXPECT_EQ(preview->runs(), 1);
    EXPECT_EQ(distanceOf(*failed), distance);
    frames(0.2f);
    EXPECT_EQ(preview->runs(), 2);
    ASSERT_NE(preview->level(), nullptr);
    EXPECT_FALSE(preview->outcome());
    EXPECT_EQ(preview->level()->gameModel.levelState, RolvexGame::Model::LevelState::LevelPlaying);
    // The finger is still down, so the new ball may already be rolling, but in about 0.1 s it gets
    // nowhere near one unit.
    EXPECT_LT(distanceOf(*preview->level()), 1.0f);
}

TEST_F(PreviewFixture, ReachingTheGoalCelebratesThenRestarts) {
    open(course());
    holdFor(3.5f);
    ASSERT_TRUE(preview->outcome());
    ASSERT_TRUE(preview->outcome()->won);
    GameManagerScript* won = preview->level();
    EXPECT_EQ(won->gameModel.levelState, RolvexGame::Model::LevelState::LevelCompleted);
    EXPECT_TRUE(won->goalScript()->confettiBlast->isPlaying());
    // The ball stays at the goal while the finger stays down.
    const float distance = distanceOf(*won);
    frames(1.0f);
    EXPECT_EQ(distanceOf(*won), distance);
    EXPECT_EQ(preview->runs(), 1);
    // With the second above, this makes the full celebration time since the checks, and the win
    // came about 0.9 s before them. The restart is therefore past, while the new run is too young
    // to have an outcome of its own.
    frames(LevelPreview::RESTART_AFTER_CELEBRATION - 1.0f);
    EXPECT_EQ(preview->runs(), 2);
    ASSERT_NE(preview->level(), nullptr);
    EXPECT_FALSE(preview->outcome());
    EXPECT_EQ(preview->level()->gameModel.levelState, RolvexGame::Model::LevelState::LevelPlaying);
}

TEST_F(PreviewFixture, WithoutRestartsTheFirstOutcomeStays) {
    open(course(kBlockOnTheLine));
    preview->setRestarts(false);
    holdFor(2.0f);
    // Five seconds in all, well past the point where a restart would have come after a hit at
    // about 1.4 s.
    frames(3.0f);
    EXPECT_EQ(preview->runs(), 1);
    ASSERT_TRUE(preview->outcome());
    EXPECT_EQ(preview->outcome()->cause, "hit 'Wall'");
}

TEST_F(PreviewFixture, SceneProblemsAreReportedWithTheFile) {
    // open() is not used because it would write the file that has to be absent here. The
    // constructor stands outside the try, so the error is expected from start().
    preview = std::make_unique<LevelPreview>(engine, r.components, r.templates, folder.path(), "Level99Scene");
    try {
        preview->start();
        FAIL() << "a missing scene started";
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("Level99Scene"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(folder.path().string()), std::string::npos) << e.what();
    }

    write("NoPath", std::string(R"({"format": 1, "objects": [{"template": "MainCamera"}, )") + kGameManager + "]}");
    preview = std::make_unique<LevelPreview>(engine, r.components, r.templates, folder.path(), "NoPath");
    EXPECT_THROW(
        {
            try {
                preview->start();
            } catch (const engine::SceneError& e) {
                EXPECT_STREQ(e.what(), "NoPath.json: no object has a PathScript, so the level has no path");
                // EXPECT_THROW sees only what leaves the block, so the error is thrown on after
                // its text has been compared.
                throw;
            }
        },
        engine::SceneError);

    // The JSON itself is well formed; it is the value 3 for `reverse` that must be refused, with
    // the file and the field named.
    write("Broken", R"({"format": 1, "objects": [{"template": "RotatingBar", "fields": {"RotatingBarEnemyScript": {"reverse": 3}}}]})");
    preview = std::make_unique<LevelPreview>(engine, r.components, r.templates, folder.path(), "Broken");
    try {
        preview->start();
        FAIL() << "a broken scene started";
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("reverse"), std::string::npos) << e.what();
    }
}

} // namespace
