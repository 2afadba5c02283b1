#include "engine/prefs/sqlite_preference_store.h"

#include "engine/app/private_files.h"
#include "engine/core/printable.h"
#include "engine/log/log.h"
#include "engine/platform/saved_files.h"
#include "engine/prefs/wal_check.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <algorithm>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int BUSY_TIMEOUT_MS = 200;
// The one table the game writes; SQLite keeps its text as "CREATE TABLE " and this, and a file
// with anything else in its schema is not ours.
constexpr std::string_view PREFS_TABLE = "prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
constexpr const char* COMPANIONS[] = {"-wal", "-shm", "-journal"};

// The file is unreadable as our preferences: damaged, not a database, or someone else's database.
struct UnusableFile {
    std::string reason;
};

fs::path companion(const fs::path& file, const char* suffix) { return fs::path(file).concat(suffix); }

// A path as the path of a file: URI, with every byte SQLite could read as syntax escaped.
std::string uriPath(const fs::path& file) {
    std::string out;
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

// The folder, made owner-only if new, checked if not, with its own links resolved: SQLite is
// told to refuse every link on the way to the file, so none may be left in the path.
fs::path prepareFolder(const fs::path& folder) {
    try {
        preparePrivateFolder(folder);
    } catch (const PrivateFileError& e) {
        throw PreferenceStoreError(e.what());
    }
    std::error_code error;
    fs::path resolved = fs::canonical(folder, error);
    if (error) throw PreferenceStoreError(fmt::format("cannot use the folder {}: {}", folder.string(), error.message()));
    return resolved;
}

// A link, a folder or someone else's file where SQLite's journals go is moved out of the way; the
// database itself keeps its data.
void setAsideStrangeCompanions(const fs::path& file, const PreferenceLog& log) {
    for (const char* suffix : COMPANIONS) {
        const fs::path path = companion(file, suffix);
        const std::string problem = privateFileProblem(path);
        if (problem.empty()) continue;
        try {
            const fs::path aside = moveAside(path);
            log(fmt::format("Preferences: {} could not be used ({}); moved it to {}", path.string(), problem,
                            aside.filename().string()));
        } catch (const PrivateFileError& e) {
            throw PreferenceStoreError(e.what());
        }
    }
}

// Keeps a log that recovery would drop in whole or in part, with one line saying so.
void keepAsideDamagedWal(const fs::path& file, const PreferenceLog& log) {
    const WalCheck wal = checkWal(file);
    if (wal.verdict == WalCheck::Verdict::Sound) return;
    const fs::path walPath = companion(file, "-wal");
    try {
        if (wal.verdict == WalCheck::Verdict::Unmatched) {
            const fs::path aside = moveAside(walPath);
            // The shared-memory index describes the log that just left.
            if (::unlink(companion(file, "-shm").c_str()) != 0 && errno != ENOENT)
                throw PrivateFileError(fmt::format("cannot remove {}: {}", companion(file, "-shm").string(), std::strerror(errno)));
            log(fmt::format("Preferences: {} does not match its database ({}); kept it as {} and read the settings "
                            "saved before it",
                            walPath.string(), wal.detail, aside.filename().string()));
        } else {
            const fs::path aside = asideName(walPath);
            std::error_code error;
            fs::copy_file(walPath, aside, error);
            if (error) throw PrivateFileError(fmt::format("cannot copy {}: {}", walPath.string(), error.message()));
            log(fmt::format("Preferences: {} is damaged ({}); read the settings saved before the damage and kept a "
                            "copy of the log as {}",
                            walPath.string(), wal.detail, aside.filename().string()));
        }
    } catch (const PrivateFileError& e) {
        throw PreferenceStoreError(e.what());
    }
}

enum class Access { ReadWrite, ReadOnly };

// Makes sure the file exists as a private regular file of ours, moving aside whatever link or
// foreign file was in its place. A file or folder the player made read-only (no owner write bit)
// is read, never changed, even by a user whom the system would let write.
Access prepareFile(const fs::path& folder, const fs::path& file, const PreferenceLog& log) {
    struct stat info {};
    const bool folderReadOnly = ::stat(folder.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
    const bool fileReadOnly = ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
    if (folderReadOnly || fileReadOnly) {
        if (::lstat(file.c_str(), &info) != 0)
            throw PreferenceStoreError(fmt::format("cannot create {}: its folder is read-only", file.string()));
        if (!privateFileProblem(file).empty())
            throw PreferenceStoreError(fmt::format("cannot use {}: {}", file.string(), privateFileProblem(file)));
        return Access::ReadOnly;
    }
    PrivateFile opened = openPrivateFile(file, O_RDWR);
    if (opened.fd < 0) {
        if ((opened.error == EACCES || opened.error == EROFS) && ::access(file.c_str(), R_OK) == 0) return Access::ReadOnly;
        throw PreferenceStoreError(fmt::format("cannot use {}: {}", file.string(), opened.problem));
    }
    ::close(opened.fd);
    if (!opened.movedAside.empty())
        log(fmt::format("Preferences: {} could not be used ({}); moved it to {} and started from defaults", file.string(),
                        opened.asideReason, opened.movedAside.filename().string()));
    // SQLite's journals take the file's mode; old ones made before it was private are fixed too.
    for (const char* suffix : COMPANIONS) {
        const fs::path path = companion(file, suffix);
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0 &&
            ::chmod(path.c_str(), info.st_mode & S_IRWXU) != 0)
            throw PreferenceStoreError(fmt::format("cannot make {} private: {}", path.string(), std::strerror(errno)));
    }
    return Access::ReadWrite;
}

// Moves the file out of the way, keeping it for inspection, and returns its new name. Its journals
// belong to it, not to the fresh file that takes its place, so they move with it.
fs::path moveDatabaseAside(const fs::path& file) {
    try {
        const fs::path aside = moveAside(file);
        for (const char* suffix : {"-wal", "-journal"}) {
            const fs::path journal = companion(file, suffix);
            if (::rename(journal.c_str(), companion(aside, suffix).c_str()) != 0 && errno != ENOENT)
                throw PrivateFileError(fmt::format("cannot move {} aside: {}", journal.string(), std::strerror(errno)));
        }
        const fs::path shm = companion(file, "-shm");
        if (::unlink(shm.c_str()) != 0 && errno != ENOENT)
            throw PrivateFileError(fmt::format("cannot remove {}: {}", shm.string(), std::strerror(errno)));
        return aside;
    } catch (const PrivateFileError& e) {
        throw PreferenceStoreError(e.what());
    }
}

class Connection {
public:
    Connection(const fs::path& file, Access access) : file_(file) {
        int mode = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        std::string name = file.string();
        if (access == Access::ReadOnly) {
            mode = SQLITE_OPEN_READONLY;
            // With no log to replay, read the file alone: SQLite then makes no companion file
            // beside one the player made read-only.
            std::error_code error;
            if (fs::file_size(companion(file, "-wal"), error) == 0 || error) {
                name = "file:" + uriPath(file) + "?immutable=1";
                mode |= SQLITE_OPEN_URI;
            }
        }
        const int rc = sqlite3_open_v2(name.c_str(), &db_, mode | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            close();
            throw PreferenceStoreError(fmt::format("cannot open {}: {}", file, message));
        }
        sqlite3_extended_result_codes(db_, 1);
        // The file comes from outside: nothing in its schema may run code, whatever it holds.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        // Another running copy of the game may be committing; wait briefly, then retry next frame.
        sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
        if (access == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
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

// True when the file is empty and needs the table created. Only the table the game writes is
// accepted: no other table, index, view or trigger, and no other columns, types or keys.
bool checkSchema(Connection& db) {
    std::vector<std::string> objects;
    db.query("SELECT type, name, sql FROM sqlite_schema", [&](sqlite3_stmt* row) {
        objects.push_back(fmt::format("{} {}: {}", columnText(row, 0), columnText(row, 1), columnText(row, 2)));
    });
    if (objects.empty()) return true;
    if (objects != std::vector<std::string>{fmt::format("table prefs: CREATE TABLE {}", PREFS_TABLE)}) {
        const bool hasTable = std::any_of(objects.begin(), objects.end(), [](const std::string& o) { return o.starts_with("table prefs:"); });
        throw UnusableFile{hasTable ? "its schema is not the one the game writes" : "it holds no preferences table"};
    }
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

namespace {

// Reads a file the game may not write: checked like any other, but never moved or changed.
std::map<std::string, std::string, std::less<>> readReadOnly(const fs::path& file) {
    try {
        Connection db(file, Access::ReadOnly);
        checkIntegrity(db);
        if (checkSchema(db)) return {};
        return readValues(db);
    } catch (const UnusableFile& unusable) {
        throw PreferenceStoreError(fmt::format("cannot use {}: {}; it is read-only, so it was left as it is", file.string(),
                                               unusable.reason));
    }
}

} // namespace

PreferenceStoreError::PreferenceStoreError(const std::string& message) : std::runtime_error(printable(message)) {}

PreferenceStoreReadOnly::PreferenceStoreReadOnly(const std::string& message,
                                                 std::map<std::string, std::string, std::less<>> values)
    : PreferenceStoreError(message), values_(std::move(values)) {}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& dataFolder, PreferenceLog log) {
    if (!log) log = Log::write;
    const fs::path folder = prepareFolder(dataFolder);
    const fs::path file = folder / FILE_NAME;
    for (bool movedAside = false;; movedAside = true) {
        if (prepareFile(folder, file, log) == Access::ReadOnly)
            throw PreferenceStoreReadOnly(fmt::format("{} is read-only", file.string()), readReadOnly(file));
        setAsideStrangeCompanions(file, log);
        keepAsideDamagedWal(file, log);
        Connection db(file, Access::ReadWrite);
        try {
            checkIntegrity(db);
            const bool fresh = checkSchema(db);
            makeDurable(db);
            if (fresh) db.run(fmt::format("CREATE TABLE IF NOT EXISTS {}", PREFS_TABLE).c_str());
            auto values = readValues(db);
            return std::unique_ptr<SqlitePreferenceStore>(
                new SqlitePreferenceStore(db.release(), file, std::move(values), std::move(log)));
        } catch (const UnusableFile& unusable) {
            if (movedAside) throw PreferenceStoreError(fmt::format("cannot use {}: {}", file.string(), unusable.reason));
            db.close();
            const fs::path aside = moveDatabaseAside(file);
            log(fmt::format("Preferences: {} could not be read ({}); moved it to {} and started from defaults",
                            file.string(), unusable.reason, aside.filename().string()));
        }
    }
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, fs::path file,
                                             std::map<std::string, std::string, std::less<>> values, PreferenceLog log)
    : db_(db), file_(std::move(file)), committed_(std::move(values)), log_(std::move(log)) {
    struct stat info {};
    if (::stat(file_.c_str(), &info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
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

std::map<std::string, std::string, std::less<>> SqlitePreferenceStore::values() const {
    auto all = committed_;
    for (const auto& [key, value] : pending_) {
        if (value)
            all.insert_or_assign(key, *value);
        else
            all.erase(key);
    }
    return all;
}

bool SqlitePreferenceStore::fileVanished() const {
    struct stat info {};
    return ::stat(file_.c_str(), &info) != 0 || info.st_dev != device_ || info.st_ino != inode_;
}

std::map<std::string, std::string, std::less<>> SqlitePreferenceStore::readSaved(const fs::path& file) {
    return readReadOnly(file);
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
    savedFilesChanged();
}

void SqlitePreferenceStore::checkpoint() {
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // A reader in another copy of the game holds the log for now; the next checkpoint folds it.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
        log_(fmt::format("Preferences: folding the log into {} failed ({})", file_.string(), sqlite3_errmsg(db_)));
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

DurablePreferenceStore::DurablePreferenceStore(fs::path dataFolder, PreferenceLog log,
                                               std::chrono::steady_clock::duration retryEvery)
    : folder_(std::move(dataFolder)), log_(log ? std::move(log) : PreferenceLog(Log::write)), retryEvery_(retryEvery),
      nextTry_(std::chrono::steady_clock::now() + retryEvery) {
    try {
        file_ = SqlitePreferenceStore::open(folder_, log_);
        values_ = file_->values();
        return;
    } catch (const PreferenceStoreReadOnly& readOnly) {
        values_ = readOnly.values();
        log_(fmt::format("Preferences: {}; read the saved settings, changes are kept in memory and saving is tried "
                         "again",
                         readOnly.what()));
    } catch (const PreferenceStoreError& error) {
        // Reading needs no free space: a full disk or a broken journal still gives the saved progress.
        const fs::path file = folder_ / SqlitePreferenceStore::FILE_NAME;
        struct stat info {};
        std::string outcome = "settings are kept in memory and saving is tried again";
        if (::lstat(file.c_str(), &info) == 0) {
            try {
                if (!privateFolderProblem(folder_).empty()) throw PreferenceStoreError(privateFolderProblem(folder_));
                values_ = SqlitePreferenceStore::readSaved(file);
                outcome = "read the saved settings, changes are kept in memory and saving is tried again";
            } catch (const PreferenceStoreError& unread) {
                // Defaults written over a save that is only out of reach for now would lose it.
                mayWrite_ = false;
                outcome = fmt::format("the saved settings cannot be read either ({}); they are left as they are and "
                                      "this run keeps its settings in memory",
                                      unread.what());
            }
        }
        log_(fmt::format("Preferences: {}; {}", error.what(), outcome));
    }
    failing_ = true;
    openFailureLogged_ = true;
}

DurablePreferenceStore::~DurablePreferenceStore() { save(true); }

std::string DurablePreferenceStore::getString(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

void DurablePreferenceStore::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(std::string(key), std::string(value));
    changed_ = true;
}

void DurablePreferenceStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed_ = true;
}

void DurablePreferenceStore::commit() { save(false); }

void DurablePreferenceStore::checkpoint() {
    if (file_) file_->checkpoint();
}

bool DurablePreferenceStore::reopen() {
    try {
        file_ = SqlitePreferenceStore::open(folder_, log_);
        return true;
    } catch (const PreferenceStoreError& error) {
        if (!openFailureLogged_)
            log_(fmt::format("Preferences: {}; changes are kept in memory and saving is tried again", error.what()));
        openFailureLogged_ = true;
        return false;
    }
}

bool DurablePreferenceStore::push() {
    // The whole state each time: a file opened again may hold anything.
    for (const auto& [key, value] : file_->values())
        if (!values_.contains(key)) file_->deleteKey(key);
    for (const auto& [key, value] : values_) file_->setString(key, value);
    file_->commit();
    return !file_->hasUnsaved() && !file_->fileVanished();
}

void DurablePreferenceStore::save(bool retryNow) {
    if (!changed_ || !mayWrite_) return;
    const auto now = std::chrono::steady_clock::now();
    if (failing_ && !retryNow && now < nextTry_) return;
    bool saved = false;
    bool remade = false;
    // A second go for a file that went away under the first: the folder is made again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!file_ && !reopen()) break;
        if (remade && claimFolder_ && !claimFolder_()) {
            log_(fmt::format("Preferences: {} is used by another copy of the game now; this run keeps its settings "
                             "in memory",
                             folder_.string()));
            file_.reset();
            mayWrite_ = false;
            break;
        }
        saved = push();
        if (saved || !file_->fileVanished()) break;
        log_(fmt::format("Preferences: {} went away while the game ran; making it again with the current settings",
                         file_->file().string()));
        file_.reset();
        remade = true;
    }
    if (saved) {
        changed_ = false;
        if (failing_) log_(fmt::format("Preferences: saving to {} works again", file_->file().string()));
        failing_ = false;
        openFailureLogged_ = false;
    } else {
        failing_ = true;
        nextTry_ = now + retryEvery_;
    }
}

std::unique_ptr<PreferenceStore> openPreferenceStore(const std::filesystem::path& dataFolder, PreferenceLog log) {
    return std::make_unique<DurablePreferenceStore>(dataFolder, std::move(log));
}

} // namespace engine
