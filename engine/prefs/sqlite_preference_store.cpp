#include "engine/prefs/sqlite_preference_store.h"

#include "engine/app/data_paths.h"
#include "engine/log/log.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int BUSY_TIMEOUT_MS = 200;

// The file is unreadable as our preferences: damaged, not a database, or someone else's database.
struct UnusableFile {
    std::string reason;
};

[[noreturn]] void failWith(const fs::path& path, std::string_view what) {
    throw PreferenceStoreError(fmt::format("cannot use {}: {} ({})", path, what, std::strerror(errno)));
}

void prepareFolder(const fs::path& folder) {
    errno = 0;
    if (!makePrivateDirectories(folder.string())) {
        if (errno == 0) errno = ENOTDIR;
        failWith(folder, "cannot create the folder");
    }
}

// Makes sure the file (and SQLite's companions, which copy its mode) are readable by the owner only.
void prepareFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) failWith(file, "cannot open the file for writing");
    struct stat info {};
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    ((info.st_mode & 077) == 0 || ::fchmod(fd, 0600) == 0);
    ::close(fd);
    if (!ok) failWith(file, "cannot make the file private");
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = fs::path(file).concat(suffix);
        if (::stat(companion.c_str(), &info) == 0 && (info.st_mode & 077) != 0 && ::chmod(companion.c_str(), 0600) != 0)
            failWith(companion, "cannot make the file private");
    }
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves the file out of the way, keeping it for inspection, and returns its new name. Its journals
// belong to it, not to the fresh file that takes its place, so they move with it.
fs::path moveAside(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + utcStamp();
    fs::path aside = base;
    for (int n = 2; fs::exists(fs::symlink_status(aside)); ++n) aside = base + "-" + std::to_string(n);
    if (::rename(file.c_str(), aside.c_str()) != 0) failWith(file, "cannot move the unreadable file aside");
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path journal = fs::path(file).concat(suffix);
        if (::rename(journal.c_str(), fs::path(aside).concat(suffix).c_str()) != 0 && errno != ENOENT)
            failWith(journal, "cannot move the unreadable journal aside");
    }
    const fs::path shm = fs::path(file).concat("-shm");
    if (::unlink(shm.c_str()) != 0 && errno != ENOENT) failWith(shm, "cannot remove the stale shared-memory file");
    return aside;
}

class Connection {
public:
    explicit Connection(const fs::path& file) : file_(file) {
        const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        if (rc != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            close();
            throw PreferenceStoreError(fmt::format("cannot open {}: {}", file, message));
        }
        sqlite3_extended_result_codes(db_, 1);
        // Another running copy of the game may be committing; wait briefly, then retry next frame.
        sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
        if (sqlite3_db_readonly(db_, "main") == 1) {
            close();
            throw PreferenceStoreError(fmt::format("cannot open {}: the file is read-only", file));
        }
    }
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* release() { return std::exchange(db_, nullptr); }
    void close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    // Runs one statement and hands every row to onRow. Damage and foreign files become
    // UnusableFile; any other failure means the file cannot be used.
    template <typename OnRow>
    void query(const char* sql, OnRow onRow) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
        }
        if (rc != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(db_);
            sqlite3_finalize(statement);
            fail(rc, message);
        }
        sqlite3_finalize(statement);
    }
    void run(const char* sql) {
        query(sql, [](sqlite3_stmt*) {});
    }

private:
    [[noreturn]] void fail(int rc, const std::string& message) {
        const int primary = rc & 0xff;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) throw UnusableFile{message};
        throw PreferenceStoreError(fmt::format("cannot read {}: {}", file_, message));
    }

    fs::path file_;
    sqlite3* db_ = nullptr;
};

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

void checkIntegrity(Connection& db) {
    std::string firstProblem;
    db.query("PRAGMA quick_check", [&](sqlite3_stmt* row) {
        const std::string result = columnText(row, 0);
        if (result != "ok" && firstProblem.empty()) firstProblem = result;
    });
    if (!firstProblem.empty()) throw UnusableFile{"integrity check failed: " + firstProblem};
}

// True when the file is empty and needs the table created.
bool checkSchema(Connection& db) {
    int objects = 0;
    bool hasTable = false;
    db.query("SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* row) {
        ++objects;
        hasTable = hasTable || (columnText(row, 0) == "table" && columnText(row, 1) == "prefs");
    });
    if (objects == 0) return true;
    if (!hasTable) throw UnusableFile{"it holds no preferences table"};
    std::set<std::string> columns;
    db.query("PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) { columns.insert(columnText(row, 1)); });
    if (columns != std::set<std::string>{"key", "value"}) throw UnusableFile{"its preferences table has other columns"};
    return false;
}

