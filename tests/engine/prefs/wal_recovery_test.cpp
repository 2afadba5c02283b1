// The store's write-ahead log: what happens to commits that are only in it when it is damaged,
// when the game pauses or quits, and whether every commit is synced to disk.

#include "engine/engine.h"
#include "engine/prefs/sqlite_preference_store.h"

#include "support/temp_folder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::TempFolder;

constexpr int COMMITS = 50;
constexpr std::size_t WAL_HEADER = 32;
constexpr std::size_t PAGE = 4096;
constexpr std::size_t FRAME = 24 + PAGE;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> entriesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
}

struct WalFixture : ::testing::Test {
    TempFolder temp;
    fs::path folder = temp.path() / "data";
    fs::path file = folder / "prefs.sqlite3";
    fs::path wal = folder / "prefs.sqlite3-wal";
    std::vector<std::string> logLines;

    std::unique_ptr<engine::SqlitePreferenceStore> open() {
        return engine::SqlitePreferenceStore::open(folder, [this](std::string_view line) { logLines.emplace_back(line); });
    }

    // The game's file with COMMITS commits of one row each still in the log, as a killed game
    // leaves it.
    void leaveCommitsInTheLog() {
        open().reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), SQLITE_OK);
        for (int i = 0; i < COMMITS; ++i) {
            const std::string sql = fmt::format("INSERT INTO prefs VALUES('row{:02}', '{}')", i, std::string(300, 'v'));
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(db);
        ASSERT_GE(fs::file_size(wal), WAL_HEADER + COMMITS * FRAME);
    }

    int rowsRead(const engine::SqlitePreferenceStore& store) const {
        int rows = 0;
        while (rows < COMMITS && store.hasKey(fmt::format("row{:02}", rows))) ++rows;
        return rows;
    }
};

using StoreLog = WalFixture;

// A damaged log loses nothing silently: either every commit in it is read, or the log is kept
// beside the file and one line says what happened.
TEST_F(StoreLog, DamagedLogIsKeptAsideWithOneLine) {
    struct Damage {
        const char* name;
        std::function<void(std::string& walBytes)> apply;
        int minRows, maxRows;       // rows the store reads afterwards
        const char* logSays;        // empty when nothing was lost
    };
    const std::vector<Damage> damages = {
        {"header", [](std::string& b) { b[13] ^= 0x5a; }, 0, 0, "does not match its database"},
        {"a frame in the middle", [](std::string& b) { b[WAL_HEADER + 20 * FRAME + 24 + 100] ^= 0x5a; }, 1, COMMITS - 1,
         "is damaged"},
        {"torn last write", [](std::string& b) { b.resize(b.size() - FRAME / 2); }, COMMITS - 1, COMMITS - 1, ""},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(folder);
        logLines.clear();
        leaveCommitsInTheLog();
        std::string bytes = readFile(wal);
        damage.apply(bytes);
        writeFile(wal, bytes);

        auto store = open();
        const int rows = rowsRead(*store);
        EXPECT_GE(rows, damage.minRows);
        EXPECT_LE(rows, damage.maxRows);
        const auto kept = entriesStartingWith(folder, "prefs.sqlite3-wal.unusable-");
        if (std::string(damage.logSays).empty()) {
            EXPECT_TRUE(logLines.empty()) << logLines[0];
            EXPECT_TRUE(kept.empty());
            continue;
        }
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(damage.logSays), std::string::npos) << logLines[0];
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(logLines[0].find(kept[0].filename().string()), std::string::npos) << logLines[0];
        EXPECT_EQ(readFile(kept[0]), bytes);

        // The store goes on working, and the kept log is not read again as a damage.
        store->setString("level", "3");
        store->commit();
        store.reset();
        EXPECT_EQ(open()->getString("level"), "3");
        EXPECT_EQ(logLines.size(), 1u);
    }
}

TEST_F(StoreLog, PauseAndQuitFoldTheLogIntoTheFile) {
    fs::create_directories(folder);
    engine::Engine engine;
    engine.setPreferences(open());
    engine.preferences().setString("level", "2");
    engine.step(1.0f / 60);
    ASSERT_GT(fs::file_size(wal), 0u);

    engine.setPaused(true);
    EXPECT_EQ(fs::file_size(wal), 0u);

    engine.setPaused(false);
    engine.preferences().setString("level", "3");
    engine.step(1.0f / 60);
    ASSERT_GT(fs::file_size(wal), 0u);
    engine.shutdown();
    EXPECT_EQ(fs::file_size(wal), 0u);

    // The file alone now holds the last commit.
    fs::remove(wal);
    fs::remove(folder / "prefs.sqlite3-shm");
    engine.setPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    EXPECT_EQ(open()->getString("level"), "3");
}

// ---- every commit reaches the disk: a VFS that counts the log's syncs

struct SyncCounter {
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline std::mutex mutex;
    // Our copy of each of the real VFS's method tables (it has one per locking style), with the
    // real table it wraps.
    static inline std::deque<std::pair<sqlite3_io_methods, const sqlite3_io_methods*>> tables;
    static inline std::set<sqlite3_file*> logs;
    static inline int logSyncs = 0;

    static const sqlite3_io_methods* realOf(const sqlite3_file* file) {
        for (const auto& [ours, theirs] : tables)
            if (&ours == file->pMethods) return theirs;
        return nullptr;
    }
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        const int rc = real->xOpen(real, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        std::lock_guard lock(mutex);
        auto it = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.second == file->pMethods; });
        if (it == tables.end()) {
            sqlite3_io_methods ours = *file->pMethods;
            ours.xSync = sync;
            ours.xClose = close;
            it = tables.insert(tables.end(), {ours, file->pMethods});
        }
        file->pMethods = &it->first;
        if (flags & SQLITE_OPEN_WAL) logs.insert(file);
        return rc;
    }
    static int sync(sqlite3_file* file, int flags) {
        const sqlite3_io_methods* theirs = nullptr;
        {
            std::lock_guard lock(mutex);
            if (logs.contains(file)) ++logSyncs;
            theirs = realOf(file);
        }
        return theirs->xSync(file, flags);
    }
    static int close(sqlite3_file* file) {
        const sqlite3_io_methods* theirs = nullptr;
        {
            std::lock_guard lock(mutex);
            logs.erase(file);
            theirs = realOf(file);
        }
        return theirs->xClose(file);
    }

    SyncCounter() {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "sync-counter";
        vfs.xOpen = open;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~SyncCounter() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
};

// Surviving a killed process needs no sync at all; surviving a power cut needs the log synced at
// every commit, which only synchronous=FULL does in WAL mode (NORMAL syncs at checkpoints only).
TEST_F(StoreLog, EveryCommitIsSyncedToDisk) {
    SyncCounter counter;
    auto store = open();
    const int before = SyncCounter::logSyncs;
    constexpr int SAVES = 10;
    for (int i = 0; i < SAVES; ++i) {
        store->setString("level", std::to_string(i));
        store->commit();
    }
    EXPECT_GE(SyncCounter::logSyncs - before, SAVES);
    store.reset();
}

} // namespace
