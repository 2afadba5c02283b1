// The game's own saves against a killed process: a headless game session in a child process opens
// the saved settings from its data folder the way the game does, starts the saved level, and
// completes level after level (each completion and each level load saves the whole record; the
// engine commits at the end of every frame), reporting after every frame what that frame's commit
// holds. It is killed at random moments, often while it opens or recovers the file. After every
// kill the file must hold a whole record, no older than the last frame the session finished.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "content/level_registries.h"
#include "engine/content/scene_file.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "game/flow/game_manager_script.h"
#include "game/flow/level_commands.h"
#include "game/model/game_constants.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int KILLS = 40;
constexpr int SESSION_FAILED = 3;
constexpr float FRAME = 1.0f / 60.0f;

const std::array<std::string_view, 11> kRecordKeys = {
    GameConstants::PREFS_GAME_STATE_LEVEL_INT,      GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT,
    GameConstants::PREFS_GAME_STATE_SCORE_INT,      GameConstants::PREFS_CURRENT_PLEAYER_ITEM_INT,
    GameConstants::PREFS_OWNED_PLEAYER_ITEMS_LIST,  GameConstants::PREFS_ACCEPTED_GDPR_BOOL,
    GameConstants::PREFS_ACCEPTED_GDPR_DATE_STRING, GameConstants::PREFS_SETTING_VIBRATE_BOOL,
    GameConstants::PREFS_APP_RATED_BOOL,           GameConstants::PREFS_SETTING_SOUND_BOOL,
    GameConstants::PREFS_SETTING_MUSIC_BOOL,
};

// Runs in the child until killed. Reports, after every frame, the displayed level that the
// frame's commit holds (0 while nothing was saved).
[[noreturn]] void runSession(const fs::path& data, int reportFd) {
    try {
        engine::Log::setQuiet(true);
        const content::LevelRegistries registries;
        engine::FileSceneSource files(fs::path(ROLVEX_SOURCE_DIR) / "content" / "scenes", registries.components,
                                      registries.templates);
        engine::Engine engine;
        engine.world().addSceneSource(files);
        // Any trouble with the file (a failed commit, a file moved aside) ends the session.
        engine.setPreferences(engine::SqlitePreferenceStore::open(data, [](std::string_view) { ::_exit(SESSION_FAILED); }));
        const std::string saved = engine.preferences().getString(GameConstants::PREFS_GAME_STATE_LEVEL_INT);
        engine.world().loadSceneNow(fmt::format("Level{}Scene", saved.empty() ? "1" : saved));
        auto frame = [&] {
            engine.step(FRAME);
            const std::string display = engine.preferences().getString(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT);
            const int reported = display.empty() ? 0 : std::stoi(display);
            if (::write(reportFd, &reported, sizeof reported) != sizeof reported) ::_exit(SESSION_FAILED);
        };
        while (true) {
            frame();
            auto* gm = engine.world().findComponent<GameManagerScript>();
            if (!gm || !gm->built()) ::_exit(SESSION_FAILED);
            gm->startLevel();
            frame();
            gm->commandsManager()->execute({std::make_shared<RolvexGame::Commands::LevelCompletedCommand>(gm->gameModel)});
            frame();
            gm->commandsManager()->execute({std::make_shared<RolvexGame::Commands::LevelLoadCommand>(gm->gameModel)});
            frame();  // the next level's scene replaces this one
        }
    } catch (...) {
        ::_exit(SESSION_FAILED);
    }
}

struct Record {
    bool whole = false;
    int level = 0, display = 0;  // 0: nothing saved yet
};

// Reads the file with SQLite directly, leaving its log for the next session to recover.
Record readRecord(const fs::path& file) {
    Record record;
    if (!fs::exists(file)) return record.whole = true, record;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::map<std::string, std::string, std::less<>> rows;
    std::string integrity;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW) integrity += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    EXPECT_EQ(integrity, "ok");
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rows.empty()) return record.whole = true, record;
    record.whole = rows.size() == kRecordKeys.size();
    for (std::string_view key : kRecordKeys) record.whole = record.whole && rows.contains(key);
    if (!record.whole) return record;
    record.level = std::stoi(rows.find(GameConstants::PREFS_GAME_STATE_LEVEL_INT)->second);
    record.display = std::stoi(rows.find(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT)->second);
    // The thirty levels cycle while the displayed number counts on.
    record.whole = record.level == (record.display - 1) % 30 + 1;
    return record;
}

TEST(GameSavesKill, SessionKilledAtAnyMomentKeepsAWholeRecordOfItsLastFrame) {
    testsupport::TempFolder temp;
    const fs::path data = temp.path() / "data";
    const fs::path file = data / engine::SqlitePreferenceStore::FILE_NAME;
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);

    int lastFinished = 0;  // the displayed level of the last frame any session finished
    int framesFinished = 0, killsBeforeAFrame = 0;
    for (int round = 0; round < KILLS; ++round) {
        SCOPED_TRACE(fmt::format("kill {}", round + 1));
        std::array<int, 2> pipeFds{};
        ASSERT_EQ(::pipe2(pipeFds.data(), O_CLOEXEC), 0);
        const pid_t session = ::fork();
        ASSERT_GE(session, 0);
        if (session == 0) {
            ::close(pipeFds[0]);
            runSession(data, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Every third round dies while it opens the file, recovers its log or builds the level;
        // the others after they have played a while.
        const bool early = round % 3 == 0;
        if (!early) {
            int reported = 0;
            ASSERT_EQ(::read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(early ? random() % 20000 : random() % 400000));
        ASSERT_EQ(::kill(session, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(session, &status, 0), session);
        int reported = 0;
        bool any = false;
        while (::read(pipeFds[0], &reported, sizeof reported) == sizeof reported) {
            ASSERT_GE(reported, lastFinished);
            lastFinished = reported;
            any = true;
            ++framesFinished;
        }
        ::close(pipeFds[0]);
        killsBeforeAFrame += any ? 0 : 1;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the session stopped by itself: " << status;

        // The frame in flight at the kill may have saved one level more; nothing older may be lost.
        const Record stored = readRecord(file);
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_TRUE(stored.whole);
        ASSERT_GE(stored.display, lastFinished);
        ASSERT_LE(stored.display, lastFinished + 1);
        lastFinished = stored.display;
    }
    // The kills landed both before any frame and among the saves.
    EXPECT_GT(killsBeforeAFrame, 0);
    EXPECT_GT(lastFinished, 3);
    EXPECT_GT(framesFinished, KILLS);
}

} // namespace
