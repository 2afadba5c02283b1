/*
 * Checks which folder findContentDir picks from four candidates, in the order command line,
 * environment, source tree, install folder. The fixture creates all four, and the tests then
 * clear, misname or remove them. A folder named by either of the first two must exist, while a
 * missing source tree is passed over.
 */
#include <gtest/gtest.h>

#include "content/content_paths.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using content::ContentDirError;
using content::ContentSearch;
using content::findContentDir;

class ContentPathsTest : public ::testing::Test {
protected:
    ContentPathsTest() {
        for (auto d : {"flag", "env", "source", "install"}) fs::create_directories(root / d);
        // The first two are strings because empty means not given; the last two are judged by
        // whether the folder exists.
        all = {(root / "flag").string(), (root / "env").string(), root / "source", root / "install"};
    }
    testsupport::TempFolder temp;
    // Must stay below temp, since members are initialised in order of declaration and this one
    // reads its path.
    fs::path root = temp.path();
    ContentSearch all;
};

TEST_F(ContentPathsTest, TakesTheFirstPlaceInOrder) {
    EXPECT_EQ(findContentDir(all), root / "flag");
    ContentSearch s = all;
    s.commandLine.clear();
    EXPECT_EQ(findContentDir(s), root / "env");
    s.environment.clear();
    EXPECT_EQ(findContentDir(s), root / "source");
    fs::remove_all(root / "source");
    EXPECT_EQ(findContentDir(s), root / "install");
}

TEST_F(ContentPathsTest, AFolderAskedForMustExist) {
    ContentSearch s = all;
    s.commandLine = (root / "typo").string();
    // The environment's folder is still valid here, yet a wrong flag throws instead of falling
    // back to it.
    EXPECT_THROW(findContentDir(s), ContentDirError);
    s.commandLine.clear();
    s.environment = (root / "typo").string();
    try {
        findContentDir(s);
        FAIL();
    } catch (const ContentDirError& e) {
        EXPECT_EQ(std::string(e.what()), "ROLVEX_CONTENT_DIR=" + (root / "typo").string() + ": no such folder");
    }
}

TEST_F(ContentPathsTest, NoFolderAtAllIsAnError) {
    ContentSearch s{"", "", root / "none1", root / "none2"};
    EXPECT_THROW(findContentDir(s), ContentDirError);
}

TEST(ContentSearch, ReadsTheEnvironment) {
    ::setenv("ROLVEX_CONTENT_DIR", "/some/where", 1);
    // The variable is read during this call, so unsetting it afterwards leaves s unchanged.
    ContentSearch s = ContentSearch::forProcess("/from/flag");
    ::unsetenv("ROLVEX_CONTENT_DIR");
    EXPECT_EQ(s.commandLine, "/from/flag");
    EXPECT_EQ(s.environment, "/some/where");
    EXPECT_EQ(s.sourceTree.filename(), "scenes");
    EXPECT_EQ(ContentSearch::forProcess("").environment, "");
}

} // namespace
