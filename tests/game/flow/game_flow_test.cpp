/*
 * Plays whole levels through the real command sequences and checks what a player would come back
 * to: the scene that is active, the settings saved, the analytics event and the log lines. The
 * Flow fixture owns the engine and builds it on first use, so a test can arrange its files before
 * then; preferences set through it are what the next scene load reads. Most outcomes show only
 * after frames are stepped, because a scene asked for by a command replaces the current one at the
 * end of a frame. BrokenScenes points the same fixture at a temporary folder, where scene files
 * can be absent or damaged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/level_registries.h"
#include "engine/analytics/analytics_service.h"
#include "engine/attribution/attribution.h"
#include "engine/content/scene_file.h"
#include "engine/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "framework/commands/command.h"
#include "framework/views/ui_views_manager.h"
#include "game/flow/game_manager_script.h"
#include "game/flow/level_commands.h"
#include "game/flow/startup_manager_script.h"
#include "game/model/game_constants.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/goal/goal_script.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"
#include "support/temp_folder.h"

namespace {

using namespace RolvexGame;
using Model::LevelState;
using Model::UserOption;

constexpr float kFrame = 1.0f / 60.0f;
const std::filesystem::path kScenes = std::filesystem::path(ROLVEX_SOURCE_DIR) / "content" / "scenes";

// Counts the lines that contain the text, not its occurrences: a line holding it twice adds one.
// Tests use it to tell a message logged once from one repeated.
int count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// The game's own scene files (or a folder of test copies) in a headless engine whose settings
// live in memory.
struct Flow : ::testing::Test {
    // Read only when game() builds the engine, so a derived fixture may change it in its
    // constructor.
    std::filesystem::path folder = kScenes;
    content::LevelRegistries registries;
    const content::LevelRegistries r;
    // Declared before the engine on purpose: members are destroyed in reverse order, so the
    // engine, whose world was handed a reference to this source, goes first.
    std::unique_ptr<engine::FileSceneSource> files;
    std::unique_ptr<engine::Engine> engine;

    Flow() {
        engine::Log::setQuiet(true);
        // The log is shared by the whole process, so lines left by an earlier test would otherwise
        // be counted in this one.
        engine::Log::clearRecent();
    }
    ~Flow() override {
        // The engine is torn down here rather than with the members, so that anything it logs on
        // the way out still falls under the quiet setting.
        engine.reset();
        engine::Log::setQuiet(false);
    }

    // Builds the engine at the first call and again after engine.reset(). The old scene source is
    // replaced only while no engine exists, so no world is left with a reference to a destroyed
    // one. A rebuilt engine has empty preferences, so they must be set again before a scene is
    // loaded.
    engine::Engine& game() {
        if (!engine) {
            files = std::make_unique<engine::FileSceneSource>(folder, r.components, r.templates);
            engine = std::make_unique<engine::Engine>();
            engine->world().addSceneSource(*files);
        }
        return *engine;
    }
    std::string pref(std::string_view key) { return game().preferences().getString(key); }
    // Goes through game(), so the first call fixes the scene folder as well as storing the value.
    void setPref(std::string_view key, std::string_view value) { game().preferences().setString(key, value); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game().step(kFrame);
    }
    std::string sceneName() { return game().world().activeScene().name(); }
    // Loads a scene now and runs its first frame.
    GameManagerScript& level(const std::string& name) {
        // The load happens at once, but the manager builds its level in the frame that follows;
        // without that frame built() would still be false. The failure is thrown because a gtest
        // ASSERT cannot be used in a function that returns a value.
        game().world().loadSceneNow(name);
        frames(1);
        GameManagerScript* gm = game().world().findComponent<GameManagerScript>();
        if (!gm || !gm->built()) throw std::runtime_error(name + " did not build");
        return *gm;
    }
    // Hands all the commands over in one call, so several of them form one sequence run in the
    // order given.
    void run(GameManagerScript& gm, std::vector<std::shared_ptr<GameFramework::CommandsManager::Command>> commands) {
        gm.commandsManager()->execute(commands);
    }
    // The latest analytics event as "name level".
    std::string lastEvent() {
        const auto& events = game().system<engine::AnalyticsService>().recent();
        if (events.empty()) return "none";
        const auto& e = events.back();
        // An event without parameters reads as its name and a dash, so a comparison fails with a
        // readable text instead of reaching into nothing.
        return e.name + " " + (e.parameters ? e.parameters->at("level") : std::string("-"));
    }
    BaseEnemyScript& anObstacle() {
        BaseEnemyScript* enemy = game().world().findComponent<BaseEnemyScript>();
        if (!enemy) throw std::runtime_error("the level has no obstacle");
        return *enemy;
    }
};

// Follows one level from its load to its first roll: defaults first, then placement, then the same
// held finger before and after startLevel().
TEST_F(Flow, AFreshLevelStartsFromDefaultSettingsWithEverythingPlacedBeforeAnyScreen) {
    GameManagerScript& gm = level("Level1Scene");
    const Model::GameSettings& s = gm.gameModel.gameSettings;
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.levelDisplay, 1);
    EXPECT_TRUE(s.vibrate);
    EXPECT_EQ(s.currentItem, Model::PlayerBallEnum::Football);
    EXPECT_EQ(gm.gameModel.levelState, LevelState::LevelLoaded);

    // Ball at the path's start, goal near its end, camera behind the ball; no screen is open.
    const auto start = gm.pathScript()->calculatePointOnPath(0.0f).position;
    // Only x and z are compared, which leaves the ball free to sit at a height of its own above
    // the path.
    EXPECT_NEAR(gm.gameModel.playerBall.position.x, start.x, 1e-3f);
    EXPECT_NEAR(gm.gameModel.playerBall.position.z, start.z, 1e-3f);
    const auto end = gm.pathScript()->calculatePointOnPath(gm.pathScript()->getPathLength()).position;
    // The goal may stand up to one unit from the last point of the path, so this is a distance
    // check and not an equality.
    EXPECT_LT(glm::length(gm.goalScript()->transform().position() - end), 1.0f);
    const auto camera = game().world().findComponent<MainCameraScript>()->getCameraPosition();
    EXPECT_LT(camera.z, gm.gameModel.playerBall.position.z);
    EXPECT_EQ(gm.uiViewsManager()->getView(GameConstants::LEVEL_PROGRESS_VIEW), nullptr);

    // While the home screen would be up, a held finger samples touch but rolls nothing.
    game().input().press(engine::Input::kScript, {360.0f, 640.0f});
    frames(30);
    EXPECT_TRUE(gm.held());
    // Exactly zero after half a second of frames: the finger is seen, but the simulation has not
    // advanced at all.
    EXPECT_EQ(gm.playerManager()->ballMoveSimulation.distanceTravelled, 0.0f);
    EXPECT_EQ(gm.uiViewsManager()->getView(GameConstants::LEVEL_PROGRESS_VIEW), nullptr);

    // Once playing, the same finger rolls the ball and the progress bar follows it.
    gm.startLevel();
    frames(30);
    EXPECT_GT(gm.playerManager()->ballMoveSimulation.distanceTravelled, 1.0f);
    EXPECT_NE(gm.uiViewsManager()->getView(GameConstants::LEVEL_PROGRESS_VIEW), nullptr);
    // Nothing of a level's start is saved.
    EXPECT_FALSE(game().preferences().hasKey(GameConstants::PREFS_GAME_STATE_LEVEL_INT));
}

TEST_F(Flow, CompletingALevelSavesItThenTheLoadAdvancesAndWrapsAfterThirty) {
    struct Case {
        int level, display, nextLevel, nextDisplay;
    };
    // The level picks the scene and wraps after 30, while the display number just counts on: 30
    // shown as 30 becomes 1 shown as 31. The two need not agree beforehand either: 12 shown as 40
    // becomes 13 shown as 41.
    for (const Case c : {Case{7, 7, 8, 8}, Case{30, 30, 1, 31}, Case{12, 40, 13, 41}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Gives each case an engine with empty preferences, so a score found later can only come
        // from this case's own save.
        engine.reset();
        setPref(GameConstants::PREFS_GAME_STATE_LEVEL_INT, std::to_string(c.level));
        setPref(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, std::to_string(c.display));
        GameManagerScript& gm = level("Level" + std::to_string(c.level) + "Scene");
        gm.startLevel();
        run(gm, {std::make_shared<Commands::LevelCompletedCommand>(gm.gameModel)});
        EXPECT_EQ(gm.gameModel.levelState, LevelState::LevelCompleted);
        EXPECT_FALSE(gm.playerManager()->levelPlaying);
        EXPECT_TRUE(gm.goalScript()->confettiBlast->isPlaying());
        // Saved before the advance: a game ended here comes back to the completed level.
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_INT), std::to_string(c.level));
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_SCORE_INT), "0");
        // The event carries the number the player sees, not the scene's: level 12 displayed as 40
        // is reported as 40.
        EXPECT_EQ(lastEvent(), "Level Completed " + std::to_string(c.display));

        // The advance is saved as this command runs, before the scene changes, which is why the
        // preferences can be checked without stepping a frame.
        run(gm, {std::make_shared<Commands::LevelLoadCommand>(gm.gameModel)});
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_INT), std::to_string(c.nextLevel));
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT), std::to_string(c.nextDisplay));
        // The scene of the next level replaces this one at the end of the frame, and builds from
        // the saved settings.
        frames(2);
        EXPECT_EQ(sceneName(), "Level" + std::to_string(c.nextLevel) + "Scene");
        // The manager used so far went with its scene, so the new one has to be looked up; the old
        // reference must not be touched after the frames above.
        GameManagerScript* next = game().world().findComponent<GameManagerScript>();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->gameModel.gameSettings.level, c.nextLevel);
        EXPECT_EQ(next->gameModel.gameSettings.levelDisplay, c.nextDisplay);
        EXPECT_FALSE(next->gameModel.gameSettings.levelCompleted);
    }
}

TEST_F(Flow, AFailureSavesNothingARestartReloadsAndAContinueLoadsNothing) {
    setPref(GameConstants::PREFS_GAME_STATE_LEVEL_INT, "12");
    setPref(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, "12");
    GameManagerScript& gm = level("Level12Scene");
    gm.startLevel();
    BaseEnemyScript& enemy = anObstacle();
    run(gm, {std::make_shared<Commands::LevelFailedCommand>(gm.gameModel, &enemy)});
    EXPECT_EQ(gm.gameModel.levelState, LevelState::LevelFailed);
    EXPECT_FALSE(gm.playerManager()->levelPlaying);
    EXPECT_TRUE(gm.playerScript()->explodeParticleSystem->isPlaying());
    // The level keys were set by the test itself and would look the same after a save. The score
    // key was not, so its absence is what shows that nothing was written.
    EXPECT_FALSE(game().preferences().hasKey(GameConstants::PREFS_GAME_STATE_SCORE_INT));
    EXPECT_EQ(lastEvent(), "Level Failed 12");

    // Continued through a video: the level goes on in this scene.
    gm.gameModel.userOption = UserOption::Continue;
    // The same load command serves every ending; the user's option decides what it does after a
    // failure.
    run(gm, {std::make_shared<Commands::LevelLoadCommand>(gm.gameModel)});
    EXPECT_FALSE(game().world().sceneLoadPending());

    // Restarted: the same level again, nothing saved.
    gm.gameModel.userOption = UserOption::Restart;
    run(gm, {std::make_shared<Commands::LevelLoadCommand>(gm.gameModel)});
    // The restart is only requested at this point. The current scene stays until the next frame
    // ends, so its manager can still be read here.
    EXPECT_TRUE(game().world().sceneLoadPending());
    EXPECT_FALSE(game().preferences().hasKey(GameConstants::PREFS_GAME_STATE_SCORE_INT));
    frames(1);
    EXPECT_EQ(sceneName(), "Level12Scene");
    EXPECT_NE(game().world().findComponent<GameManagerScript>(), &gm);
}

// The test leaves userOption at Continue from the earlier failure. A completion has to win over
// that leftover choice; otherwise the load command would do nothing, as it does after a continued
// failure, and the player would be stuck on level 1.
TEST_F(Flow, ACompletionAfterAContinueLoadsTheNextLevel) {
    GameManagerScript& gm = level("Level1Scene");
    gm.startLevel();
    // A failure may come without an obstacle to blame, so the command has to accept null.
    run(gm, {std::make_shared<Commands::LevelFailedCommand>(gm.gameModel, nullptr)});
    gm.gameModel.userOption = UserOption::Continue;
    // These two steps stand in for the continue flow: the player manager resumes the ball and the
    // state returns to playing.
    gm.playerManager()->onLevelContinue();
    gm.gameModel.levelState = LevelState::LevelPlaying;
    run(gm, {std::make_shared<Commands::LevelCompletedCommand>(gm.gameModel),
             std::make_shared<Commands::LevelLoadCommand>(gm.gameModel)});
    frames(1);
    EXPECT_EQ(sceneName(), "Level2Scene");
}

TEST_F(Flow, RepeatedContactsStartOneSequenceUntilTheStateChangesBack) {
    GameManagerScript& gm = level("Level3Scene");
    gm.startLevel();
    BaseEnemyScript& enemy = anObstacle();
    // Two contacts in a row, as when the ball touches an obstacle in successive steps. The first
    // moves the state out of playing, and the second must then start nothing.
    gm.handleLevelFailed(enemy);
    gm.handleLevelFailed(enemy);
    EXPECT_EQ(count(engine::Log::recent(), "Level Failed!"), 1);
    // After a continue the level plays again, so the next contact fails it again.
    gm.playerManager()->onLevelContinue();
    gm.gameModel.levelState = LevelState::LevelPlaying;
    gm.handleLevelFailed(enemy);
    // The log is not cleared in between, so the total is two: one line from before the continue
    // and one from after it.
    EXPECT_EQ(count(engine::Log::recent(), "Level Failed!"), 2);

    gm.gameModel.levelState = LevelState::LevelPlaying;
    gm.handleLevelCompleted();
    gm.handleLevelCompleted();
    EXPECT_EQ(count(engine::Log::recent(), "Level Completed!"), 1);
}

TEST_F(Flow, ASavedLevelThatIsNotALevelPlaysTheNearestLevelAndKeepsTheRest) {
    struct Case {
        const char* stored;
        std::string logged;
        const char* scene;
        const char* savedAfter;
    };
    // Numbers outside 1 to 30 go to the nearer end, so 99 becomes 30 while -3 and 0 become 1. Text
    // that is no number has no nearest level and falls back to the default.
    for (const Case& c : {Case{"99", R"(key "level" held "99"; repaired to "30")", "Level30Scene", "30"},
                          Case{"-3", R"(key "level" held "-3"; repaired to "1")", "Level1Scene", "1"},
                          Case{"0", R"(key "level" held "0"; repaired to "1")", "Level1Scene", "1"},
                          Case{"seven", R"(key "level" holds "seven", which is not an int; using the default "1")",
                               "Level1Scene", "1"}}) {
        const char* stored = c.stored;
        SCOPED_TRACE(stored);
        engine.reset();
        engine::Log::clearRecent();
        setPref(GameConstants::PREFS_GAME_STATE_LEVEL_INT, stored);
        // A display number above 30 is valid, since it does not wrap. It must come through the
        // repair of its neighbour unchanged, as must the score.
        setPref(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, "57");
        setPref(GameConstants::PREFS_GAME_STATE_SCORE_INT, "1234");
        setPref(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, "True");
        game().world().registerScene("StartupScene", [](engine::World& w, engine::Scene&) {
            w.createObject("Startup Manager").addComponent<StartupManagerScript>();
        });
        game().world().loadSceneNow("StartupScene");
        frames(2);
        EXPECT_EQ(sceneName(), c.scene);
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_INT), c.savedAfter);
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT), "57");
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_SCORE_INT), "1234");
        // The quotes are part of the search, so only lines naming this exact key match. One line
        // for the whole start means the level scene, reading the settings after the repair, found
        // nothing more to report.
        EXPECT_EQ(count(engine::Log::recent(), "\"level\""), 1) << c.logged;
        EXPECT_GE(count(engine::Log::recent(), c.logged), 1) << c.logged;
    }
}

// Test copies of the real scenes in a folder of their own.
struct BrokenScenes : Flow {
    testsupport::TempFolder temp;
    // Runs after the Flow constructor and before any call to game(), so the engine is built on the
    // temporary folder.
    BrokenScenes() { folder = temp.path(); }
    // Fails with an exception if the scene is already in the folder, so each one is copied once
    // per test.
    void copy(const std::string& name) { std::filesystem::copy_file(kScenes / (name + ".json"), folder / (name + ".json")); }
    // Replaces any earlier file of that name. The stream is a temporary, so the text is flushed
    // and the file closed by the end of the statement, before a load can read it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / (name + ".json")) << text; }
    // Reads the game's own scene, not the test copy, so every edit starts from unaltered text.
    std::string text(const std::string& name) {
        std::ifstream in(kScenes / (name + ".json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The level number moves with every level passed over, so it never falls behind the scene.
TEST_F(BrokenScenes, ALevelThatCannotBeLoadedIsPassedOverAndTheLevelNumberMovesWithIt) {
    copy("Level1Scene");
    copy("Level7Scene");
    // The JSON stops inside the object list, so the file exists but cannot be parsed; level 6
    // covers the other way to fail.
    write("Level5Scene", "{\"format\": 1, \"objects\": [");
    // Level 6 has no file at all.
    GameManagerScript& gm = level("Level1Scene");
    // Set only in the running model, not in the preferences. The level was not completed, so the
    // load tries 5 itself, then 6, then 7: two levels passed over, which takes the display from 35
    // to 37.
    gm.gameModel.gameSettings.level = 5;
    gm.gameModel.gameSettings.levelDisplay = 35;
    gm.gameModel.gameSettings.score = 700;
    run(gm, {std::make_shared<Commands::LevelLoadCommand>(gm.gameModel)});
    frames(1);
    EXPECT_EQ(sceneName(), "Level7Scene");
    EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_INT), "7");
    EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT), "37");
    EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_SCORE_INT), "700");
    const auto log = engine::Log::recent();
    EXPECT_EQ(count(log, "Level5Scene.json"), 1);
    // A single summary names the first level that failed and the one finally loaded, rather than
    // one line for every step between.
    EXPECT_EQ(count(log, "Level 5 cannot be loaded; going on with level 7"), 1);
}

TEST_F(BrokenScenes, ATemplateOfTheWrongKindNamesTheFieldAndTheGameGoesOnWithTheNextLevel) {
    // These fragments must match the scene file character for character. If its formatting
    // changes, find() returns npos and the replace below throws instead of testing an unedited
    // level.
    const std::string goal = R"("goalTemplate": "Goal")";
    const std::string ball = R"("playerBallTemplate": "PlayerBall")";
    const struct {
        std::string field, wrong, logged;
    } cases[] = {
        {goal, R"("goalTemplate": "ObstacleCone")",
         "field 'GameManagerScript.goalTemplate': template 'ObstacleCone' has no GoalScript on its root"},
        {ball, R"("playerBallTemplate": "Goal")",
         "field 'GameManagerScript.playerBallTemplate': template 'Goal' has no PlayerScript on its root"},
    };
    copy("StartupScene");
    copy("Level4Scene");
    setPref(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, "True");
    for (const auto& c : cases) {
        std::string level3 = text("Level3Scene");
        level3.replace(level3.find(c.field), c.field.size(), c.wrong);
        // The engine stays alive across both cases, so the second relies on the file being read
        // again at each load.
        write("Level3Scene", level3);
        // Needed in every round, because the case before has moved the saved level on to 4.
        setPref(GameConstants::PREFS_GAME_STATE_LEVEL_INT, "3");
        setPref(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, "3");
        engine::Log::clearRecent();
        // The file is refused as it is read, before anything of the level is built or runs.
        game().world().loadSceneNow("StartupScene");
        frames(2);
        const auto log = engine::Log::recent();
        EXPECT_EQ(count(log, "Level3Scene.json"), 1) << c.logged;
        EXPECT_EQ(count(log, c.logged), 1) << c.logged;
        EXPECT_EQ(count(log, "Level 3 cannot be loaded; going on with level 4"), 1);
        EXPECT_EQ(sceneName(), "Level4Scene");
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_INT), "4");
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT), "4");
    }
}

TEST_F(BrokenScenes, AScreenWithoutItsTemplateIsNamedAndTheLevelStillBuilds) {
    std::string level2 = text("Level2Scene");
    // The trailing comma and space belong to the fragment, so that erasing it leaves valid JSON
    // and only the field is missing.
    const std::string rate = R"("rateViewTemplate": "RateView", )";
    level2.erase(level2.find(rate), rate.size());
    write("Level2Scene", level2);
    GameManagerScript& gm = level("Level2Scene");
    EXPECT_EQ(gm.gameModel.levelState, LevelState::LevelLoaded);
    EXPECT_EQ(count(engine::Log::recent(),
                    "Level2Scene: GameManagerScript.rateViewTemplate names no template, so the 'rate_view' screen "
                    "never opens"),
              1);
    // Counts the general wording too, so a report about any other screen would fail the test.
    EXPECT_EQ(count(engine::Log::recent(), "names no template"), 1);
}

// Parses the text directly, without an engine, so the rejection is shown to come from reading the
// file and not from building the level.
TEST_F(BrokenScenes, ALevelSceneWithoutItsRequiredTemplatesIsRejectedWithTheField) {
    std::string level3 = text("Level3Scene");
    const std::string ball = R"("playerBallTemplate": "PlayerBall", )";
    level3.erase(level3.find(ball), ball.size());
    const content::LevelRegistries r;
    try {
        engine::SceneFile::parse(level3, "Level3Scene.json", r.components, r.templates);
        FAIL() << "a level without its ball loaded";
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("playerBallTemplate"), std::string::npos) << e.what();
        // The message must name the object as well as the field. The space matters: the component
        // name GameManagerScript would not satisfy this search.
        EXPECT_NE(std::string(e.what()).find("Game Manager"), std::string::npos) << e.what();
    }
}

TEST_F(Flow, AStartAfterConsentLoadsTheSavedLevelInTheSameFrame) {
    setPref(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, "True");
    setPref(GameConstants::PREFS_GAME_STATE_LEVEL_INT, "9");
    game().world().loadSceneNow("StartupScene");
    // Asking with the same key gives the client the startup scene uses, so its connections can
    // still be counted after that scene has been replaced.
    auto& attribution = game().system<engine::Attribution>().sharedClient(GameConstants::ATTRIBUTION_API_KEY);
    frames(1);
    EXPECT_EQ(sceneName(), "Level9Scene");
    EXPECT_EQ(attribution.connections().size(), 1u);
}

TEST_F(Flow, TheStartupSceneConnectsAttributionOnEveryResumeAndNotOnPause) {
    // Consent never given: the scene stays while the consent screen waits.
    game().world().loadSceneNow("StartupScene");
    auto& attribution = game().system<engine::Attribution>().sharedClient(GameConstants::ATTRIBUTION_API_KEY);
    frames(1);
    ASSERT_EQ(sceneName(), "StartupScene");
    EXPECT_EQ(attribution.connections().size(), 1u);
    game().setPaused(true);
    // Still the one connection from the start: pausing adds none.
    EXPECT_EQ(attribution.connections().size(), 1u);
    game().setPaused(false);
    game().setPaused(true);
    game().setPaused(false);
    // One from the start and one from each of the two resumes; the two pauses add nothing.
    EXPECT_EQ(attribution.connections().size(), 3u);
    // The key itself never reaches the log.
    for (const std::string& line : engine::Log::recent())
        EXPECT_EQ(line.find(GameConstants::ATTRIBUTION_API_KEY), std::string::npos) << line;
}

} // namespace
