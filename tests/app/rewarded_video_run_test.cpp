#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/sqlite_preference_store.h"
#include "support/process.h"
#include "support/temp_folder.h"

using testsupport::TempFolder;

namespace {

// Accept consent, hold through level 1 to the goal, then ask for the five-fold reward.
constexpr const char* kClaimThroughAVideo =
    "1.0 tap AcceptButton\n1.3 tap OkButton\n3.0 down\n16.0 up\n17.0 tap ClaimMultiplierButton\n";

// What a headless run leaves, without the wall-clock times.
struct Outcome {
    std::vector<std::string> log;
    std::vector<std::string> analytics;
    std::string score, level;

    bool logs(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Outcome play(const std::string& script, const std::string& ads, std::uint32_t seed) {
    TempFolder dir;
    const std::string input = (dir.path() / "input.txt").string();
    std::ofstream(input) << script;
    const std::string data = (dir.path() / "data").string();
    auto r = testsupport::run(ROLVEX_BINARY, {"--headless", "--frames", "1800", "--seed", std::to_string(seed), "--data-dir",
                                              data, "--input", input, "--ads", ads});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Outcome outcome;
    for (const std::string& line : readLines(dir.path() / "data" / "rolvex.log"))
        outcome.log.push_back(line.substr(line.find(' ') + 1));  // past the time stamp
    for (const std::string& line : readLines(dir.path() / "data" / "analytics.jsonl")) {
        nlohmann::json event = nlohmann::json::parse(line);
        event.erase("time");
        outcome.analytics.push_back(event.dump());
    }
    auto prefs = engine::openPreferenceStore(data, [](std::string_view) {});
    outcome.score = prefs->getString("score");
    outcome.level = prefs->getString("level");
    return outcome;
}

} // namespace

TEST(RewardedVideoRun, TheSameSeedAndInputReplayExactlyWhateverTheNetworkAnswers) {
    // Half the loads get no video and are tried again; the seed decides which, and a replay hears
    // the same answers on the same frames from the SDK's worker thread.
    std::set<std::vector<std::string>> answers;
    int watched = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const Outcome first = play(kClaimThroughAVideo, "fill=0.5,delay=0.5,video=2", seed);
        EXPECT_EQ(play(kClaimThroughAVideo, "fill=0.5,delay=0.5,video=2", seed), first);
        std::vector<std::string> heard;
        std::copy_if(first.log.begin(), first.log.end(), std::back_inserter(heard),
                     [](const std::string& l) { return l.starts_with("HandleRewardedAdLoaded") || l.starts_with("HandleRewardedAdFailedToLoad"); });
        answers.insert(heard);
        if (first.logs("HandleRewardedAdRewarded event received for 1 Reward")) {
            ++watched;
            // Five times level 1's reward, and the next level.
            EXPECT_EQ(first.level, "2");
            EXPECT_EQ(std::stoi(first.score) % 5, 0);
            EXPECT_GT(std::stoi(first.score), 0);
        } else {
            // The five-fold button was grey: the press asked for nothing.
            EXPECT_FALSE(first.logs("Reward Video NOT AVAILABLE!!!"));
            EXPECT_FALSE(first.logs("Show Reward Video"));
            EXPECT_EQ(first.level, "1");  // still on the completed screen, waiting
        }
        EXPECT_THAT(first.analytics, ::testing::ElementsAre(R"({"name":"Level Start","parameters":{"level":"1"}})",
                                                            R"({"name":"Level Completed","parameters":{"level":"1"}})"));
    }
    EXPECT_GT(answers.size(), 1u) << "the seed never changed what the network answered";
    // A load that got no video is tried again, so by the end of the level most runs have one.
    EXPECT_GE(watched, 3);
}

TEST(RewardedVideoRun, AVideoThatNeverLoadsLeavesTheGameGoingOnThePlainReward) {
    const Outcome run = play(std::string(kClaimThroughAVideo) + "18.0 tap ClaimButton\n", "fail-load", 1);
    // Loads fail at 1, 3, 7 and 15 s; each is tried again later.
    std::vector<std::string> retries;
    std::copy_if(run.log.begin(), run.log.end(), std::back_inserter(retries),
                 [](const std::string& l) { return l.starts_with("Loading a rewarded video again in "); });
    EXPECT_THAT(retries, ::testing::ElementsAre("Loading a rewarded video again in 2 s", "Loading a rewarded video again in 4 s",
                                                "Loading a rewarded video again in 8 s", "Loading a rewarded video again in 16 s"));
    EXPECT_FALSE(run.logs("Reward Video NOT AVAILABLE!!!")) << "the five-fold button was grey: the press asked for nothing";
    EXPECT_EQ(run.level, "2");
    EXPECT_GT(std::stoi(run.score), 0);
}
