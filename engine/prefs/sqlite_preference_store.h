#pragma once

#include "engine/prefs/preference_store.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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
};

// The game's store: SQLite in dataFolder, or, when the folder or file cannot be written, values
// kept in memory for this run (logged once), starting from what a read-only file holds.
std::unique_ptr<PreferenceStore> openPreferenceStore(const std::filesystem::path& dataFolder, PreferenceLog log);

} // namespace engine
