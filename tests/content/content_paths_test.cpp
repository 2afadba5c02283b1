/*
 * Checks how the game settles on its scenes folder and finds its other data files from there. A
 * ContentSearch holds the candidate places, and findContentDir returns the first that applies or
 * throws ContentDirError. A folder named on the command line or in the environment is binding,
 * while the installed and source folders are passed over when missing. The fixture builds all four
 * in a temporary folder, and its tests clear, misspell or delete them one after another.
 */
#include <gtest/gtest.h>

#include "content/content_paths.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using content::ContentDirError;
using content::ContentSearch;
using content::findContentDir;

// The message of the search's error, or "" when it found a folder.
std::string errorOf(const ContentSearch& s) {
    // Only ContentDirError is turned into text; another exception type would escape and fail the
    // test.
    try {
        findContentDir(s);
    } catch (const ContentDirError& e) {
        return e.what();
    }
    return "";
}

class ContentPathsTest : public ::testing::Test {
protected:
    ContentPathsTest() {
        for (auto d : {"flag", "env", "source", "install"}) fs::create_directories(root / d);
        // Filled in order of precedence: command line, environment, install, source tree.
        all = {(root / "flag").string(), (root / "env").string(), root / "install", root / "source"};
    }
    testsupport::TempFolder temp;
    // Initialised from temp, so it must stay declared after it.
    fs::path root = temp.path();
    ContentSearch all;
};

TEST_F(ContentPathsTest, TakesTheFirstPlaceInOrder) {
    EXPECT_EQ(findContentDir(all), root / "flag");
    ContentSearch s = all;
    // An empty string means that the place was not given.
    s.commandLine.clear();
    EXPECT_EQ(findContentDir(s), root / "env");
    s.environment.clear();
    // An installed game reads what is installed beside it, even with a source tree around.
    EXPECT_EQ(findContentDir(s), root / "install");
    fs::remove_all(root / "install");
    EXPECT_EQ(findContentDir(s), root / "source");
}

TEST_F(ContentPathsTest, AFolderAskedForMustExist) {
    ContentSearch s = all;
    // The other three folders still exist, so the throw shows that a mistyped folder is not
    // replaced by the next candidate.
    s.commandLine = (root / "typo").string();
    EXPECT_THROW(findContentDir(s), ContentDirError);
    s.commandLine.clear();
    s.environment = (root / "typo").string();
    EXPECT_EQ(errorOf(s), "ROLVEX_CONTENT_DIR=" + (root / "typo").string() + ": no such folder");
}

TEST_F(ContentPathsTest, NoFolderAtAllIsAnError) {
    ContentSearch s{"", "", root / "none1", root / "none2"};
    EXPECT_THROW(findContentDir(s), ContentDirError);
    // A packaged build never looks in a source tree, and does not say it did.
    s.sourceTree.clear();
    // With the source tree empty, the message names the install folder alone.
    EXPECT_EQ(errorOf(s), "no content folder: " + (root / "none1").string() + " exists; give --content-dir DIR");
}

TEST(ContentData, FilesBesideTheScenesFolder) {
    EXPECT_EQ(content::dataFile("/usr/share/rolvex/scenes", "proof/runs/L.txt"), "/usr/share/rolvex/proof/runs/L.txt");
    // A trailing slash does not count as a further path level: the result still lies beside
    // scenes, not in it.
    EXPECT_EQ(content::dataFile("/usr/share/rolvex/scenes/", "icons/a.png"), "/usr/share/rolvex/icons/a.png");
    EXPECT_EQ(content::dataFile("content/./scenes", "x"), "content/x");
    EXPECT_EQ(content::windowIconFile("/opt/r/share/rolvex/scenes"), "/opt/r/share/rolvex/icons/window.png");
}

TEST(ContentSearch, ReadsTheEnvironment) {
    ::setenv("ROLVEX_CONTENT_DIR", "/some/where", 1);
    ContentSearch s = ContentSearch::forProcess("/from/flag");
    ::unsetenv("ROLVEX_CONTENT_DIR");
    EXPECT_EQ(s.commandLine, "/from/flag");
    EXPECT_EQ(s.environment, "/some/where");
    EXPECT_EQ(s.sourceTree.filename(), "scenes");
    // Beside this test program's folder, as beside an installed game's bin/.
    EXPECT_EQ(s.install.filename(), "scenes");
    // Three steps up from PREFIX/share/rolvex/scenes give PREFIX, as do two steps up from
    // PREFIX/bin/GAME.
    EXPECT_EQ(s.install.parent_path().parent_path().parent_path(), std::filesystem::path(ROLVEX_BINARY).parent_path().parent_path().lexically_normal());
    // The variable is unset by now and reads as empty, the same as not given.
    EXPECT_EQ(ContentSearch::forProcess("").environment, "");
}

} // namespace
