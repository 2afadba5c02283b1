// Every link of the game, pressed in the real binary: a windowed run hands each to the desktop's
// opener (a stand-in xdg-open on PATH that writes down what it is given); a headless run never
// starts it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/sqlite_preference_store.h"
#include "game/model/game_constants.h"
#include "support/display.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempFolder;

// Level 3 won (its proof run), the reward claimed, RATE pressed on the prompt that follows; then
// on level 4's home screen both social links, and the consent screen's two pages.
constexpr const char* kEveryLink = "0.9083 down\n5.975 up\n8.225 down\n15.1 up\n16.1 tap ClaimButton\n22.1 tap RateButton\n"
                                   "25.1 tap SettingsButton\n26.1 tap InstagramButton\n26.6 tap TikTokButton\n"
                                   "27.1 tap GdprButton\n28.1 tap TermsButton\n28.6 tap PrivacyButton\n";

std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// PATH with the stand-in opener first, for the runs of one test.
class StandInOpener {
public:
    explicit StandInOpener(const std::filesystem::path& dir) : log_(dir / "opened.txt") {
        const std::filesystem::path opener = dir / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_.string() << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        setenv("PATH", (dir.string() + ":" + oldPath_.value_or("/usr/bin:/bin")).c_str(), 1);
    }
    ~StandInOpener() {
        if (oldPath_) setenv("PATH", oldPath_->c_str(), 1);
        else unsetenv("PATH");
    }
    // What the opener was given; it runs detached from the game, so its lines may come late:
    // this waits up to `tries` tenths of a second for `expected` of them.
    std::vector<std::string> opened(std::size_t expected, int tries = 100) const {
        for (int i = 0; i < tries && readLines(log_).size() < expected; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return readLines(log_);
    }

private:
    std::filesystem::path log_;
    std::optional<std::string> oldPath_;
};

struct Played {
    testsupport::ProcessResult process;
    std::vector<std::string> log;
    std::string rated;
};

Played play(const TempFolder& dir, std::vector<std::string> mode) {
    const std::string data = (dir.path() / "data").string();
    {
        auto prefs = engine::openPreferenceStore(data, [](std::string_view) {});
        prefs->setString("level", "3");
        prefs->setString("level_display", "3");
        prefs->setString("accepted_gdpr", "True");
        prefs->setString("accepted_gdpr_date", "2026-12-24T10:00:00Z");
        prefs->commit();
    }
    std::ofstream(dir.path() / "input.txt") << kEveryLink;
    std::vector<std::string> args{"--scene", "Level3Scene", "--frames", "1750", "--seed", "1", "--data-dir", data,
                                  "--input", (dir.path() / "input.txt").string()};
    args.insert(args.end(), mode.begin(), mode.end());
    Played played;
    played.process = testsupport::run(ROLVEX_BINARY, args);
    for (const std::string& line : readLines(dir.path() / "data" / "rolvex.log"))
        played.log.push_back(line.substr(line.find(' ') + 1));
    played.rated = engine::openPreferenceStore(data, [](std::string_view) {})->getString("rate_app_rated");
    return played;
}

const std::vector<std::string>& everyLink() {
    static const std::vector<std::string> links{GameConstants::RATE_LINK_GOOGLE_PLAY,
                                                GameConstants::MARDUN_APPS_INSTAGRAM_URL,
                                                GameConstants::MARDUN_APPS_TIKTOK_URL, GameConstants::MARDUN_APPS_TERMS_URL,
                                                GameConstants::MARDUN_APPS_PRIVACY_URL};
    return links;
}

} // namespace

TEST(LinkOpenerRun, AWindowedRunHandsEveryLinkToTheDesktopsOpener) {
    if (!testsupport::hasDisplay()) GTEST_SKIP() << "no X display";
    TempFolder dir;
    StandInOpener opener(dir.path());
    const Played played = play(dir, {"--window", "360x640"});
    ASSERT_EQ(played.process.exitCode, 0) << played.process.output;
    EXPECT_THAT(played.log, ::testing::Not(::testing::Contains(::testing::HasSubstr("no active UI object"))));
    EXPECT_THAT(opener.opened(everyLink().size()), ::testing::ElementsAreArray(everyLink()));
    EXPECT_EQ(played.rated, "True");
}

TEST(LinkOpenerRun, AHeadlessRunLogsEveryLinkAndLaunchesNothing) {
    TempFolder dir;
    StandInOpener opener(dir.path());
    const Played played = play(dir, {"--headless"});
    ASSERT_EQ(played.process.exitCode, 0) << played.process.output;
    std::vector<std::string> logged;
    for (const std::string& line : played.log)
        if (line.starts_with("Link not opened (no window): ")) logged.push_back(line.substr(line.find(": ") + 2));
    EXPECT_THAT(logged, ::testing::ElementsAreArray(everyLink()));
    EXPECT_TRUE(opener.opened(1, 5).empty());
    EXPECT_EQ(played.rated, "True");
}
