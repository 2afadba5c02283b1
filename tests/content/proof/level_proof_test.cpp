// Every level is fair for the proof's person, who comes from the home screen after a wait and
// plays by sight, following the level's plan of cues (content/proof/runs), in trials seeded by the
// level so they replay exactly; a sloppier person's losses are the level's difficulty. The pinned
// open-loop runs (content/proof/pinned) check that the preview replays a run exactly:
//   rolvex --scene Level7Scene --preview --input content/proof/pinned/Level7Scene.txt
// After changing a level: rolvex-level-proof --person --make-plan --write makes its plan, and
// ROLVEX_WRITE_LEVEL_RUNS=1 ctest --preset debug -R LevelProof writes the figures and pinned runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "content/level_registries.h"
#include "content/proof/level_search.h"
#include "content/proof/person.h"

namespace {

using content::preview::LevelOutcome;
using content::proof::LevelRun;
using content::proof::Person;
namespace proof = content::proof;

std::filesystem::path scenesDir() { return std::filesystem::path(ROLVEX_SOURCE_DIR) / "content" / "scenes"; }

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writing() { return std::getenv("ROLVEX_WRITE_LEVEL_RUNS") != nullptr; }

// A file the test keeps in step with what the proof finds.
void keep(const std::filesystem::path& file, const std::string& text) {
    if (writing()) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    } else {
        EXPECT_EQ(readText(file), text) << file << " is not what the proof finds; to update it run\n"
                                        << "  ROLVEX_WRITE_LEVEL_RUNS=1 ctest --preset debug -R LevelProof";
    }
}

class LevelProof : public ::testing::TestWithParam<int> {
protected:
    std::string scene() const { return "Level" + std::to_string(GetParam()) + "Scene"; }
};

TEST_P(LevelProof, APersonWinsItFromTheHomeScreen) {
    const int level = GetParam();
    const std::string scene = this->scene();
    const content::LevelRegistries registries;
    const proof::Plan plan = proof::Plan::load(proof::committedPlanFile(scenesDir(), scene));
    const proof::PersonFigures f =
        proof::personFigures(registries, scenesDir(), scene, plan, level, Person::MAX_SECONDS);
    ASSERT_EQ(f.person.trials(), Person::TRIALS);
    EXPECT_GE(f.person.share(), Person::targetShare(level) - 1e-9)
        << scene << ": " << f.person.wins() << " of " << f.person.trials() << " trials win; a person needs "
        << Person::targetShare(level) * 100 << " % (lost: " << f.person.losses() << ")";

    // The trials share one world; each is what it makes of the level alone: one won and one lost.
    for (bool won : {true, false}) {
        const auto it = std::find_if(f.person.outcomes.begin(), f.person.outcomes.end(),
                                     [&](const proof::PersonOutcome& o) { return o.outcome.won == won; });
        if (it == f.person.outcomes.end()) continue;
        const proof::PersonOutcome alone = proof::playPerson(registries, scenesDir(), scene, plan, Person::typical(),
                                                             {it->trial}, Person::MAX_SECONDS)
                                               .outcomes.front();
        EXPECT_EQ(alone.outcome.won, won) << scene << ": " << alone.outcome.describe();
        EXPECT_NEAR(alone.outcome.time, it->outcome.time, 1e-3f) << scene;
        EXPECT_EQ(alone.fingers.switches, it->fingers.switches) << scene;
    }

    // From level 3 on, a person who holds from the home screen all the way mostly loses.
    if (level >= 3) {
        std::vector<proof::PersonTrial> trials;
        for (int k = 0; k < 50; ++k) trials.push_back(proof::PersonTrial::drawn(static_cast<std::uint32_t>(300 + level), k));
        const proof::Plan holding{{{proof::Cue::Kind::Now, "", 0.0}}};
        const proof::PersonTrials held =
            proof::playPerson(registries, scenesDir(), scene, holding, Person::typical(), trials, Person::MAX_SECONDS);
        EXPECT_LT(held.share(), 0.5) << scene << ": holding all the way wins " << held.wins() << " of 50";
    }

    // The plan in the repository carries these figures: the README's table and the difficulty's
    // order are read from it.
    keep(proof::committedPlanFile(scenesDir(), scene), proof::planText(registries, scenesDir(), scene, plan, f));
    std::printf("%-13s person %3d/%d, sloppier %3d/%d, difficulty %.2f, %zu cues\n", scene.c_str(), f.person.wins(),
                f.person.trials(), f.sloppy.wins(), f.sloppy.trials(), f.difficulty(), plan.cues.size());
}

// The level's designed run, pinned with the time the preview wins it in.
TEST_P(LevelProof, ThePinnedRunReplaysExactly) {
    const std::string scene = this->scene();
    const content::LevelRegistries registries;
    const std::filesystem::path pinned = proof::pinnedRunFile(scenesDir(), scene);
    const LevelRun run = LevelRun::load(writing() ? proof::designedRunFile(scenesDir(), scene) : pinned);
    const LevelOutcome together = proof::playTogether(registries, scenesDir(), scene, {run}, 60.0f).front();
    const LevelOutcome alone = proof::playRun(registries, scenesDir(), scene, run, 60 * 60);
    ASSERT_TRUE(alone.won) << scene << ": " << alone.describe() << "\n" << run.inputScript();
    EXPECT_TRUE(together.won) << scene << ": " << together.describe();
    EXPECT_NEAR(alone.time, together.time, 1e-3f) << scene;
    keep(pinned, run.inputScript({scene + ": the level's designed run, pinned; hold (down) and let go (up) by the clock",
                                  fmt::format("the preview wins it in {:.4f} s", alone.time)}));

}

TEST_P(LevelProof, EveryDangerShowsInTimeToReact) {
    const std::string scene = this->scene();
    const auto sightings = proof::dangerSightings(content::LevelRegistries(), scenesDir(), scene);
    EXPECT_FALSE(sightings.empty()) << scene;
    for (const auto& s : sightings)
        EXPECT_GE(s.warning(), proof::HumanModel::REACTION)
            << scene << ": '" << s.name << "' shows at " << s.seen << " s and the ball at top speed is there at "
            << s.reached << " s";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelProof, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// From the plans' figures, which the test above keeps true.
TEST(LevelDifficulty, RisesFromEachFiveToTheNextAndEachBonusLevelIsKinderThanItsFour) {
    const std::regex figure(R"(cues (\d+); difficulty ([0-9.]+))");
    double previous = -1.0;
    for (int group = 0; group < 6; ++group) {
        double normal = 0.0, bonus = 0.0;
        for (int k = 1; k <= 5; ++k) {
            const int level = group * 5 + k;
            const std::string text =
                readText(proof::committedPlanFile(scenesDir(), "Level" + std::to_string(level) + "Scene"));
            std::smatch m;
            ASSERT_TRUE(std::regex_search(text, m, figure)) << "level " << level << " has no difficulty in its plan";
            const double d = std::stod(m[2]);
            if (k == 5) {
                bonus = d;
            } else {
                normal += d / 4.0;
            }
        }
        EXPECT_GT(normal, previous) << "levels " << group * 5 + 1 << "-" << group * 5 + 4
                                    << " are no harder than the five before";
        // Below the four as a whole: the first level of all is won by anyone.
        EXPECT_LT(bonus, normal) << "bonus level " << group * 5 + 5 << " is not kinder than its four";
        previous = normal;
    }
}

} // namespace