void makeDurable(Connection& db) {
    std::string mode;
    db.query("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) { mode = columnText(row, 0); });
    // Without shared memory for WAL, the rollback journal is as durable with EXTRA.
    db.run(mode == "wal" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA");
}

std::map<std::string, std::string, std::less<>> readValues(Connection& db) {
    std::map<std::string, std::string, std::less<>> values;
    db.query("SELECT key, value FROM prefs", [&](sqlite3_stmt* row) { values[columnText(row, 0)] = columnText(row, 1); });
    return values;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        throw PreferenceStoreError(fmt::format("cannot prepare the preferences statements: {}", message));
    }
    return statement;
}

} // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& dataFolder, PreferenceLog log) {
    if (!log) log = Log::write;
    prepareFolder(dataFolder);
    const fs::path file = dataFolder / FILE_NAME;
    for (bool movedAside = false;; movedAside = true) {
        prepareFile(file);
        Connection db(file);
        try {
            checkIntegrity(db);
            const bool fresh = checkSchema(db);
            makeDurable(db);
            if (fresh)
                db.run("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
            auto values = readValues(db);
            return std::unique_ptr<SqlitePreferenceStore>(
                new SqlitePreferenceStore(db.release(), file, std::move(values), std::move(log)));
        } catch (const UnusableFile& unusable) {
            if (movedAside) throw PreferenceStoreError(fmt::format("cannot use {}: {}", file, unusable.reason));
            db.close();
            const fs::path aside = moveAside(file);
            log(fmt::format("Preferences: {} could not be read ({}); moved it to {} and started from defaults", file,
                            unusable.reason, aside.filename()));
        }
    }
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, fs::path file,
                                             std::map<std::string, std::string, std::less<>> values, PreferenceLog log)
    : db_(db), file_(std::move(file)), committed_(std::move(values)), log_(std::move(log)) {
    try {
        upsert_ = prepare(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
        remove_ = prepare(db_, "DELETE FROM prefs WHERE key = ?1");
    } catch (...) {
        sqlite3_finalize(upsert_);
        sqlite3_close_v2(db_);
        throw;
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    commit();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    sqlite3_close_v2(db_);
}

bool SqlitePreferenceStore::hasKey(std::string_view key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second.has_value();
    return committed_.contains(key);
}

std::string SqlitePreferenceStore::getString(std::string_view key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second.value_or(std::string());
    auto it = committed_.find(key);
    return it == committed_.end() ? std::string() : it->second;
}

void SqlitePreferenceStore::setString(std::string_view key, std::string_view value) {
    // A value written back unchanged costs nothing at commit.
    auto stored = committed_.find(key);
    if (stored != committed_.end() && stored->second == value) {
        if (auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
        return;
    }
    pending_.insert_or_assign(std::string(key), std::string(value));
}

void SqlitePreferenceStore::deleteKey(std::string_view key) {
    if (committed_.contains(key)) {
        pending_.insert_or_assign(std::string(key), std::nullopt);
    } else if (auto it = pending_.find(key); it != pending_.end()) {
        pending_.erase(it);
    }
}

void SqlitePreferenceStore::commit() {
    if (pending_.empty()) return;
    if (!writePending()) return;
    for (auto& [key, value] : pending_) {
        if (value)
            committed_.insert_or_assign(key, std::move(*value));
        else
            committed_.erase(key);
    }
    pending_.clear();
    writeFailureLogged_ = false;
}

bool SqlitePreferenceStore::writePending() {
    auto step = [this](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* statement = value ? upsert_ : remove_;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) sqlite3_bind_text(statement, 2, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
        ok = step(statement);
    }
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) return true;

    const std::string message = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!writeFailureLogged_) {
        log_(fmt::format("Preferences: saving to {} failed ({}); changes are kept in memory and saved again at the "
                         "next commit",
                         file_, message));
        writeFailureLogged_ = true;
    }
    return false;
}

std::unique_ptr<PreferenceStore> openPreferenceStore(const std::filesystem::path& dataFolder, PreferenceLog log) {
    if (!log) log = Log::write;
    try {
        return SqlitePreferenceStore::open(dataFolder, log);
    } catch (const PreferenceStoreError& error) {
        log(fmt::format("Preferences: {}; settings are kept in memory for this run only", error.what()));
        return std::make_unique<MemoryPreferenceStore>();
    }
}

} // namespace engine
