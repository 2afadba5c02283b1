/*
 * Runs the real game binary headless under awkward conditions: a data folder already in use, a
 * full disk, log files that end in a torn line, counts at the top of their range, a press while a
 * screen is opening. A case first prepares the data folder, by letting the game play a script or
 * by writing the preference store directly, and closes that store before the binary starts. It
 * then judges the run by its exit code, its output and the files left in the folder. Scripts hold
 * one timed action per line, and the frame count has to be large enough for the last action to be
 * reached.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/prefs/sqlite_preference_store.h"
#include "support/process.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

// POSIX leaves this declaration to the program; it hands the test's own environment on to the
// spawned copy.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using testsupport::run;

// A file that cannot be opened reads as an empty string, so callers may poll for files that do not
// exist yet. Binary mode keeps sizes usable as offsets into the file.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save as the game writes it, made by the game itself: consent given, level 1 won and claimed.
void playLevelOne(const std::string& data) {
    // The script lies beside the data folder, not in it, so the folder holds only what the game
    // wrote.
    const std::string script = data + ".script";
    std::ofstream(script) << "0.5 tap AcceptButton\n0.8 tap OkButton\n2 down\n30 up\n31 tap ClaimButton\n";
    // At 60 frames a second, 2400 frames make 40 s, which leaves room after the claim at 31 s.
    auto r = run(ROLVEX_BINARY, {"--headless", "--frames", "2400", "--seed", "3", "--data-dir", data, "--input", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    fs::remove(script);
}

TEST(StrainedRun, ASecondCopyOnTheSameDataFolderStopsWithOneLineAndWritesNothing) {
    testsupport::TempFolder dir;
    const std::string data = (dir.path() / "data").string();
    playLevelOne(data);

    // The first copy must still be running while the second starts, so it is spawned directly and
    // its process id kept for the lock check and the kill.
    pid_t first = 0;
    // The huge frame count keeps this copy from ending by itself during the test.
    const char* args[] = {ROLVEX_BINARY, "--headless", "--frames", "1000000", "--data-dir", data.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Descriptor 2 is standard error: what the first copy writes there stays out of the test's
    // output.
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawn returns an error number instead of setting errno, so 0 means the process was
    // created.
    ASSERT_EQ(posix_spawn(&first, ROLVEX_BINARY, &quiet, nullptr, const_cast<char**>(args), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    // The first copy writes its process id into the lock once it holds it, and has started once it
    // loads its level.
    const std::string id = std::to_string(first);
    const std::string started = read(fs::path(data) / "rolvex.log");
    // Needs both signs: the id in the lock, and a loading line beyond the length read above,
    // because the run in playLevelOne left loading lines of its own.
    auto running = [&] {
        return read(fs::path(data) / "rolvex.lock").find(id) != std::string::npos &&
               read(fs::path(data) / "rolvex.log").find("Loading level", started.size()) != std::string::npos;
    };
    // Up to 1000 waits of 20 ms, so about 20 s before giving up.
    for (int i = 0; i < 1000 && !running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop also ends when time runs out, hence the second look. The child is killed and reaped
    // before FAIL leaves the test, or it would outlive it.
    if (!running()) {
        ::kill(first, SIGKILL);
        ::waitpid(first, nullptr, 0);
        FAIL() << "the first copy did not start";
    }
    // Taken while the first copy runs. That copy may still append, so the log is later compared by
    // its beginning and not as a whole.
    const std::string logBefore = read(fs::path(data) / "rolvex.log");

    auto second = run(ROLVEX_BINARY, {"--headless", "--frames", "60", "--data-dir", data});
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);

    EXPECT_EQ(second.exitCode, 3);
    // The whole output is compared, so one extra line from the second copy fails the test.
    EXPECT_EQ(second.output, "rolvex: another copy of the game (process " + id + ") is using " + data + "; close it first\n");
    EXPECT_TRUE(read(fs::path(data) / "rolvex.log").starts_with(logBefore));
    EXPECT_EQ(read(fs::path(data) / "rolvex.log").find("Loading level", logBefore.size()), std::string::npos);

    // The lock goes with its holder, however it ended.
    auto third = run(ROLVEX_BINARY, {"--headless", "--frames", "30", "--data-dir", data});
    EXPECT_EQ(third.exitCode, 0) << third.output;
    // Level 2 follows from the win in playLevelOne: the save outlasted both the refused copy and
    // the SIGKILL.
    EXPECT_NE(third.output.find("Loading level 2"), std::string::npos) << third.output;
}

// The icon is a UI object like any other: a scripted tap on it is silent while it shows and
// logged as missing while it does not.
bool iconShown(const std::string& output, int line) {
    return output.find(":" + std::to_string(line) + ": no active UI object 'NotSaved'") == std::string::npos;
}

TEST(StrainedRun, AFullDiskAtStartPlaysOnTheSavedProgressAndShowsThatItCannotSave) {
    testsupport::SmallDisk disk(512);
    if (!disk.ready()) GTEST_SKIP() << disk.why();
    const std::string data = (disk.path() / "data").string();
    {
        // The inner scope closes the store before the game opens the same folder.
        auto store = engine::SqlitePreferenceStore::open(data, [](std::string_view) {});
        store->setString("accepted_gdpr", "True");
        store->setString("score", "250");
    }
    const std::string script = (disk.path() / "win.txt").string();
    std::ofstream(script) << "1.5 tap NotSaved\n2 down\n30 up\n30.5 tap NotSaved\n";
    // The control run: with room on the disk the same tap must be logged as missing, which proves
    // that iconShown can return false. 120 frames are 2 s at 60 a second, enough for the tap at
    // 1.5 s.
    auto healthy = run(ROLVEX_BINARY, {"--headless", "--frames", "120", "--data-dir", data, "--input", script});
    EXPECT_FALSE(iconShown(healthy.output, 1)) << healthy.output;
    disk.fill();

    // 1900 frames are about 31.7 s at 60 a second, just past the last tap at 30.5 s.
    auto r = run(ROLVEX_BINARY, {"--headless", "--frames", "1900", "--seed", "3", "--data-dir", data, "--input", script});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("read the saved settings"), std::string::npos) << r.output;
    // No consent screen means that the stored accepted_gdpr was read although nothing could be
    // written.
    EXPECT_EQ(r.output.find("GdprViewCommand"), std::string::npos) << r.output;
    EXPECT_TRUE(iconShown(r.output, 1)) << "on the home screen\n" << r.output;
    EXPECT_NE(r.output.find("Level Completed!"), std::string::npos) << r.output;
    EXPECT_TRUE(iconShown(r.output, 4)) << "on the completed screen\n" << r.output;
}

TEST(StrainedRun, ATornLastLineIsEndedAndEveryLineAfterItIsWhole) {
    testsupport::TempFolder dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    fs::permissions(data, fs::perms::owner_all);
    // Cut off inside a JSON string and without a newline, as an interrupted write would leave it.
    std::ofstream(data / "analytics.jsonl", std::ios::binary) << R"({"time":"2027)";
    std::ofstream(data / "rolvex.log", std::ios::binary) << "2027-01-03T10:00:00.000Z Loading lev";

    const std::string script = (dir.path() / "start.txt").string();
    std::ofstream(script) << "0.5 tap AcceptButton\n0.8 tap OkButton\n1.5 down\n";
    auto r = run(ROLVEX_BINARY, {"--headless", "--frames", "150", "--data-dir", data.string(), "--input", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::istringstream analytics(read(data / "analytics.jsonl"));
    std::string line;
    ASSERT_TRUE(std::getline(analytics, line));
    // The fragment stays as it was, on a line of its own; it is neither repaired nor joined to the
    // next event.
    EXPECT_EQ(line, R"({"time":"2027)");
    int events = 0;
    for (; std::getline(analytics, line); ++events) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    // Without this check a file with no new events would pass, as the loop would have nothing to
    // test.
    EXPECT_GT(events, 0);
    EXPECT_TRUE(read(data / "rolvex.log").starts_with("2027-01-03T10:00:00.000Z Loading lev\n2027-"));
}

TEST(StrainedRun, CountsAtTheTopOfTheRangeStayThereThroughAWinAndAClaim) {
    testsupport::TempFolder dir;
    const fs::path data = dir.path() / "data";
    {
        auto store = engine::SqlitePreferenceStore::open(data, [](std::string_view) {});
        store->setString("accepted_gdpr", "True");
        // 2147483647 is the largest 32-bit signed integer; one more would not fit.
        store->setString("score", "2147483647");
        store->setString("level_display", "2147483647");
    }
    const std::string script = (dir.path() / "win.txt").string();
    std::ofstream(script) << "2 down\n30 up\n31 tap ClaimButton\n";
    auto r = run(ROLVEX_BINARY, {"--headless", "--frames", "2400", "--seed", "3", "--data-dir", data.string(), "--input", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Level Completed!"), std::string::npos) << r.output;
    const auto saved = engine::SqlitePreferenceStore::readSaved(data / "prefs.sqlite3");
    EXPECT_EQ(saved.at("score"), "2147483647");
    EXPECT_EQ(saved.at("level_display"), "2147483647");
    // No level was stored beforehand, so the 2 shows that the win was saved and that the counts
    // above held at their limit through it.
    EXPECT_EQ(saved.at("level"), "2");
}

// The shop grows in over 0.4 s; a press at the window's edge meanwhile once fell through to the
// home screen beneath and started the level behind the shop.
TEST(StrainedRun, APressWhileAScreenOpensReachesNothingBeneathIt) {
    struct Case {
        const char* script;
        bool starts;
    };
    // The press comes 0.0334 s after the tap, about two frames at 60 a second and well inside the
    // 0.4 s opening. The second case closes the shop and presses again at 4 s, which shows that a
    // press does start the level once nothing covers it.
    for (const Case& c : {Case{"2.0 tap ShopButton\n2.0334 down 0 0.5\n2.2 up\n", false},
                          Case{"2.0 tap ShopButton\n2.0334 down 0 0.5\n2.2 up\n3.0 tap ShopCloseButton\n4.0 down\n", true}}) {
        SCOPED_TRACE(c.script);
        testsupport::TempFolder dir;
        const fs::path data = dir.path() / "data";
        engine::SqlitePreferenceStore::open(data, [](std::string_view) {})->setString("accepted_gdpr", "True");
        const std::string script = (dir.path() / "presses.txt").string();
        std::ofstream(script) << c.script;
        auto r = run(ROLVEX_BINARY, {"--headless", "--frames", "600", "--seed", "1", "--data-dir", data.string(), "--input", script});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // Proves that the shop opened; otherwise the first case could pass with no shop at all.
        EXPECT_NE(r.output.find("ShopViewCommand"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Start Level!") != std::string::npos, c.starts) << r.output;
    }
}

} // namespace
