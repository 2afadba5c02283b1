#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::run;
using testsupport::TempFolder;

const std::string kId = ROLVEX_APP_ID;
const fs::path kSource = ROLVEX_SOURCE_DIR;
const std::vector<int> kIconSizes = {16, 24, 32, 48, 64, 128, 256, 512};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool haveTool(const std::string& name) {
    return run("/bin/sh", {"-c", "command -v '" + name + "'"}).exitCode == 0;
}

// Width and height from a PNG's header, or {0, 0}.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[12] != 'I') return {0, 0};
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

// Paths of the installed tree relative to PREFIX (or to the unpacked package's usr/), which
// must all be there, checked against the source tree's own lists of scenes and runs. The
// programs are in bin/, or in games/ as Debian has it for a package.
std::vector<std::string> expectedFiles(const std::string& programs) {
    std::vector<std::string> files = {
        programs + "/rolvex",
        programs + "/rolvex-level-proof",
        "share/rolvex/icons/window.png",
        "share/applications/" + kId + ".desktop",
        "share/metainfo/" + kId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + kId + ".svg",
        "share/doc/rolvex/copyright",
        "share/doc/rolvex/changelog.gz",
        "share/man/man6/rolvex.6.gz",
        "share/man/man6/rolvex-level-proof.6.gz",
    };
    for (int size : kIconSizes) {
        const std::string s = std::to_string(size);
        files.push_back("share/icons/hicolor/" + s + "x" + s + "/apps/" + kId + ".png");
    }
    for (const char* folder : {"scenes", "scenes/designed_runs", "proof/runs", "sounds"})
        for (const auto& e : fs::directory_iterator(kSource / "content" / folder))
            if (e.is_regular_file()) files.push_back("share/rolvex/" + std::string(folder) + "/" + e.path().filename().string());
    return files;
}

void expectInstalledTree(const fs::path& prefix, const std::string& programs) {
    for (const std::string& f : expectedFiles(programs)) EXPECT_TRUE(fs::is_regular_file(prefix / f)) << "missing " << f;
    for (int size : kIconSizes) {
        const std::string s = std::to_string(size);
        EXPECT_EQ(pngSize(prefix / ("share/icons/hicolor/" + s + "x" + s + "/apps/" + kId + ".png")),
                  std::make_pair(size, size));
    }
    EXPECT_EQ(pngSize(prefix / "share/rolvex/icons/window.png"), std::make_pair(128, 128));
    // The data folder holds data: the code beside it in content/ stays out.
    for (const auto& e : fs::recursive_directory_iterator(prefix / "share/rolvex")) {
        const std::string ext = e.path().extension().string();
        EXPECT_TRUE(ext != ".cpp" && ext != ".h" && e.path().filename() != "CMakeLists.txt") << e.path();
    }
}

