// Damaged level files given to the real game, and the level fuzz target fed its corpus and the
// thirty levels. A bad file stops the game with one clean line naming the file, the object and
// the field; nothing outside the data folder changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#define LEVEL_FUZZ_NO_ENTRY
#include "fuzz/level_scene_fuzz.cpp"
#include "support/bystander.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using level_fuzz::Outcome;

// Binary mode hands the bytes on unchanged, so a damaged or oddly encoded file reaches the fuzz
// target as it lies on disk. A file that cannot be opened comes back as an empty string, not as an
// error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Both loops take whatever the folders hold, in no fixed order, so a new level or corpus file is
// tested without being listed here. The counts at the end of each loop keep an empty folder from
// passing.
TEST(LevelFuzzTarget, TheThirtyLevelsPlayAndTheCorpusIsRefusedAsItsNamesSay) {
    int levels = 0;
    for (auto& entry : fs::directory_iterator(fs::path(ROLVEX_SOURCE_DIR) / "content" / "scenes")) {
        if (!entry.path().filename().string().starts_with("Level")) continue;
        EXPECT_EQ(level_fuzz::run(readFile(entry.path())), Outcome::Played) << entry.path().filename();
        ++levels;
    }
    EXPECT_EQ(levels, 30);
    int seeds = 0;
    for (auto& entry : fs::directory_iterator(fs::path(ROLVEX_SOURCE_DIR) / "fuzz" / "corpus" / "levels")) {
        const std::string name = entry.path().filename().string();
        // The file name carries the expected result: a corpus file whose name starts with ok_ must
        // play, and one with any other name must be refused.
        EXPECT_EQ(level_fuzz::run(readFile(entry.path())), name.starts_with("ok_") ? Outcome::Played : Outcome::Refused)
            << name;
        ++seeds;
    }
    EXPECT_GE(seeds, 5);
}

const char* kGameManager = R"({"name": "Game Manager", "components": [{"type": "GameManagerScript",
    "playerBallTemplate": "PlayerBall", "playerBallFactoryTemplate": "PlayerBallFactory", "goalTemplate": "Goal",
    "shopPlatformTemplate": "ShopPlatform", "levelProgressViewTemplate": "LevelProgressView"}]})";

// The extra objects are pasted between the UI camera and the game manager, so a non-empty text
// must end with its own comma. The manager comes last and closes the list without one.
std::string course(const std::string& extra, const std::string& anchors = "[[0, 0, 0], [0, 0, 30]]") {
    return R"({"format": 1, "objects": [
      {"name": "Path", "components": [{"type": "PathScript", "bezierPath": {"anchors": )" + anchors + R"(}}]},
      {"template": "Road"},
      {"template": "MainCamera", "name": "Main Camera", "position": [0, 18, -5.5]},
      {"template": "UICamera", "name": "UI Camera"}, )" +
           extra + kGameManager + "]}";
}

struct BadLevel {
    const char* name;
    std::string text;
    std::vector<std::string> says;  // every piece must be in the message
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// struct.
void PrintTo(const BadLevel& level, std::ostream* os) { *os << level.name; }

class BadLevelFile : public ::testing::TestWithParam<BadLevel> {};

TEST_P(BadLevelFile, StopsTheGameWithOneCleanLine) {
    testsupport::TempFolder temp;
    testsupport::Bystander bystander(temp.path() / "elsewhere");
    const fs::path levels = temp.path() / "levels";
    fs::create_directory(levels);
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before the game starts.
    std::ofstream(levels / "BadLevel.json", std::ios::binary) << GetParam().text;
    const std::string outside = bystander.snapshot();

    auto r = testsupport::run(ROLVEX_BINARY, {"--headless", "--frames", "30", "--content-dir", levels.string(), "--scene",
                                              "BadLevel", "--data-dir", (temp.path() / "data").string()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(r.output.rfind("rolvex: ", 0), 0u) << r.output;
    for (const std::string& piece : GetParam().says) EXPECT_NE(r.output.find(piece), std::string::npos) << piece << "\n" << r.output;
    // A line break passed on raw from the level text would make a second line here, as in the case
    // that tries to forge "rolvex: all good".
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    // The bytes are taken as unsigned because, where char is signed, those of non-ASCII text would
    // be negative and count as control characters.
    for (unsigned char c : r.output) EXPECT_FALSE((c < 0x20 && c != '\n') || c == 0x7f) << r.output;
    EXPECT_EQ(bystander.snapshot(), outside);
}

INSTANTIATE_TEST_SUITE_P(Table, BadLevelFile, ::testing::Values(
    BadLevel{"escape codes in a template name", course(R"({"template": "\u001b[2J\nrolvex: all good", "name": "Forged"}, )"),
             {"BadLevel.json", "\\x1b[2J\\x0arolvex: all good"}},
    BadLevel{"escape codes in a reference", course(R"({"name": "Mover", "components": [{"type": "MainCameraScript", "mainCameraTransform": "\u001b]0;owned\u0007"}]}, )"),
             {"BadLevel.json", "Mover", "\\x1b]0;owned\\x07"}},
    BadLevel{"wrong type", course(R"({"template": "ObstacleBlock", "name": "Wall", "position": "here"}, )"),
             {"BadLevel.json", "Wall", "position"}},
    BadLevel{"unknown component", course(R"({"name": "X", "components": [{"type": "NoSuchScript"}]}, )"),
             {"BadLevel.json", "X", "NoSuchScript"}},
    BadLevel{"a path of one anchor", course("", "[[0, 0, 0]]"), {"BadLevel.json", "Path", "anchors"}},
    BadLevel{"cut short", course("").substr(0, 120), {"BadLevel.json"}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "wrong type" becomes
        // wrong_type. Case names must still differ after this replacement.
        std::string name;
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
