/*
 * Appends lines through a LineFile and reads the file back byte by byte. The cases are a file
 * whose last line was cut off, one that outgrows its limit, and a disk that fills up. A file is
 * opened once and then appended to; `append` returns an empty string on success and a description
 * of the problem otherwise.
 */
#include "engine/log/line_file.h"

#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LineFile, ALineLeftWithoutItsLineFeedIsEndedBeforeTheNextOne) {
    struct Case {
        const char* before;
        const char* after;
    };
    for (const Case& c : {Case{"", "next\n"}, Case{"whole\n", "whole\nnext\n"},
                          Case{R"({"time":"2027)", "{\"time\":\"2027\nnext\n"}}) {
        SCOPED_TRACE(c.before);
        testsupport::TempFolder temp;
        const fs::path path = temp.path() / "events.jsonl";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before LineFile opens it.
        std::ofstream(path, std::ios::binary) << c.before;
        engine::LineFile file;
        ASSERT_GE(file.open(path).fd, 0);
        EXPECT_EQ(file.append("next\n"), "");
        EXPECT_EQ(read(path), c.after);
    }
}

TEST(LineFile, PastItsLimitTheFileMovesToOneOldFileAndStartsAgain) {
    testsupport::TempFolder temp;
    const fs::path path = temp.path() / "rolvex.log";
    engine::LineFile file(40);
    ASSERT_GE(file.open(path).fd, 0);
    // With its line feed each append is 16 bytes: two make 32, and a third would make 48, over the
    // limit of 40.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(file.append("line " + std::to_string(i) + " of ten..\n"), "");
    // Fifteen bytes a line: two fit under the limit, so the last two files hold 6-7 and 8-9.
    EXPECT_EQ(read(path), "line 8 of ten..\nline 9 of ten..\n");
    EXPECT_EQ(read(engine::LineFile::oldFile(path)), "line 6 of ten..\nline 7 of ten..\n");
    EXPECT_FALSE(fs::exists(fs::path(path) += ".2"));
    // A line bigger than the limit still goes in whole.
    const std::string big(100, 'x');
    EXPECT_EQ(file.append(big + "\n"), "");
    EXPECT_EQ(read(path), big + "\n");
}

TEST(LineFile, ALineThatDoesNotFitOnTheDiskLeavesNothingOfItself) {
    testsupport::SmallDisk disk(16);
    if (!disk.ready()) GTEST_SKIP() << disk.why();
    const fs::path path = disk.path() / "analytics.jsonl";
    engine::LineFile file;
    ASSERT_GE(file.open(path).fd, 0);
    ASSERT_EQ(file.append("first\n"), "");
    // Takes up space that can be given back later, so that the same LineFile meets a full disk and
    // then one with room.
    std::ofstream(disk.path() / "room", std::ios::binary) << std::string(8192, 'r');
    std::string problem;
    for (int i = 0; i < 100 && problem.empty(); ++i) problem = file.append(std::string(1000, 'a' + i % 26) + "\n");
    ASSERT_NE(problem, "");
    const std::string text = read(path);
    ASSERT_EQ(text.back(), '\n');
    // The text is `first` with its line feed, 6 bytes, plus whole lines of 1001. Part of a line
    // left behind would change the remainder.
    EXPECT_EQ(text.size() % 1001, 6u) << "every line is whole";

    fs::remove(disk.path() / "room");
    EXPECT_EQ(file.append("last\n"), "");
    EXPECT_EQ(read(path), text + "last\n");
}

} // namespace
