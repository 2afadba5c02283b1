// Links, devices and other users' entries where the game keeps its settings and its log: the
// game never writes through them, moves them aside like any unusable file, and goes on with
// files of its own. Nothing outside the data folder changes.

#include "engine/app/data_paths.h"
#include "engine/app/private_files.h"
#include "engine/log/log.h"
#include "engine/prefs/sqlite_preference_store.h"

#include "support/bystander.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testsupport::Bystander;
using testsupport::TempFolder;

// One row of the table: plant puts the unwelcome entry at the given path, and name becomes part of
// the test's name.
struct Hostile {
    const char* name;
    const char* entry;  // in the data folder
    std::function<void(const fs::path& entry, const Bystander& bystander)> plant;
};

// Uses lstat, which does not follow links, so a link to a regular file does not count as one. A
// path that cannot be examined gives false.
bool isRegularFile(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Matches the full entry name plus the suffix: for "prefs.sqlite3", a file
// "prefs.sqlite3-wal.unusable-1" is not counted. The parent folder must exist, or the iterator
// throws.
std::vector<fs::path> asideOf(const fs::path& entry) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(entry.parent_path()))
        if (e.path().filename().string().starts_with(entry.filename().string() + ".unusable-")) found.push_back(e.path());
    return found;
}

// SQLite finds its -wal, -shm and -journal files by name beside the database, so a link at one of
// those names matters as much as one at the database itself. Links to a missing path catch an open
// that would create the target. A FIFO catches a plain blocking open, which would wait for the
// other end.
const std::vector<Hostile> kHostile = {
    {"settings linked to a file", "prefs.sqlite3", [](const fs::path& e, const Bystander& b) { fs::create_symlink(b.file(), e); }},
    {"settings linked to a missing path", "prefs.sqlite3",
     [](const fs::path& e, const Bystander& b) { fs::create_symlink(b.missing(), e); }},
    {"settings log linked to a file", "prefs.sqlite3-wal",
     [](const fs::path& e, const Bystander& b) { fs::create_symlink(b.file(), e); }},
    {"shared memory linked to a file", "prefs.sqlite3-shm",
     [](const fs::path& e, const Bystander& b) { fs::create_symlink(b.file(), e); }},
    {"journal linked to a missing path", "prefs.sqlite3-journal",
     [](const fs::path& e, const Bystander& b) { fs::create_symlink(b.missing(), e); }},
    {"settings are a FIFO", "prefs.sqlite3", [](const fs::path& e, const Bystander&) { ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0); }},
    {"settings are a folder", "prefs.sqlite3", [](const fs::path& e, const Bystander&) { fs::create_directory(e); }},
    {"game log linked to a file", "rolvex.log", [](const fs::path& e, const Bystander& b) { fs::create_symlink(b.file(), e); }},
    {"game log linked to a missing path", "rolvex.log",
     [](const fs::path& e, const Bystander& b) { fs::create_symlink(b.missing(), e); }},
    {"game log is a FIFO", "rolvex.log", [](const fs::path& e, const Bystander&) { ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0); }},
};

class HostileEntry : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileEntry, IsMovedAsideAndNothingOutsideChanges) {
    const Hostile& hostile = GetParam();
    TempFolder temp;
    const fs::path data = temp.path() / "data";
    Bystander bystander(temp.path() / "elsewhere");
    fs::create_directories(data);
    const fs::path entry = data / hostile.entry;
    hostile.plant(entry, bystander);
    // Taken after planting, so the comparison at the end covers just what the game's own code did.
    const std::string outside = bystander.snapshot();

