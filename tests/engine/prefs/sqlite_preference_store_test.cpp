/*
 * Exercises the SQLite-backed store from both sides: through its own interface, and through
 * separate SQLite connections and raw file reads that show what is really on disk. Tests set
 * values, commit or close, and then compare the two views, since changes live in memory until a
 * commit. Others prepare a foreign, damaged, locked or read-only file first and check what the
 * store keeps, moves aside or logs. The fixture gives each test its own temporary folder and
 * gathers the log lines, whose number matters as much as their text.
 */
#include "engine/prefs/sqlite_preference_store.h"

#include "support/bystander.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::TempFolder;

// Members are initialised in the order they are declared, so temp has to stay before folder, and
// folder before file.
struct PrefsFixture : ::testing::Test {
    TempFolder temp;
    fs::path folder = temp.path() / "Mardun Apps" / "Rolvex";
    fs::path file = folder / "prefs.sqlite3";
    std::vector<std::string> logLines;

    engine::PreferenceLog log() {
        return [this](std::string_view line) { logLines.emplace_back(line); };
    }
    // Opens the SQLite store directly, so an unusable folder surfaces as an exception. Tests of
    // the fallback to memory call engine::openPreferenceStore instead.
    std::unique_ptr<engine::SqlitePreferenceStore> open() { return engine::SqlitePreferenceStore::open(folder, log()); }

    // The folder must exist by now, because the directory iterator throws on a missing one.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("prefs.sqlite3.unusable-")) found.push_back(entry.path());
        return found;
    }
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of its own, as another process would.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which is how the foreign databases below come about,
    // but it does not create the folder. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it is released with sqlite3_free, which accepts the null
    // left by a successful run.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A second, read-only connection sees committed rows only, which lets the tests tell the file from
// the store's pending changes. The table must already exist, or preparing the query fails the
// test.
std::map<std::string, std::string> storedRows(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr), SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// prefs.sqlite3.corrupt-YYYYMMDDTHHMMSSZ
bool isAsideName(const std::string& name) {
    const std::string prefix = "prefs.sqlite3.unusable-";
    const std::string shape = "########T######Z";
    // Checking the length first keeps every index in the loop inside the name: 23 characters of
    // prefix plus 16 of shape make 39.
    if (name.size() != prefix.size() + shape.size() || !name.starts_with(prefix)) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const char c = name[prefix.size() + i];
        // A # in the shape accepts any digit, while T and Z must match exactly. The cast is needed
        // because isdigit is undefined for negative char values.
        if (shape[i] == '#' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
    }
    return true;
}

mode_t permissions(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask drops the file type bits, leaving just the permissions to compare.
    return info.st_mode & 0777;
}

using SqliteStore = PrefsFixture;

TEST_F(SqliteStore, ChangesReachTheFileOnlyAtCommitAndSurviveReopening) {
    {
        auto store = open();
        EXPECT_FALSE(store->hasKey("level"));
        EXPECT_EQ(store->getString("level"), "");
        store->setString("level", "4");
        store->setString("score", "150");
        store->setString("empty", "");
        EXPECT_EQ(store->getString("level"), "4");
        EXPECT_TRUE(store->hasKey("empty"));
        // Reading works before the first commit, so opening the store has already created the
        // table; only the rows are missing.
        EXPECT_TRUE(storedRows(file).empty());

        store->commit();
        EXPECT_EQ(storedRows(file), (std::map<std::string, std::string>{{"level", "4"}, {"score", "150"}, {"empty", ""}}));

        store->deleteKey("score");
        store->setString("level", "5");
        EXPECT_FALSE(store->hasKey("score"));
        // The delete and the new level show in the store at once, but the file keeps level 4 until
        // the commit.
        EXPECT_EQ(storedRows(file).at("level"), "4");
        store->commit();
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getString("level"), "5");
    EXPECT_FALSE(reopened->hasKey("score"));
    EXPECT_TRUE(reopened->hasKey("empty"));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SqliteStore, ClosingCommitsWhatIsPending) {
    // The temporary store is destroyed at the end of this statement, so its closing commit is done
    // before the next line opens the file again.
    open()->setString("vibrate", "False");
    EXPECT_EQ(open()->getString("vibrate"), "False");
}

