// A writer process saves a nine-key record over and over and is killed with SIGKILL at random
// moments; after every kill the file must be intact and hold exactly one whole record that is at
// least as new as the last commit the writer reported.

#include "engine/prefs/sqlite_preference_store.h"

#include "support/temp_folder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testsupport::TempFolder;

constexpr int KEY_COUNT = 9;
constexpr int KILLS = 200;
constexpr int WRITER_FAILED = 3;

std::string keyName(int index) { return fmt::format("key{}", index); }

// Values of changing lengths, so that records move between pages as they grow and shrink.
std::string recordValue(std::uint64_t counter, int keyIndex) {
    const size_t padding = (counter * 131 + static_cast<std::uint64_t>(keyIndex) * 17) % 700;
    return fmt::format("{}|{}|{}", counter, keyIndex, std::string(padding, static_cast<char>('a' + keyIndex)));
}

// Runs in the child: continues the counter found in the file and reports every commit on the pipe.
[[noreturn]] void runWriter(const fs::path& folder, int reportFd) {
    try {
        auto store = engine::SqlitePreferenceStore::open(folder, [](std::string_view) { ::_exit(WRITER_FAILED); });
        const std::string stored = store->getString(keyName(0));
        std::uint64_t counter = stored.empty() ? 0 : std::stoull(stored.substr(0, stored.find('|')));
        while (true) {
            ++counter;
            for (int k = 0; k < KEY_COUNT; ++k) store->setString(keyName(k), recordValue(counter, k));
            store->commit();
            if (::write(reportFd, &counter, sizeof counter) != sizeof counter) ::_exit(WRITER_FAILED);
        }
    } catch (...) {
        ::_exit(WRITER_FAILED);
    }
}

// Reads the file with SQLite directly and returns the record's counter (0 when nothing was stored yet).
std::uint64_t checkFile(const fs::path& file) {
    if (!fs::exists(file)) return 0;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Leave the log in place so that the next writer starts from a log that may need recovery.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string integrity;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(statement) == SQLITE_ROW) integrity += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    EXPECT_EQ(integrity, "ok");

    std::map<std::string, std::string> rows;
    bool hasTable = false;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr) == SQLITE_OK) {
        hasTable = true;
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (!hasTable || rows.empty()) return 0;

    EXPECT_EQ(rows.size(), static_cast<size_t>(KEY_COUNT));
    const std::string& first = rows[keyName(0)];
    const std::uint64_t counter = std::stoull(first.substr(0, first.find('|')));
    for (int k = 0; k < KEY_COUNT; ++k) EXPECT_EQ(rows[keyName(k)], recordValue(counter, k)) << "key " << k;
    return counter;
}

TEST(SqlitePreferenceStoreKill, CommittedRecordsSurviveSigkillAtAnyMoment) {
    TempFolder temp;
    const fs::path folder = temp.path() / "data";
    const fs::path file = folder / engine::SqlitePreferenceStore::FILE_NAME;
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);

    std::uint64_t lastReported = 0;
    std::uint64_t commits = 0;
    for (int round = 0; round < KILLS; ++round) {
        SCOPED_TRACE(fmt::format("kill {}", round + 1));
        std::array<int, 2> pipeFds{};
        ASSERT_EQ(::pipe2(pipeFds.data(), O_CLOEXEC), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(pipeFds[0]);
            runWriter(folder, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Wait for the writer's first commit, so every round kills a writer that is busy saving
        // however slow the machine is, then kill it at a random moment.
        std::uint64_t reported = 0;
        ASSERT_EQ(::read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        ASSERT_GT(reported, lastReported);
        lastReported = reported;
        ++commits;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        while (::read(pipeFds[0], &reported, sizeof reported) == sizeof reported) {
            ASSERT_GT(reported, lastReported);
            lastReported = reported;
            ++commits;
        }
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;

        // The commit in flight at the kill may or may not have landed; nothing older may be lost.
        const std::uint64_t stored = checkFile(file);
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_GE(stored, lastReported);
        ASSERT_LE(stored, lastReported + 1);
        lastReported = stored;
    }
    EXPECT_GE(commits, static_cast<std::uint64_t>(KILLS));

    std::vector<std::string> logLines;
    auto store = engine::SqlitePreferenceStore::open(folder, [&](std::string_view line) { logLines.emplace_back(line); });
    EXPECT_EQ(store->getString(keyName(KEY_COUNT - 1)), recordValue(lastReported, KEY_COUNT - 1));
    EXPECT_TRUE(logLines.empty());
}

} // namespace
