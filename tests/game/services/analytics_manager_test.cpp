/*
 * Checks how analytics events travel from the manager through the engine's service to a file with
 * one JSON object per line. The tests log through the manager, then compare the file, the
 * service's list of recent events and the engine log. They also cover a file that cannot be opened
 * and event names that the service refuses, neither of which may disturb the caller.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/analytics/analytics_service.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "game/flow/scene_builder.h"
#include "game/model/game_constants.h"
#include "services/analytics_manager.h"
#include "support/temp_folder.h"

using RolvexGame::Services::AnalyticsManager;

namespace {

struct AnalyticsTest : ::testing::Test {
    testsupport::TempFolder folder;
    engine::Engine engine;
    engine::AnalyticsService& service = engine.system<engine::AnalyticsService>();
    AnalyticsManager analytics{service, RolvexGame::Flow::kShopEventNames};
    // Not const, because a test may point lines() at another file.
    std::string path = (folder.path() / "analytics.jsonl").string();

    AnalyticsTest() {
        engine::Log::setQuiet(true);
        engine::Log::clearRecent();
    }
    ~AnalyticsTest() override { engine::Log::setQuiet(false); }

    // Reads the file afresh on each call. A missing file gives an empty list, and a line that is
    // not valid JSON throws and fails the test.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

} // namespace

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsUtcTimeNameAndParameters) {
    ASSERT_TRUE(service.openFile(path));
    analytics.logLevelStartEvent(GameConstants::ANALYTICS_LEVEL_START_EVENT, "7");
    analytics.logLevelCompletedEvent(GameConstants::ANALYTICS_LEVEL_COMPLETED_EVENT, "7");
    analytics.logLevelFailedEvent(GameConstants::ANALYTICS_LEVEL_FAILED_EVENT, "8");
    analytics.logButtonClickShopEvent();
    analytics.logButtonClickShopBuyBallEvent();
    analytics.logButtonClickShopGetCoinsEvent();

    // Read while the service still has the file open, so each event must already have reached it.
    const std::vector<nlohmann::json> events = lines();
    ASSERT_EQ(events.size(), 6u);
    const std::vector<std::pair<std::string, nlohmann::json>> expected = {
        {"Level Start", {{"level", "7"}}},
        {"Level Completed", {{"level", "7"}}},
        {"Level Failed", {{"level", "8"}}},
        {"Button Click Shop", nlohmann::json::object()},
        {"Button Click Shop Buy Ball", nlohmann::json::object()},
        {"Button Click Shop Get Coins", nlohmann::json::object()},
    };
    // Date and time to the millisecond, with a Z for UTC.
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]["name"], expected[i].first);
        EXPECT_EQ(events[i]["parameters"], expected[i].second);
        EXPECT_TRUE(std::regex_match(events[i]["time"].get<std::string>(), utc)) << events[i]["time"];
    }
    // The level is the text the caller passed, not a number.
    EXPECT_TRUE(events[0]["parameters"]["level"].is_string());
    // In memory an event without parameters has none at all, while its line in the file carries an
    // empty object.
    EXPECT_FALSE(service.recent().back().parameters.has_value());

    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the file's owner may read or write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenIsLoggedOnceAndTheEventsGoOn) {
    // The folder does not exist yet, so opening the file has to fail.
    const std::string missing = (folder.path() / "gone" / "analytics.jsonl").string();
    EXPECT_FALSE(service.openFile(missing));
    for (int i = 0; i < 5; ++i) analytics.logLevelStartEvent(GameConstants::ANALYTICS_LEVEL_START_EVENT, std::to_string(i));

    auto log = engine::Log::recent();
    // The single line comes from the first failure; the five events after it add none.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], ::testing::HasSubstr("Analytics: cannot write " + missing));
    ASSERT_EQ(service.recent().size(), 5u);
    EXPECT_EQ(service.recent().back().parameters->at("level"), "4");

    // The folder comes back: writing resumes with the next event.
    std::filesystem::create_directory(folder.path() / "gone");
    analytics.logButtonClickShopEvent();
    path = missing;
    // Only the event logged after the folder appeared is in the file. The five before it stay in
    // memory and are not written later.
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]["name"], "Button Click Shop");
}

TEST_F(AnalyticsTest, AServiceThatRejectsEveryEventLeavesOneLogLinePerEventAndNeverThrows) {
    ASSERT_TRUE(service.openFile(path));
    // An empty name, one with a line break, and one of 101 bytes, just over the limit of 100.
    for (const std::string& bad : {std::string(), std::string("Level\nStart"), std::string(101, 'x')})
        EXPECT_NO_THROW(analytics.logLevelStartEvent(bad, "1"));
    auto log = engine::Log::recent();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_THAT(log, ::testing::ElementsAre(::testing::HasSubstr("empty event name"), ::testing::HasSubstr("control character"),
                                            ::testing::HasSubstr("longer than 100 bytes")));
    // A refused event leaves no trace in the file, not even a partial line.
    EXPECT_TRUE(lines().empty());
}