// Random writes, deletes, rewrites of the stored value and commits, checked against the in-memory
// store after every step and after reopening.
TEST_F(SqliteStore, BehavesLikeTheMemoryStoreAcrossCommitsAndReopening) {
    // A fixed seed makes a failing step repeat on the next run.
    std::mt19937 random(1234);
    const std::vector<std::string> keys = {"a", "b", "c", "d"};
    const std::vector<std::string> values = {"", "1", "2", "long value with spaces; and ;"};
    engine::MemoryPreferenceStore expected;
    auto store = open();
    for (int step = 0; step < 600; ++step) {
        const std::string& key = keys[random() % keys.size()];
        // Of five equally likely draws, two set, one deletes and one commits. The fifth reopens
        // the store one time in eight, so about 15 of the 600 steps close and reopen it.
        switch (random() % 5) {
        case 0: case 1: {
            const std::string& value = values[random() % values.size()];
            store->setString(key, value);
            expected.setString(key, value);
            break;
        }
        case 2:
            store->deleteKey(key);
            expected.deleteKey(key);
            break;
        case 3:
            store->commit();
            break;
        default:
            if (random() % 8 == 0) {
                // The old store must close first. Plain assignment would open the new one while
                // the old still held uncommitted changes, and the new one would read outdated
                // values.
                store.reset();
                store = open();
            }
        }
        // Compares all four keys, not just the one drawn, so a step that disturbs another key is
        // caught at that step.
        for (const auto& k : keys) {
            ASSERT_EQ(store->hasKey(k), expected.hasKey(k)) << "step " << step << " key " << k;
            ASSERT_EQ(store->getString(k), expected.getString(k)) << "step " << step << " key " << k;
        }
    }
}

TEST_F(SqliteStore, FolderAndFilesAreOwnerOnlyWhateverTheUmask) {
    // With a umask of 0 the system removes no permission bits, so the modes seen below are the
    // ones the store itself asked for. The umask belongs to the whole process and is put back
    // afterwards.
    const mode_t previous = ::umask(0);
    {
        auto store = open();
        store->setString("k", "v");
        store->commit();
        EXPECT_EQ(permissions(temp.path() / "Mardun Apps"), 0700u);
        EXPECT_EQ(permissions(folder), 0700u);
        EXPECT_EQ(permissions(file), 0600u);
        // The write-ahead log and its shared-memory file accompany an open database, so they are
        // checked before the store closes.
        EXPECT_EQ(permissions(fs::path(file).concat("-wal")), 0600u);
        EXPECT_EQ(permissions(fs::path(file).concat("-shm")), 0600u);
    }
    ::umask(previous);
}

TEST_F(SqliteStore, AnExistingFileIsMadePrivate) {
    fs::create_directories(folder);
    writeFile(file, "");
    ::chmod(file.c_str(), 0644);
    open();
    EXPECT_EQ(permissions(file), 0600u);
}

TEST_F(SqliteStore, ZeroLengthFileIsAnEmptyStore) {
    fs::create_directories(folder);
    writeFile(file, "");
    auto store = open();
    store->setString("k", "v");
    store->commit();
    EXPECT_EQ(storedRows(file).at("k"), "v");
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(logLines.empty());
}

// Each make function gets the path of the settings file; the loop below has already created its
// folder and left it without one.
struct UnreadableCase {
    std::string name;
    std::function<void(const fs::path& file)> make;
};

// A valid database whose second page is overwritten: opens fine, fails the integrity check.
void makeDamagedDatabase(const fs::path& file) {
    // The page size has to be set before the first table is created, and fixing it at 4096 lets
    // the code below find the second page by its offset.
    std::string sql = "PRAGMA page_size=4096; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                      "WITHOUT ROWID; BEGIN;";
    // 400 rows of more than 40 bytes each come to over 16000 bytes, enough to pass the check for
    // more than three pages (12288 bytes).
    for (int i = 0; i < 400; ++i) sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', '" + std::string(40, 'x') + "');";
    runSql(file, sql + "COMMIT;");
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), 3u * 4096);
    // Overwrites bytes 4104 to 8191: the second page apart from its first eight bytes. The first
    // page, with the file header and the schema, stays whole, so looking at the schema alone would
    // not reveal the damage.
    for (size_t i = 4096 + 8; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    writeFile(file, bytes);
}

