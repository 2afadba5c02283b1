// The proof's person: a plan of cues a person can read, trials that replay from their seeds,
// presses timed by what is on screen rather than by the clock, and fingers that the real game,
// from start-up through the home screen, plays to the very same end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <string>

#include "content/level_registries.h"
#include "content/proof/person.h"
#include "engine/input/scripted_input.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

namespace proof = content::proof;
using proof::Cue;
using proof::Person;
using proof::PersonTrial;
using proof::Plan;

std::filesystem::path scenesDir() { return std::filesystem::path(ROLVEX_SOURCE_DIR) / "content" / "scenes"; }

TEST(PersonPlan, ItsTextReadsBackAndABadLineIsNamed) {
    const Plan plan{{{Cue::Kind::Turn, "Bar 1", 0.405},
                     {Cue::Kind::Short, "Runners 2", 5.25},
                     {Cue::Kind::Turn, "Glove 3", 0.0},
                     {Cue::Kind::Short, "Bar 4", -1.5},
                     {Cue::Kind::Now, "", 0.0}}};
    const std::string text = plan.text({"a comment"}, {"its arm 73 degrees on", "", "", "", ""});
    EXPECT_NE(text.find("hold when 'Bar 1' is 40.5 % round (its arm 73 degrees on)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("let go 1.50 units past 'Bar 4'\n"), std::string::npos) << text;
    EXPECT_EQ(Plan::parse(text, "plan"), plan);

    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"hold at once\nhold at once\n", "Level4Scene.txt:2: a plan alternates hold and let go"},
        {"let go at once\n", "Level4Scene.txt:1: a plan alternates"},
        {"# fine\nhold when the bar looks right\n", "Level4Scene.txt:2: not a cue"},
        {"hold when 'Bar 1' is 120 % round\n", "Level4Scene.txt:1: a turn is from 0 to 100 %"},
    };
    for (const Case& c : cases) {
        try {
            Plan::parse(c.text, "Level4Scene.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// Bars turn at 80 degrees a second, so an arm looks the same every 135 frames.
TEST(Person, GoesWhenTheBeatIsWhereThePlanSaysWhateverTheWait) {
    const content::LevelRegistries registries;
    const Plan plan{{{Cue::Kind::Now, "", 0.0}, {Cue::Kind::Short, "Bar 1", 9.0}, {Cue::Kind::Turn, "Bar 1", 0.3}}};
    const std::vector<PersonTrial> trials{{1.0, 11}, {1.0 + 2.25, 11}, {1.0, 11}, {1.7, 11}, {1.0, 12}};
    const proof::PersonTrials t =
        proof::playPerson(registries, scenesDir(), "Level3Scene", plan, Person::typical(), trials, 12.0f);
    ASSERT_EQ(t.trials(), 5);
    for (const auto& o : t.outcomes) {
        ASSERT_EQ(o.fingers.switches.size(), 3u) << o.outcome.describe();
        EXPECT_GE(o.reaction, 0.2);
        EXPECT_LE(o.reaction, 0.3);
        // Not before the wait is over, and a reaction time after it, give or take the hand.
        EXPECT_GE(o.fingers.switches.front(), o.trial.wait + o.reaction - 0.1 - 1e-9);
        EXPECT_LE(o.fingers.switches.front(), o.trial.wait + o.reaction + 0.1 + 1.0 / 60.0);
    }
    const auto go = [&](int k) { return t.outcomes[k].fingers.frames().back(); };
    EXPECT_EQ(go(1) - go(0), 135) << "a bar's half turn later, the same go";
    EXPECT_EQ(t.outcomes[2].fingers.switches, t.outcomes[0].fingers.switches) << "the same trial again";
    EXPECT_NE(t.outcomes[4].reaction, t.outcomes[0].reaction) << "another seed, another reaction";
    // Standing still later, the person goes at the same look of the arm: the same time or the next
    // time round, never in between.
    const int apart = go(3) - go(0);
    EXPECT_TRUE(apart == 0 || apart == 135) << apart;
}

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the game's log says of the level after `frames` frames from start-up.
std::string gameEnd(const std::filesystem::path& dir, int level, const std::string& script, int frames) {
    const std::filesystem::path data = dir / fmt::format("data{}", frames);
    proof::writeSavedGame(data, level);
    const auto r = testsupport::run(ROLVEX_BINARY, {"--headless", "--frames", std::to_string(frames), "--data-dir",
                                                    data.string(), "--input", script});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string log = read(data / "rolvex.log");
    EXPECT_NE(log.find("Loading level " + std::to_string(level)), std::string::npos) << log;
    if (log.find("Level Completed!") != std::string::npos) return "won";
    if (log.find("Level Failed!") != std::string::npos) return "lost";
    return "playing";
}

class PersonInTheGame : public ::testing::TestWithParam<int> {};

// A trial of the person, waits and seeds of the test's own choosing, ends in the game on the very
// frame it ends in the proof.
TEST_P(PersonInTheGame, TheEmittedFingersEndTheSameInTheGame) {
    const int level = GetParam();
    const std::string scene = "Level" + std::to_string(level) + "Scene";
    const content::LevelRegistries registries;
    const Plan plan = Plan::load(proof::committedPlanFile(scenesDir(), scene));
    const PersonTrial trial{0.55 + std::fmod(level * 2.71, 7.4), static_cast<std::uint32_t>(9000 + level)};
    const proof::PersonTrials t =
        proof::playPerson(registries, scenesDir(), scene, plan, Person::typical(), {trial}, 70.0f);
    const proof::PersonOutcome& o = t.outcomes.front();
    ASSERT_FALSE(o.fingers.switches.empty()) << scene;

    testsupport::TempFolder dir;
    const std::filesystem::path script = dir.path() / "fingers.txt";
    std::ofstream(script) << proof::gameInputScript(o.fingers, {});
    // The proof's level time ends at the end of the frame the ball touched: that frame, and the
    // game's frames before the level.
    const int frames = static_cast<int>(std::lround(o.outcome.time * 60.0f)) + proof::GAME_FRAMES_BEFORE_LEVEL;
    const bool ended = o.outcome.won || o.outcome.cause.starts_with("hit");
    const std::string proofEnd = o.outcome.won ? "won" : ended ? "lost" : "playing";
    EXPECT_EQ(gameEnd(dir.path(), level, script.string(), frames), proofEnd) << scene << ": " << o.outcome.describe();
    if (ended) {
        EXPECT_EQ(gameEnd(dir.path(), level, script.string(), frames - 1), "playing")
            << scene << ": the game ends a frame early; the proof: " << o.outcome.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, PersonInTheGame, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
