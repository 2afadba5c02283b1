/*
 * Runs the built game as a separate process and checks what its command line promises: exit codes,
 * error texts, file permissions and a windowed run. Runs that need files get their own temporary
 * folder, so the tests share no saved data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

#include "support/display.h"
#include "support/process.h"
#include "support/temp_folder.h"

using testsupport::run;
using testsupport::TempFolder;

TEST(RolvexBinary, HelpAndBadFlags) {
    auto help = run(ROLVEX_BINARY, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);

    auto bad = run(ROLVEX_BINARY, {"--frames", "many"});
    EXPECT_EQ(bad.exitCode, 2);
    // The whole output is compared, so a bad flag must print this one line and nothing else.
    EXPECT_EQ(bad.output, "rolvex: --frames: 'many' is not a whole number from 0 to 2147483647\n");
}

TEST(RolvexBinary, HeadlessRunKeepsItsDataPrivate) {
    TempFolder dir;
    // Neither `nested` nor `data` exists yet, so the game has to create both levels itself.
    std::string data = dir.path().string() + "/nested/data";
    auto r = run(ROLVEX_BINARY, {"--headless", "--frames", "600", "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    struct stat st {};
    ASSERT_EQ(stat(data.c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode, leaving the permissions: 0700 lets only the
    // owner in.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((data + "/rolvex.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(RolvexBinary, BadInputScriptStopsWithItsLine) {
    TempFolder dir;
    std::string script = dir.path().string() + "/in.txt";
    FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("0.5 down\n0.2 up\n", f);
    std::fclose(f);
    auto r = run(ROLVEX_BINARY, {"--headless", "--frames", "10", "--data-dir", dir.path().string(), "--input", script});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("in.txt:2:"), std::string::npos) << r.output;
}

TEST(RolvexBinary, OpensAWindowUnderX) {
    if (!testsupport::hasDisplay()) GTEST_SKIP() << "no X display";
    TempFolder dir;
    // Driven by a script, which keeps the focus: another test's window on this X server would
    // otherwise take it and hold the game in the background.
    const std::string script = dir.path().string() + "/none.txt";
    // Opening for writing and closing at once leaves an empty script: the file exists but holds no
    // input.
    std::fclose(std::fopen(script.c_str(), "w"));
    auto r = run(ROLVEX_BINARY, {"--frames", "20", "--data-dir", dir.path().string(), "--input", script});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(RolvexBinary, LanguageOverrideIsChecked) {
    TempFolder dir;
    auto bad = run(ROLVEX_BINARY, {"--headless", "--frames", "1", "--data-dir", dir.path().string(), "--lang", "xx"});
    EXPECT_EQ(bad.exitCode, 2);
    // rfind with position 0 matches only at the start, so this checks a prefix and leaves the rest
    // of the message free; the newline count below holds it to one line.
    EXPECT_EQ(bad.output.rfind("rolvex: --lang: unknown language code 'xx'", 0), 0u) << bad.output;
    EXPECT_EQ(std::count(bad.output.begin(), bad.output.end(), '\n'), 1);
    auto good = run(ROLVEX_BINARY, {"--headless", "--frames", "1", "--data-dir", dir.path().string(), "--lang", "th"});
    EXPECT_EQ(good.exitCode, 0) << good.output;
}
