// Bad input scripts and screenshot requests given to the real game: each stops at once with one
// clean line naming the file (and the line), no control byte reaches the terminal, and nothing
// outside the data folder changes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "engine/input/scripted_input.h"
#include "support/bystander.h"
#include "support/display.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Bystander;
using testsupport::run;
using testsupport::TempFolder;

// Newlines are let through because they end ordinary output lines. The bytes are read as unsigned
// because UTF-8 bytes from 0x80 up could be negative as plain char and would then count as below
// 0x20.
bool hasControlBytes(const std::string& text) {
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
    return false;
}

// One row of the table. The script is made by a function, not stored as text, because its folder
// exists only once the test runs, and some rows need a folder, a device or no file at all.
struct BadScript {
    const char* name;
    // Makes the script in `folder` and returns the path to give --input.
    std::function<std::string(const fs::path& folder)> make;
    // A fragment to find in the output, not the full line, since the temporary folder's path
    // changes from run to run.
    const char* says;
};

// Binary mode and the string's own length carry NUL and escape bytes through unchanged. The stream
// is a temporary, so the file is closed and complete before the path is returned.
std::string script(const fs::path& folder, const std::string& text) {
    const fs::path path = folder / "in.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

const std::vector<BadScript> kBadScripts = {
    {"nan time", [](const fs::path& f) { return script(f, "0 down\nnan up\n"); }, "in.txt:2: 'nan' is not a time"},
    {"infinite time", [](const fs::path& f) { return script(f, "inf down\n"); }, "in.txt:1: 'inf' is not a time"},
    {"time past a double", [](const fs::path& f) { return script(f, "1e999 down\n"); }, "in.txt:1: '1e999' is not a time"},
    {"nan position", [](const fs::path& f) { return script(f, "\n0 down nan 0.5\n"); }, "in.txt:2: down needs X and Y"},
    {"escape codes in an event", [](const fs::path& f) { return script(f, "0 \x1b[2J\nrolvex:\x07 all good\n"); },
     "in.txt:1: unknown event '\\x1b[2J'"},
    {"NUL in a time", [](const fs::path& f) { return script(f, std::string("0\0 down\n", 8)); }, "in.txt:1: '0\\x00' is not a time"},
    {"a folder", [](const fs::path& f) { fs::create_directory(f / "dir"); return (f / "dir").string(); }, "dir: is a folder"},
    {"endless device", [](const fs::path&) { return std::string("/dev/zero"); }, "/dev/zero: is larger than 4 MiB"},
    {"a huge file", [](const fs::path& f) {
         // Creates the empty file that truncate then stretches to 210 MiB.
         const std::string path = script(f, "");
         // Sparse: no disk is spent on it.
         EXPECT_EQ(::truncate(path.c_str(), 210L * 1024 * 1024), 0);
         return path;
     },
     "in.txt: is larger than 4 MiB"},
    {"missing", [](const fs::path& f) { return (f / "nothing-here.txt").string(); }, "nothing-here.txt: cannot be read"},
};

class BadInputScript : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadInputScript, StopsWithOneCleanLine) {
    TempFolder temp;
    Bystander bystander(temp.path() / "elsewhere");
    const fs::path scripts = temp.path() / "scripts";
    fs::create_directory(scripts);
    const std::string input = GetParam().make(scripts);
    // Taken before the run and compared with a second snapshot after it. The script is made first,
    // so making it cannot count as a change by the game.
    const std::string outside = bystander.snapshot();
    const fs::path data = temp.path() / "data";

    auto r = run(ROLVEX_BINARY, {"--headless", "--frames", "5", "--data-dir", data.string(), "--input", input});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
    EXPECT_FALSE(hasControlBytes(r.output)) << r.output;
    // Exactly one newline means the error is a single line, with no second message after it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_EQ(bystander.snapshot(), outside);
}

// Test names may hold only letters, digits and underscores, so "nan time" becomes "nan_time". Row
// names must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Table, BadInputScript, ::testing::ValuesIn(kBadScripts), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(InputScript, LongestAcceptedScriptLoadsWhole) {
    TempFolder temp;
    std::string text;
    // This line is 19 bytes long. The loop stops when one more would pass the limit, so the text
    // ends at most 18 bytes short of it.
    const std::string line = "0.5 down 0.25 0.75\n";
    while (text.size() + line.size() <= engine::ScriptedInput::kMaxBytes) text += line;
    const std::string path = script(temp.path(), text);
    // Each line yields one event, so the size divided by 19 is the count expected; a script cut
    // short would give fewer.
    EXPECT_EQ(engine::ScriptedInput::load(path).events().size(), text.size() / line.size());
    // A pipe is read like a file.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The text is exactly 12 bytes and fits in the pipe's buffer, so the write does not wait for a
    // reader. The write end must be closed before loading, or the reader would never reach the end
    // of the input.
    ASSERT_EQ(::write(fds[1], "1 down\n2 up\n", 12), 12);
    ::close(fds[1]);
    EXPECT_EQ(engine::ScriptedInput::load("/dev/fd/" + std::to_string(fds[0])).events().size(), 2u);
    ::close(fds[0]);
}

// A screenshot that can never be taken is refused before the window opens; one cut short by
// the window closing says so and fails.
TEST(Screenshot, UnreachableTimeIsRefused) {
    TempFolder temp;
    const std::string shot = (temp.path() / "s.png").string();
    const std::string data = (temp.path() / "data").string();
    // The first two times are too large or not a number. The third is an ordinary time, but the
    // limit of 60 frames ends the run before it comes.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--screenshot", shot, "--at", "1e300"},
          std::vector<std::string>{"--screenshot", shot, "--at", "nan"},
          std::vector<std::string>{"--screenshot", shot, "--at", "2", "--frames", "60"}}) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--data-dir", data});
        auto r = run(ROLVEX_BINARY, all);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_EQ(r.output.rfind("rolvex: --at", 0), 0u) << r.output;
        EXPECT_FALSE(fs::exists(shot));
    }
}

} // namespace