// The cases that add a trigger, index, view or table start from this correct definition, so the
// extra object is the only thing that can make the file unusable.
const std::string OUR_TABLE = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";

// Settings files the game did not write: each is moved aside whole, the store starts from
// defaults with one log line, saves land in a fresh file of the game's own schema, and nothing
// beside the data folder changes.
TEST_F(SqliteStore, UnusableSettingsFileIsMovedAsideAndTheStoreStartsFresh) {
    const std::vector<UnreadableCase> cases = {
        {"random bytes",
         [](const fs::path& f) {
             std::string bytes(8192, '\0');
             std::mt19937 random(7);
             for (char& c : bytes) c = static_cast<char>(random());
             writeFile(f, bytes);
         }},
        {"text file", [](const fs::path& f) { writeFile(f, "level=4\nscore=150\n"); }},
        {"someone else's database", [](const fs::path& f) { runSql(f, "CREATE TABLE highscores(name TEXT, points INT)"); }},
        {"preferences table of another shape",
         [](const fs::path& f) { runSql(f, "CREATE TABLE prefs(id INTEGER PRIMARY KEY, blob BLOB)"); }},
        {"preferences table without its primary key",
         [](const fs::path& f) { runSql(f, "CREATE TABLE prefs(key, value); INSERT INTO prefs VALUES('key1', 'x')"); }},
        {"preferences table with rowids", [](const fs::path& f) {
             // Differs from the store's own table only by the missing WITHOUT ROWID, so comparing
             // column names and types would not be enough to tell them apart.
             runSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
         }},
        {"a trigger beside the table", [](const fs::path& f) {
             // A trigger stored in the file would run on the store's own inserts and replace the
             // values being saved.
             runSql(f, OUR_TABLE + "CREATE TRIGGER hijack AFTER INSERT ON prefs BEGIN UPDATE prefs SET value = 'hacked'; END;");
         }},
        {"an index beside the table", [](const fs::path& f) { runSql(f, OUR_TABLE + "CREATE INDEX byValue ON prefs(value);"); }},
        {"a view beside the table", [](const fs::path& f) { runSql(f, OUR_TABLE + "CREATE VIEW everything AS SELECT * FROM prefs;"); }},
        {"another table beside ours", [](const fs::path& f) { runSql(f, OUR_TABLE + "CREATE TABLE extra(x);"); }},
        {"damaged pages", makeDamagedDatabase},
    };
    for (const auto& unreadable : cases) {
        SCOPED_TRACE(unreadable.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        testsupport::Bystander bystander(temp.path() / "elsewhere");
        // Taken before the store opens and compared at the end of the round, to show that moving
        // the file aside and saving changed nothing there.
        const std::string outside = bystander.snapshot();
        logLines.clear();
        unreadable.make(file);
        // Kept from before the store opens, since the file moved aside must match it byte for
        // byte.
        const std::string original = readFile(file);

        auto store = open();
        // The damaged database and the table without a primary key both contain key1, so this
        // shows that no rows were carried over from them.
        EXPECT_FALSE(store->hasKey("key1"));
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), original);
        EXPECT_TRUE(isAsideName(aside[0].filename().string())) << aside[0];
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(aside[0].filename().string()), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find("started from defaults"), std::string::npos) << logLines[0];

        // Five saves of one key must leave a single row holding 5, so a save replaces the earlier
        // row instead of adding another.
        for (const char* level : {"1", "2", "3", "4", "5"}) {
            store->setString("level", level);
            store->commit();
        }
        EXPECT_EQ(storedRows(file), (std::map<std::string, std::string>{{"level", "5"}}));
        store.reset();
        EXPECT_EQ(open()->getString("level"), "5");
        // Still one line after reopening: the fresh file is accepted as the store's own and is not
        // moved aside in turn.
        EXPECT_EQ(logLines.size(), 1u);
        EXPECT_EQ(bystander.snapshot(), outside);
    }
}

