// Every level can be won at a person's pace: the proof searches for the most forgiving run and
// plays it with each press and release landing up to a tenth of a second off, as a hand's do,
// in trials seeded by the level so they replay exactly. The run and its figures are kept in
// content/proof/runs as an input script the preview replays:
//   rolvex --scene Level7Scene --preview --input content/proof/runs/Level7Scene.txt
// After changing a level, ROLVEX_WRITE_LEVEL_RUNS=1 ctest --preset debug -R LevelProof writes the
// runs the proof finds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <string>

#include "content/level_registries.h"
#include "content/proof/level_search.h"

namespace {

using content::preview::LevelOutcome;
using content::proof::HumanModel;
using content::proof::LevelRun;
using content::proof::SearchResult;
namespace proof = content::proof;

std::filesystem::path sourceDir() { return std::filesystem::path(ROLVEX_SOURCE_DIR); }
std::filesystem::path scenesDir() { return sourceDir() / "content" / "scenes"; }

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelProof : public ::testing::TestWithParam<int> {
protected:
    std::string scene() const { return "Level" + std::to_string(GetParam()) + "Scene"; }
};

TEST_P(LevelProof, TheMostForgivingRunWinsWithAPersonsTiming) {
    const int level = GetParam();
    const std::string scene = this->scene();
    const content::LevelRegistries registries;

    const SearchResult found = proof::searchMostForgivingRun(registries, scenesDir(), scene);
    ASSERT_TRUE(found.won) << scene << ": no winning run; the furthest any run got is " << found.furthest << " of "
                           << found.pathLength << " (" << found.furthestCause << ")";

    // The run wins when the preview plays it from the start, at the time the search saw.
    const int frames = static_cast<int>(found.time * 60.0f) + 120;
    const LevelOutcome replay = proof::playRun(registries, scenesDir(), scene, found.run, frames);
    EXPECT_TRUE(replay.won) << scene << ": the run found does not win when played: " << replay.describe() << "\n"
                            << found.run.inputScript();
    EXPECT_NEAR(replay.time, found.time, 1e-3f) << scene;
    EXPECT_GE(found.time, 10.0f) << scene << ": a win should take a while";
    EXPECT_LE(found.time, 35.0f) << scene << ": a win should not drag on";
    EXPECT_GE(found.run.shortestSpan(), HumanModel::SHORTEST_SPAN - 1e-6)
        << scene << ": the run taps faster than a person does\n" << found.run.inputScript();

    // A person's hands: every switch moved by its own amount, seeded by the level; and a
    // sloppier hand's, whose losses are the level's difficulty.
    const float maxSeconds = found.time + 20.0f;
    const proof::RunFigures figures = proof::runFigures(registries, scenesDir(), scene, found.run, level, maxSeconds);
    const proof::JitterTrials& jitter = figures.person;
    ASSERT_EQ(jitter.trials, HumanModel::TRIALS);
    const std::string windows = [&] {
        std::string text = "\n  windows of the switches (earliest, latest):";
        for (const auto& w : found.windows)
            text += fmt::format(" {:.2f} ({:.2f}, {:.2f})", w.time, w.time - w.early, w.time + w.late);
        return text;
    }();
    EXPECT_GE(jitter.share(), HumanModel::targetShare(level) - 1e-9)
        << scene << ": " << jitter.wins << " of " << jitter.trials << " jittered runs win; a person needs "
        << HumanModel::targetShare(level) * 100 << " %" << windows;

    // The trials share one world; each is what the preview makes of it alone: one won and one
    // lost trial, replayed.
    for (bool won : {true, false}) {
        for (std::size_t k = 0; k < jitter.outcomes.size(); ++k) {
            if (jitter.outcomes[k].won != won) continue;
            const LevelOutcome alone = proof::playRun(registries, scenesDir(), scene, jitter.runs[k],
                                                        static_cast<int>(maxSeconds * 60.0f));
            EXPECT_EQ(alone.won, won) << scene << ", trial " << k << ": " << alone.describe() << " alone, "
                                      << jitter.outcomes[k].describe() << " together";
            EXPECT_NEAR(alone.time, jitter.outcomes[k].time, 1e-3f) << scene << ", trial " << k;
            break;
        }
    }

    const LevelOutcome holding =
        proof::playRun(registries, scenesDir(), scene, LevelRun::holdingAllTheWay(), frames + 60 * 60);
    if (level >= 3) {
        EXPECT_FALSE(holding.won) << scene << ": holding all the way wins: " << holding.describe();
    }

    // The run in the repository is the one the proof finds.
    const std::string script = found.run.inputScript(
        {scene + ": the most forgiving run the level proof finds; hold (down) and let go (up)",
         fmt::format("wins in {:.2f} s; {} of {} trials win with each switch moved up to {:.2f} s, {} at {:.2f} s",
                     found.time, jitter.wins, jitter.trials, jitter.amplitude, figures.sloppy.wins,
                     figures.sloppy.amplitude),
         fmt::format("switches {}; difficulty {:.2f}", found.run.switches.size(), figures.difficulty())});
    const std::filesystem::path file = proof::pinnedRunFile(scenesDir(), scene);
    if (std::getenv("ROLVEX_WRITE_LEVEL_RUNS")) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << script;
    } else {
        EXPECT_EQ(readText(file), script) << file << " is not the run the proof finds; to update it run\n"
                                          << "  ROLVEX_WRITE_LEVEL_RUNS=1 ctest --preset debug -R LevelProof";
    }
    std::printf("%-13s won in %5.1f s, %2zu switches, %3d/%d jittered wins, difficulty %4.2f, %d candidates; "
                "holding: %s\n",
                scene.c_str(), found.time, found.run.switches.size(), jitter.wins, jitter.trials,
                figures.difficulty(), found.winnersCompared, holding.describe().c_str());
}

TEST_P(LevelProof, EveryDangerShowsInTimeToReact) {
    const std::string scene = this->scene();
    const auto sightings = proof::dangerSightings(content::LevelRegistries(), scenesDir(), scene);
    EXPECT_FALSE(sightings.empty()) << scene;
    for (const auto& s : sightings)
        EXPECT_GE(s.warning(), HumanModel::REACTION)
            << scene << ": '" << s.name << "' shows at " << s.seen << " s and the ball at top speed is there at "
            << s.reached << " s";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelProof, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
