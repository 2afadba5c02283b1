// A player who waits on the home screen meets the level's beats already moving: the same hands,
// begun later, can lose where they won from the scene's first frame, and the search can look for
// the run of a player who comes late and plays to what the beats do.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/level_registries.h"
#include "content/proof/level_search.h"

namespace {

namespace proof = content::proof;
using proof::HumanModel;
using proof::IdleStart;
using proof::LevelRun;

std::filesystem::path scenesDir() { return std::filesystem::path(ROLVEX_SOURCE_DIR) / "content" / "scenes"; }

TEST(IdleStart, AWaitBeforeTheFirstPressMovesTheOutcomeWithTheSameHands) {
    const std::filesystem::path scenes = scenesDir();
    const content::LevelRegistries registries;
    // Holding all the way through level 2 wins from the first frame but meets a turning bar
    // after a wait of a second.
    const LevelRun run = LevelRun::load(proof::pinnedRunFile(scenes, "Level2Scene"));
    const proof::RunFigures now = proof::runFigures(registries, scenes, "Level2Scene", run, 2, 40.0f);
    const proof::RunFigures later =
        proof::runFigures(registries, scenes, "Level2Scene", run, 2, 40.0f, IdleStart::fixed(1.0));
    EXPECT_EQ(now.person.wins, 100);
    EXPECT_LT(later.person.wins, 50);

    // The hands are those of the trials without the wait, begun later.
    ASSERT_EQ(later.person.runs.size(), now.person.runs.size());
    for (std::size_t k = 0; k < now.person.runs.size(); ++k)
        EXPECT_NEAR(later.person.runs[k].switches.front(), now.person.runs[k].switches.front() + 1.0, 1e-9) << k;

    // Drawn per trial, the waits fall within the range and differ between trials.
    const proof::RunFigures home =
        proof::runFigures(registries, scenes, "Level2Scene", run, 2, 40.0f, IdleStart::homeScreen());
    double least = 1e9, most = 0.0;
    for (const LevelRun& r : home.person.runs) {
        least = std::min(least, r.switches.front());
        most = std::max(most, r.switches.front());
    }
    EXPECT_GE(least, run.switches.front() + 0.5 - HumanModel::JITTER);
    EXPECT_LE(most, run.switches.front() + 8.0 + HumanModel::JITTER);
    EXPECT_GT(most - least, 4.0);
}

TEST(IdleStart, ASearchFromALateStartPressesNoSoonerAndWins) {
    const std::filesystem::path scenes = scenesDir();
    const content::LevelRegistries registries;
    proof::SearchOptions late;
    late.earliestPress = 1.0;
    const proof::SearchResult found = proof::searchMostForgivingRun(registries, scenes, "Level2Scene", late);
    ASSERT_TRUE(found.won) << found.furthestCause;
    EXPECT_GE(found.run.frames().front(), LevelRun{{1.0}}.frames().front());
}

} // namespace
