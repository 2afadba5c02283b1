// Every level can be won by holding and letting go, and from level 3 on holding all the way loses.
// The search finds a run; the preview then plays that run from a fresh load, through scripted
// touches, exactly as `rolvex --scene NAME --preview --headless --input FILE` would.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/content_paths.h"
#include "content/level_registries.h"
#include "content/proof/level_search.h"

namespace {

using content::preview::LevelOutcome;
using content::proof::LevelRun;
using content::proof::playRun;
using content::proof::searchWinningRun;
using content::proof::SearchResult;

std::filesystem::path scenesDir() { return std::filesystem::path(ROLVEX_SOURCE_DIR) / "content" / "scenes"; }

// Where the winning runs are written, so a designer can watch one in the window:
// rolvex --scene Level7Scene --preview --input level_runs/Level7Scene.txt
std::filesystem::path runsDir() { return std::filesystem::current_path() / "level_runs"; }

class LevelProof : public ::testing::TestWithParam<int> {};

TEST_P(LevelProof, HasAWinningRunAndHoldingAllTheWayIsNotOne) {
    const int level = GetParam();
    const std::string scene = "Level" + std::to_string(level) + "Scene";
    const content::LevelRegistries registries;

    SearchResult found = searchWinningRun(registries, scenesDir(), scene);
    ASSERT_TRUE(found.won) << scene << ": no winning run; the furthest any run got is " << found.furthest << " of "
                           << found.pathLength << " (" << found.furthestCause << ")";

    // The run wins when the preview plays it from the start, and at the time the search saw.
    const int frames = static_cast<int>(found.time * 60.0f) + 120;
    LevelOutcome replay = playRun(registries, scenesDir(), scene, found.run, frames);
    EXPECT_TRUE(replay.won) << scene << ": the run found does not win when played: " << replay.describe() << "\n"
                            << found.run.inputScript();
    EXPECT_NEAR(replay.time, found.time, 1e-3f) << scene;

    LevelOutcome holding =
        playRun(registries, scenesDir(), scene, LevelRun::holdingAllTheWay(1), frames + 60 * 60);
    if (level >= 3) {
        EXPECT_FALSE(holding.won) << scene << ": holding all the way wins: " << holding.describe();
    }

    std::filesystem::create_directories(runsDir());
    std::ofstream(runsDir() / (scene + ".txt")) << found.run.inputScript();
    std::printf("%-13s won in %5.1f s with %3d decisions (length %5.1f); holding all the way: %s\n", scene.c_str(),
                found.time, found.decisionSteps(), found.pathLength, holding.describe().c_str());
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelProof, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
