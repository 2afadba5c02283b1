// The desktop's conventions, through the real binary: the window's size and fullscreen state
// carry over to the next start, and a run away from the focus loses no game time.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/display.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempFolder;

std::string read(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One windowed start on `data` (no --window unless given), a screenshot after a second; the
// script may press F11 first.
testsupport::Picture start(const TempFolder& data, bool pressF11, const std::vector<std::string>& extra = {}) {
    const std::filesystem::path script = data.path() / "keys.txt";
    std::ofstream(script) << (pressF11 ? "0.2 key f11\n" : "");
    const std::string shot = (data.path() / "shot.png").string();
    std::vector<std::string> args{"--scene", "Level1Scene", "--data-dir", data.path().string(), "--input",
                                  script.string(), "--screenshot", shot, "--at", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = testsupport::run(ROLVEX_BINARY, args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return testsupport::readPicture(shot);
}

} // namespace

TEST(WindowRun, SizeAndFullscreenAreAsTheLastRunLeftThem) {
    if (!testsupport::hasDisplay()) GTEST_SKIP() << "no X display";
    TempFolder data;
    testsupport::Picture first = start(data, false, {"--window", "400x600"});
    EXPECT_EQ(first.width, 400);
    EXPECT_EQ(first.height, 600);
    // No --window: the size the last run had.
    testsupport::Picture second = start(data, true);
    // F11 filled the screen, which is larger than the window.
    EXPECT_GT(second.width, 400);
    EXPECT_GT(second.height, 600);
    testsupport::Picture third = start(data, false);
    EXPECT_EQ(third.width, second.width) << "the start after a fullscreen run is fullscreen";
    EXPECT_EQ(third.height, second.height);
    // F11 there brings back the windowed size from before, which the next start keeps.
    for (bool f11 : {true, false}) {
        testsupport::Picture windowed = start(data, f11);
        EXPECT_EQ(windowed.width, 400) << "F11 " << f11;
        EXPECT_EQ(windowed.height, 600) << "F11 " << f11;
    }
    // The command line still has the last word.
    testsupport::Picture asked = start(data, false, {"--window", "300x500"});
    EXPECT_EQ(asked.width, 300);
    EXPECT_EQ(asked.height, 500);
}

// Away for two seconds of the wall clock on the consent screen: the game's time stands still from
// the moment the focus goes to the moment it is back, the start-up scene connects the install
// attribution again on its return as it does when a phone brings it back, and the scripted player
// still plays level 1 through to the end, event for event, after it.
TEST(WindowRun, AwayFromTheFocusNoGameTimePasses) {
    TempFolder dir;
    const std::filesystem::path script = dir.path() / "player.txt";
    std::ofstream(script) << "0.2 blur 2\n"
                             "0.5 tap AcceptButton\n"
                             "0.8 tap OkButton\n"
                             "2 down\n"
                             "30 up\n"
                             "31 tap ClaimButton\n";
    auto r = testsupport::run(ROLVEX_BINARY, {"--headless", "--frames", "2400", "--seed", "3", "--data-dir",
                                              dir.path().string(), "--input", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = read(dir.path() / "rolvex.log");
    std::smatch paused, resumed;
    ASSERT_TRUE(std::regex_search(log, paused, std::regex("Paused at ([0-9.]+) s of game time"))) << log;
    ASSERT_TRUE(std::regex_search(log, resumed, std::regex("Resumed at ([0-9.]+) s of game time"))) << log;
    EXPECT_EQ(paused[1], resumed[1]);
    EXPECT_NEAR(std::stod(paused[1]), 0.2, 1.0 / 30);
    EXPECT_NE(log.find("(connection 2)"), std::string::npos) << log;
    EXPECT_NE(log.find("Level Completed!"), std::string::npos) << log;
    EXPECT_NE(log.find("Loading level 2"), std::string::npos) << log;
    EXPECT_EQ(log.find("no active UI object"), std::string::npos) << log;
}
