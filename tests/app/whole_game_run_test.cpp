/*
 * Drives two headless runs over one data folder and judges them by the text in rolvex.log and
 * analytics.jsonl. The second run gets no script and knows of the first only through that folder,
 * so the order of the runs matters. The log is emptied between them to keep their lines apart.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

using testsupport::run;
using testsupport::TempFolder;

// A file that cannot be opened reads as empty text. Checks that something is absent would then
// pass, so they need a check for expected text beside them.
std::string read(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The real binary from a fresh data folder: through consent into level 1, rolled to the goal and
// claimed by a scripted player; a second run starts where the first one left off.
TEST(WholeGameRun, AScriptedPlayerFinishesLevelOneAndTheNextRunStartsAtLevelTwo) {
    TempFolder dir;
    const std::string data = dir.path().string();
    const std::string script = (dir.path() / "player.txt").string();
    std::ofstream(script) << "0.5 tap AcceptButton\n"
                             "0.8 tap OkButton\n"
                             "2 down\n"
                             "30 up\n"
                             "31 tap ClaimButton\n";
    // The frames must outlast the script's last tap at 31 s; at 60 frames a second, 2400 of them
    // cover 40 s.
    auto first = run(ROLVEX_BINARY, {"--headless", "--frames", "2400", "--seed", "3", "--data-dir", data, "--input",
                                     script});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string log = read(dir.path() / "rolvex.log");
    EXPECT_NE(log.find("Loading level 1"), std::string::npos) << log;
    EXPECT_NE(log.find("Level Completed!"), std::string::npos) << log;
    EXPECT_NE(log.find("Loading level 2"), std::string::npos) << log;
    EXPECT_EQ(log.find("no active UI object"), std::string::npos) << log;
    const std::string analytics = read(dir.path() / "analytics.jsonl");
    EXPECT_NE(analytics.find(R"("name":"Level Start")"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find(R"("name":"Level Completed")"), std::string::npos) << analytics;

    // Without this, the "Loading level 2" line from the first run could satisfy the check on the
    // second.
    std::ofstream(dir.path() / "rolvex.log", std::ios::trunc);
    auto second = run(ROLVEX_BINARY, {"--headless", "--frames", "30", "--data-dir", data});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::string again = read(dir.path() / "rolvex.log");
    EXPECT_NE(again.find("Loading level 2"), std::string::npos) << again;
    // The consent given in the first run must still hold, so its screen does not come up again.
    EXPECT_EQ(again.find("GdprViewCommand"), std::string::npos) << again;
}

} // namespace