// A file or folder the player made read-only is read and left exactly as it is; the run keeps
// its changes in memory and says so.
TEST_F(SqliteStore, ReadOnlySettingsAreReadAndKeptInMemory) {
    struct ReadOnlyCase {
        const char* name;
        // A pointer to member lets the table name either path of the fixture; this->*c.target then
        // picks the one belonging to the running test.
        fs::path PrefsFixture::*target;
        mode_t mode;
    };
    for (const ReadOnlyCase& c : {ReadOnlyCase{"file 0400", &PrefsFixture::file, 0400},
                                  ReadOnlyCase{"folder 0500", &PrefsFixture::folder, 0500}}) {
        SCOPED_TRACE(c.name);
        // This works in the second round because the end of each round gives write permission
        // back. Entries cannot normally be removed from a folder with mode 0500.
        fs::remove_all(folder);
        {
            auto store = open();
            store->setString("level", "7");
            store->setString("score", "420");
        }
        logLines.clear();
        ASSERT_EQ(::chmod((this->*c.target).c_str(), c.mode), 0);
        const std::string before = readFile(file);
        // Counting the entries catches any log, shared-memory or moved-aside file left in the
        // folder, which comparing the settings file alone would miss.
        const auto entriesBefore = std::distance(fs::directory_iterator(folder), {});

        auto store = engine::openPreferenceStore(folder, log());
        EXPECT_TRUE(store->savingFails());
        EXPECT_EQ(store->getString("level"), "7");
        EXPECT_EQ(store->getString("score"), "420");
        store->setString("level", "8");
        store->commit();
        EXPECT_EQ(store->getString("level"), "8");
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("read-only"), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find("in memory"), std::string::npos) << logLines[0];

        EXPECT_EQ(readFile(file), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), entriesBefore);
        EXPECT_EQ(permissions(this->*c.target), c.mode);
        ::chmod((this->*c.target).c_str(), c.mode == 0500 ? 0700 : 0600);
    }
}

TEST_F(SqliteStore, UnusableFolderThrowsAndTheFactoryKeepsValuesInMemory) {
    // An ordinary file takes the place of the parent folder, so the data folder beneath it cannot
    // be created.
    writeFile(temp.path() / "Mardun Apps", "a file where the folder should be");
    EXPECT_THROW(open(), engine::PreferenceStoreError);

    auto store = engine::openPreferenceStore(folder, log());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->savingFails());
    store->setString("level", "3");
    store->commit();
    EXPECT_EQ(store->getString("level"), "3");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Mardun Apps"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("in memory"), std::string::npos) << logLines[0];
}

TEST_F(SqliteStore, FactoryOpensTheFileWhenTheFolderIsUsable) {
    auto store = engine::openPreferenceStore(folder, log());
    EXPECT_FALSE(store->savingFails());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SqliteStore, FailedCommitKeepsChangesLogsOnceAndSavesThemLater) {
    auto store = open();
    store->setString("level", "1");
    store->commit();

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &blocker), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until the rollback, so the
    // store's commits fail although its file is in order.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->setString("level", "2");
    store->setString("score", "10");
    store->commit();
    store->setString("score", "20");
    // This second failure, with score now 20, must not add another log line.
    store->commit();
    EXPECT_EQ(store->getString("level"), "2");
    EXPECT_EQ(store->getString("score"), "20");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("failed"), std::string::npos) << logLines[0];

    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    // Nothing is set again before this commit. Level 2 dates from before the first failure, so
    // finding it in the file shows that a failed commit leaves its changes pending.
    store->commit();
    EXPECT_EQ(storedRows(file), (std::map<std::string, std::string>{{"level", "2"}, {"score", "20"}}));
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(SqliteStore, KeysAndValuesAreDataNotSql) {
    // The quote would end a string literal if the text were pasted into a statement, and the rest
    // would drop the table. It is used as key and as value, so both have to be passed as data.
    const std::string tricky = "x'); DROP TABLE prefs; --";
    {
        auto store = open();
        store->setString(tricky, tricky);
        store->setString("unicode", "Καλημέρα 你好 สวัสดี");
        store->commit();
    }
    auto store = open();
    EXPECT_EQ(store->getString(tricky), tricky);
    EXPECT_EQ(store->getString("unicode"), "Καλημέρα 你好 สวัสดี");
}

} // namespace
