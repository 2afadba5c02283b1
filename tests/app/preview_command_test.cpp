/*
 * Runs single scenes with --preview and no window, and checks the line the binary prints last. For
 * a played scene, lastLine picks out that line and afterOutcome checks its form and returns what
 * follows the numbers, which is where the cause of a loss stands. For a scene or content folder
 * that cannot be used, the tests expect exit code 2 and a message naming what was wrong.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <cstdio>
#include <string>

#include "support/process.h"
#include "support/temp_folder.h"

using testsupport::run;
using testsupport::TempFolder;

namespace {

// Trailing newlines go first, otherwise the last one would be found and the result would be empty:
// "a\nb\n" gives "b". Text without a newline comes back whole.
std::string lastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const auto newline = text.rfind('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

// What follows "won in T s, distance D of L" or "lost at T s, distance D of L" when the line
// starts so (with numbers of one decimal each), or "-" when it does not.
std::string afterOutcome(const std::string& line, bool won) {
    float t = 0, d = 0, l = 0;
    // sscanf does not count %n in its result, so -1 shows that the end of the format was never
    // reached.
    int used = -1;
    const char* format = won ? "won in %f s, distance %f of %f%n" : "lost at %f s, distance %f of %f%n";
    if (std::sscanf(line.c_str(), format, &t, &d, &l, &used) != 3 || used < 0) return "-";
    char expected[96];
    // sscanf accepts any number of decimals, so the values are printed again with one decimal and
    // compared with the line. "won in 12.34 s" is read without complaint but printed as 12.3, and
    // the result is "-".
    std::snprintf(expected, sizeof expected, won ? "won in %.1f s, distance %.1f of %.1f" : "lost at %.1f s, distance %.1f of %.1f",
                  t, d, l);
    if (line.compare(0, static_cast<std::size_t>(used), expected) != 0) return "-";
    return line.substr(static_cast<std::size_t>(used));
}

// The file name is fixed, so a second call in the same folder replaces the first script. Runs that
// need the earlier one must be over by then.
std::string writeScript(const TempFolder& folder, const std::string& text) {
    const std::string path = (folder.path() / "input.txt").string();
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(PreviewCommand, HeadlessWithInputEndsWithTheOutcome) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    const std::string hold = writeScript(folder, "0 down\n");
    // The first level can be rolled through without letting go; the third cannot.
    auto first = run(ROLVEX_BINARY, {"--scene", "Level1Scene", "--preview", "--headless", "--input", hold, "--data-dir",
                                     dir});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Empty means the line is a well-formed win with nothing after the numbers; a loss or a
    // malformed line would give "-".
    EXPECT_EQ(afterOutcome(lastLine(first.output), true), "") << first.output;

    auto third = run(ROLVEX_BINARY, {"--scene", "Level3Scene", "--preview", "--headless", "--input", hold, "--data-dir",
                                     dir});
    ASSERT_EQ(third.exitCode, 0) << third.output;
    const std::string cause = afterOutcome(lastLine(third.output), false);
    // The cause must follow the numbers directly. A "-" from afterOutcome fails here too, so this
    // also checks that the level was lost.
    EXPECT_EQ(cause.rfind(" (hit '", 0), 0u) << third.output;
    EXPECT_EQ(cause.back(), ')') << third.output;

    // Letting go at once: the ball never leaves the start.
    const std::string tap = writeScript(folder, "0 down\n0.05 up\n");
    // Uses the tap script, which has by now overwritten the hold script at the same path.
    auto still = run(ROLVEX_BINARY, {"--scene", "Level3Scene", "--preview", "--headless", "--input", tap, "--data-dir",
                                     dir});
    EXPECT_NE(lastLine(still.output).find("(stood still with no more input)"), std::string::npos) << still.output;
}

TEST(PreviewCommand, BadScenesAndFoldersStopWithOneLine) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    auto missing = run(ROLVEX_BINARY, {"--scene", "Level31Scene", "--preview", "--headless", "--frames", "1",
                                       "--data-dir", dir});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(lastLine(missing.output).rfind("rolvex: no scene file for 'Level31Scene' in ", 0), 0u) << missing.output;

    auto nowhere = run(ROLVEX_BINARY, {"--scene", "Level1Scene", "--preview", "--headless", "--frames", "1",
                                      "--content-dir", dir + "/nowhere", "--data-dir", dir});
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_EQ(lastLine(nowhere.output), "rolvex: --content-dir " + dir + "/nowhere: no such folder");

    // This is well-formed JSON whose only object names an unknown template, so the message has to
    // name both the file and the template.
    std::ofstream(dir + "/Level1Scene.json") << R"({"format": 1, "objects": [{"template": "Nope"}]})";
    auto broken = run(ROLVEX_BINARY, {"--preview", "--scene", "Level1Scene", "--headless", "--frames", "1",
                                      "--content-dir", dir, "--data-dir", dir});
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_NE(broken.output.find("Level1Scene.json"), std::string::npos) << broken.output;
    EXPECT_NE(broken.output.find("Nope"), std::string::npos) << broken.output;
}