// Runs an installed game headless for two seconds, which must go well.
void runInstalledGame(const fs::path& program, const fs::path& data) {
    auto r = run(program.string(), {"--headless", "--frames", "120", "--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// Programs from the PATH (the process helper wants a path).
testsupport::ProcessResult tool(const std::string& name, std::vector<std::string> args) {
    args.insert(args.begin(), name);
    return run("/usr/bin/env", args);
}

// The build installed into a fresh prefix, once a test program.
class InstallTree : public ::testing::Test {
protected:
    void SetUp() override {
        auto r = tool("cmake", {"--install", ROLVEX_BUILD_DIR, "--prefix", prefix().string()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    fs::path prefix() const { return temp_.path() / "prefix"; }
    TempFolder temp_;
};

TEST_F(InstallTree, HoldsTheGameItsDataTheIconsAndTheDesktopFiles) {
    expectInstalledTree(prefix(), "bin");
}

TEST_F(InstallTree, TheGameFindsItsDataFromAMovedPrefix) {
    TempFolder moved;
    const fs::path elsewhere = moved.path() / "somewhere" / "else";
    fs::create_directories(elsewhere.parent_path());
    auto copy = tool("cp", {"-a", prefix().string(), elsewhere.string()});
    ASSERT_EQ(copy.exitCode, 0) << copy.output;
    runInstalledGame(elsewhere / "bin/rolvex", moved.path() / "data");
    // It reads the copy's scenes, not the build's source tree: with the copy's first scene cut
    // short it stops, naming the copy's file.
    std::ofstream(elsewhere / "share/rolvex/scenes/StartupScene.json", std::ios::trunc) << "{";
    auto broken = run((elsewhere / "bin/rolvex").string(), {"--headless", "--frames", "1", "--data-dir", (moved.path() / "data").string()});
    EXPECT_EQ(broken.exitCode, 2) << broken.output;
    EXPECT_TRUE(contains(broken.output, (elsewhere / "share/rolvex/scenes/StartupScene.json").string())) << broken.output;
    // The level designer's tool reads the committed runs from the same data folder.
    auto proof = run((elsewhere / "bin/rolvex-level-proof").string(), {"1", "--no-search"});
    EXPECT_EQ(proof.exitCode, 0) << proof.output;
    EXPECT_TRUE(contains(proof.output, "100/100 at 0.10 s")) << proof.output;
}

TEST_F(InstallTree, DesktopEntryAndStoreListingPassTheirValidators) {
    if (!haveTool("desktop-file-validate") || !haveTool("appstreamcli"))
        GTEST_SKIP() << "desktop-file-utils or appstream missing (scripts/test installs them)";
    auto desktop = tool("desktop-file-validate", {(prefix() / ("share/applications/" + kId + ".desktop")).string()});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    auto listing = tool("appstreamcli", {"validate", "--no-net", "--explain",
                                        (prefix() / ("share/metainfo/" + kId + ".metainfo.xml")).string()});
    EXPECT_EQ(listing.exitCode, 0) << listing.output;
    const std::string metainfo = [&] {
        std::ifstream in(prefix() / ("share/metainfo/" + kId + ".metainfo.xml"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_TRUE(contains(metainfo, "<release version=\"" ROLVEX_VERSION "\"")) << metainfo;
    EXPECT_TRUE(contains(metainfo, "<content_rating type=\"oars-1.1\">")) << metainfo;
    EXPECT_TRUE(contains(metainfo, "<caption>")) << metainfo;
}

// The icons are what scripts/make_icons.py draws.
TEST(Icons, FilesMatchTheirScript) {
    auto check = tool("python3", {(kSource / "scripts" / "make_icons.py").string(), "--check"});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// The Debian package scripts/package makes (scripts/test makes it before the tests run).
class Package : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& e : fs::directory_iterator(kSource / "build" / "package", ec_))
            if (e.path().extension() == ".deb") deb_ = e.path();
        if (deb_.empty()) FAIL() << "no package in build/package: run scripts/package";
    }
    std::error_code ec_;
    fs::path deb_;
};

TEST_F(Package, NamesItselfAndItsDependencies) {
    auto field = [&](const std::string& name) {
        auto r = tool("dpkg-deb", {"-f", deb_.string(), name});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.output;
    };
    EXPECT_EQ(field("Package"), "rolvex\n");
    EXPECT_EQ(field("Version"), ROLVEX_VERSION "\n");
    EXPECT_EQ(deb_.filename().string().rfind("rolvex_" ROLVEX_VERSION "_", 0), 0u) << deb_;
    // From the programs' shared libraries, not a hand-kept list.
    const std::string depends = field("Depends");
    for (const char* lib : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsqlite3-0", "libepoxy0", "libc6", "fonts-noto-core"})
        EXPECT_TRUE(contains(depends, lib)) << depends;
    EXPECT_TRUE(contains(field("Maintainer"), "@")) << field("Maintainer");
    EXPECT_TRUE(contains(field("Description"), "\n ")) << "no long description";
    EXPECT_EQ(field("Section"), "games\n");

    TempFolder unpacked;
    ASSERT_EQ(tool("dpkg-deb", {"-x", deb_.string(), unpacked.path().string()}).exitCode, 0);
    auto top = run("/bin/sh", {"-c", "zcat '" + (unpacked.path() / "usr/share/doc/rolvex/changelog.gz").string() + "' | head -1"});
    EXPECT_EQ(top.output.rfind("rolvex (" ROLVEX_VERSION ")", 0), 0u) << "the changelog's last entry: " << top.output;
}

// A warning that has to stay is listed, with why, in the README, and allowed here.
TEST_F(Package, LintianFindsNoErrorsOrWarnings) {
    if (!haveTool("lintian")) GTEST_SKIP() << "lintian missing (scripts/test installs it)";
    auto r = tool("lintian", {"--fail-on", "error,warning", deb_.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(contains(r.output, "E: ") || contains(r.output, "W: ")) << r.output;
}

TEST_F(Package, TheUnpackedGameRunsHeadlessWithNoSourceTree) {
    TempFolder unpacked;
    auto x = tool("dpkg-deb", {"-x", deb_.string(), unpacked.path().string()});
    ASSERT_EQ(x.exitCode, 0) << x.output;
    const fs::path usr = unpacked.path() / "usr";
    expectInstalledTree(usr, "games");

    // The packaged program does not even know where the source tree is.
    std::ifstream program(usr / "games/rolvex", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(program)), {});
    EXPECT_FALSE(contains(bytes, (kSource / "content").string()));

    auto version = run((usr / "games/rolvex").string(), {"--version"});
    EXPECT_EQ(version.output, "Rolvex " ROLVEX_VERSION "\n");
    runInstalledGame(usr / "games/rolvex", unpacked.path() / "data");
    EXPECT_TRUE(fs::is_regular_file(unpacked.path() / "data" / "prefs.sqlite3"));
}

} // namespace