    std::vector<std::string> lines;
    auto log = [&](std::string_view line) { lines.emplace_back(line); };
    if (std::string(hostile.entry) == "rolvex.log") {
        engine::Log::setQuiet(true);
        // The log keeps its messages for the whole process; clearing them makes lines[0] below the
        // first message about this entry.
        engine::Log::clearRecent();
        ASSERT_TRUE(engine::Log::openFile(entry.string()));
        engine::Log::write("a line for the game's own log");
        // Closed before the file is read back, so the line does not sit in a buffer.
        engine::Log::closeFile();
        engine::Log::setQuiet(false);
        lines = engine::Log::recent();
        ASSERT_TRUE(isRegularFile(entry));
        std::ifstream in(entry);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("a line for the game's own log"), std::string::npos);
    } else {
        auto store = engine::SqlitePreferenceStore::open(data, log);
        store->setString("level", "9");
        store->commit();
        // Closes the first store so that the second has to read the value from disk. A store that
        // had fallen back to memory would pass the set and commit but fail the read.
        store.reset();
        EXPECT_EQ(engine::SqlitePreferenceStore::open(data, log)->getString("level"), "9");
        // The database is checked even when the planted entry was one of its companion files, as
        // SQLite may remove those when it closes.
        EXPECT_TRUE(isRegularFile(data / "prefs.sqlite3"));
    }

    const auto aside = asideOf(entry);
    // Exactly one, although the settings were opened twice: the second open must accept the game's
    // own new file and not move that aside too.
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_FALSE(lines.empty());
    // The first message has to give the new name, so a user can find what was moved.
    EXPECT_NE(lines[0].find(aside[0].filename().string()), std::string::npos) << lines[0];
    EXPECT_EQ(bystander.snapshot(), outside);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileEntry, ::testing::ValuesIn(kHostile), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "settings are a FIFO" becomes
    // "settings_are_a_FIFO". Two rows must not become equal this way. The cast is needed because
    // isalnum is undefined for negative char values.
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// Folders the game must not keep data in: the settings stay in memory for the run, with a line
// naming the folder and why.
TEST(HostileFolder, SharedOrForeignFolderIsRefused) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> make;
        const char* reason;
    };
    // The first row sets its mode with chmod after creating the folder, because the umask would
    // otherwise take bits away from 0777.
    const std::vector<Case> cases = {
        {"writable by everyone", [](const fs::path& f) { fs::create_directories(f); ::chmod(f.c_str(), 0777); }, "mode 0777"},
        {"another user's", [](const fs::path& f) {
             fs::create_directories(f);
             // A group of -1 leaves the group as it is. Giving a folder to another user needs
             // root, which is why the loop passes over this row for other accounts.
             ASSERT_EQ(::chown(f.c_str(), ::geteuid() + 1000, static_cast<gid_t>(-1)), 0) << "needs to run as root";
         },
         "another user"},
        {"a file", [](const fs::path& f) { std::ofstream(f) << "x"; }, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path data = temp.path() / "data";
        if (std::string(c.name) == "another user's" && ::geteuid() != 0) continue;
        c.make(data);
        std::vector<std::string> lines;
        // Goes through openPreferenceStore, which falls back to another store, so the calls that
        // follow must work even though the folder was refused.
        auto store = engine::openPreferenceStore(data, [&](std::string_view line) { lines.emplace_back(line); });
        store->setString("level", "2");
        store->commit();
        EXPECT_EQ(dynamic_cast<engine::SqlitePreferenceStore*>(store.get()), nullptr);
        // When data is itself a file, the path below it does not exist, and exists returns false
        // without throwing.
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite3"));
        // Counted after the set and commit, so the refusal is reported once and the later calls
        // add nothing.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(data.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("in memory"), std::string::npos) << lines[0];
    }
}

// Without HOME the data never lands in a shared folder such as /tmp.
TEST(DataPaths, WithoutHomeUseTheAccountsHomeNeverTmp) {
    // Restores one environment variable at the end of the scope. The value is copied because
    // setenv may invalidate the pointer from getenv, and a variable that was not set is removed
    // again.
    struct Env {
        const char* name;
        std::optional<std::string> saved;
        explicit Env(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) saved = v;
        }
        ~Env() { saved ? ::setenv(name, saved->c_str(), 1) : ::unsetenv(name); }
    };
    // Constructed before the variables are removed, since the constructors are what save the old
    // values.
    Env home("HOME"), data("XDG_DATA_HOME"), state("XDG_STATE_HOME");
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_STATE_HOME");
    // This machine's account has a home in the user database, so that is where the data goes.
    const engine::DataPaths paths = engine::DataPaths::resolve("");
    EXPECT_FALSE(paths.dataDir.starts_with("/tmp")) << paths.dataDir;
    EXPECT_TRUE(paths.dataDir.ends_with("/.local/share/rolvex")) << paths.dataDir;
    EXPECT_TRUE(paths.stateDir.ends_with("/.local/state/rolvex")) << paths.stateDir;

    ::setenv("HOME", "relative/home", 1);
    // A relative HOME would make the data folder depend on the current directory, so it is
    // ignored.
    EXPECT_FALSE(engine::DataPaths::resolve("").dataDir.starts_with("relative"));
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("XDG_STATE_HOME", "/xdg/state", 1);
    EXPECT_EQ(engine::DataPaths::resolve("").dataDir, "/xdg/data/rolvex");
    // A folder given explicitly is used as it stands for state as well, without "/rolvex" added,
    // and wins over XDG_STATE_HOME, which is still set here.
    EXPECT_EQ(engine::DataPaths::resolve("/mine").stateDir, "/mine");
}

} // namespace
