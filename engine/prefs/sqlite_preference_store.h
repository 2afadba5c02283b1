#pragma once

#include "engine/prefs/preference_store.h"

#include <filesystem>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/types.h>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Receives the store's diagnostics; an empty one means the platform log.
using PreferenceLog = std::function<void(std::string_view)>;

// The data folder or its preferences file cannot be used at all.
class PreferenceStoreError : public std::runtime_error {
public:
    explicit PreferenceStoreError(const std::string& message);
};

// The preferences file can be read but not written: what it holds comes with the error.
class PreferenceStoreReadOnly : public PreferenceStoreError {
public:
    PreferenceStoreReadOnly(const std::string& message, std::map<std::string, std::string, std::less<>> values);
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

// Preferences in an SQLite file. Reads come from memory; setString only records the change, and
// commit() writes every change since the last commit in one transaction, so a save of several keys
// is stored whole or not at all. WAL with synchronous=FULL makes a commit survive a killed process
// and a power cut.
class SqlitePreferenceStore : public PreferenceStore {
public:
    static constexpr std::string_view FILE_NAME = "prefs.sqlite3";

    // Opens (or creates) FILE_NAME in dataFolder, creating the folder owner-only; an existing folder
    // must be ours and closed to other users. A file that is damaged, is not our database, or is a
    // link or someone else's file is moved aside (one log line) and the store starts empty; a
    // write-ahead log that recovery would drop is kept aside (one log line). Throws
    // PreferenceStoreReadOnly with the stored values when the file may only be read, and
    // PreferenceStoreError when the folder or the file cannot be used.
    static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& dataFolder, PreferenceLog log);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool hasKey(std::string_view key) const override;
    std::string getString(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    // A failed write keeps the changes for the next commit and is logged once until one succeeds.
    void commit() override;
    // Copies the committed pages into the file and empties the write-ahead log.
    void checkpoint() override;

    const std::filesystem::path& file() const { return file_; }
    // Every key and value, with the changes not yet committed.
    std::map<std::string, std::string, std::less<>> values() const;
    // Changes that the last commit could not write.
    bool hasUnsaved() const { return !pending_.empty(); }
    // The file was deleted or replaced since it was opened: commits would go nowhere.
    bool fileVanished() const;

    // Reads a preferences file without writing anything beside it; throws PreferenceStoreError
    // when it cannot be read as ours.
    static std::map<std::string, std::string, std::less<>> readSaved(const std::filesystem::path& file);

private:
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path file, std::map<std::string, std::string, std::less<>> values,
                          PreferenceLog log);
    bool writePending();

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> committed_;
    // Changes since the last commit; an empty optional deletes the key.
    std::map<std::string, std::optional<std::string>, std::less<>> pending_;
    PreferenceLog log_;
    bool writeFailureLogged_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// The game's store: values live in memory and every commit with a change is written to SQLite in
// the data folder. When that cannot be done (a full disk, a folder or file that is read-only, gone
// or unusable) the run plays on from memory, starting from what the file holds if it can be read,
// savingFails() says so, and saving is tried again every `retryEvery` until it works. A folder
// deleted under a running game is made again and the current values saved into it. A save that
// could not be read at all is never written over from defaults.
class DurablePreferenceStore : public PreferenceStore {
public:
    DurablePreferenceStore(std::filesystem::path dataFolder, PreferenceLog log,
                           std::chrono::steady_clock::duration retryEvery = std::chrono::seconds(2));
    ~DurablePreferenceStore() override;

    bool hasKey(std::string_view key) const override { return values_.contains(key); }
    std::string getString(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    void commit() override;
    void checkpoint() override;
    bool savingFails() const override { return failing_; }
    // Called once the store has made its data folder again (it was deleted under the game); false
    // when the folder is not ours any more (another copy of the game took it meanwhile), and then
    // nothing more is written there.
    void onFolderRemade(std::function<bool()> claim) { claimFolder_ = std::move(claim); }

private:
    void save(bool retryNow);
    bool reopen();
    bool push();

    std::filesystem::path folder_;
    PreferenceLog log_;
    std::chrono::steady_clock::duration retryEvery_;
    std::chrono::steady_clock::time_point nextTry_;
    std::unique_ptr<SqlitePreferenceStore> file_;
    std::map<std::string, std::string, std::less<>> values_;
    bool changed_ = false;
    bool failing_ = false;
    bool mayWrite_ = true;  // false when a save exists that could not be read
    bool openFailureLogged_ = false;
    std::function<bool()> claimFolder_;
};

std::unique_ptr<PreferenceStore> openPreferenceStore(const std::filesystem::path& dataFolder, PreferenceLog log);

} // namespace engine
