// Saving the whole settings record and committing it, as the end of a frame does after a change,
// against a real SQLite file.
#include <benchmark/benchmark.h>

#include "engine/prefs/sqlite_preference_store.h"
#include "framework/settings/default_settings_store_manager.h"
#include "game/model/game_settings_store_manager.h"
#include "tests/support/temp_folder.h"

#include <string>

namespace {

using testsupport::TempFolder;
using RolvexGame::Model::GameSettings;
using RolvexGame::Model::PlayerBallEnum;

// A record with its fields filled in, so that a save has real values to write. Both benchmarks
// start from it.
GameSettings playedRecord() {
    GameSettings settings;
    settings.level = 12;
    settings.levelDisplay = 42;
    settings.score = 3150;
    settings.currentItem = PlayerBallEnum::BasketBall;
    settings.ownedItems = {PlayerBallEnum::Football, PlayerBallEnum::BeachBall, PlayerBallEnum::BasketBall};
    settings.acceptedGdpr = true;
    settings.acceptedGdprDate = "Wednesday, December 23, 2026";
    settings.vibrate = true;
    return settings;
}

// The body of both benchmarks; the flag decides whether the record differs from the last one
// saved. The folder is declared first and so destroyed last, after the store that has its file
// there.
void run(benchmark::State& state, bool changeEveryTime) {
    TempFolder temp;
    auto preferences = engine::SqlitePreferenceStore::open(temp.path(), [](std::string_view) {});
    GameFramework::SettingsStore::DefaultSettingsStoreManager settingsStore(*preferences, [](std::string_view) {});
    RolvexGame::GameSettingsStore::GameSettingsStoreManager manager(settingsStore);
    GameSettings settings = playedRecord();
    // One save and commit before timing, so the first timed pass already finds a stored record,
    // and in the unchanged case an equal one.
    manager.saveGameSettings(settings);
    preferences->commit();
    for (auto _ : state) {
        // The level stays within 1 to 30: 12 becomes 13, and 30 % 30 + 1 wraps to 1. The display
        // number and score keep growing, so the record still differs after a wrap.
        if (changeEveryTime) {
            // A completed level: new level numbers and coins.
            settings.level = settings.level % 30 + 1;
            ++settings.levelDisplay;
            settings.score += 17;
        }
        manager.saveGameSettings(settings);
        preferences->commit();
    }
}

void BM_SaveChangedRecordAndCommit(benchmark::State& state) { run(state, true); }
void BM_SaveUnchangedRecordAndCommit(benchmark::State& state) { run(state, false); }

// Waiting for the disk uses little CPU time, so wall-clock time is measured. The nine repetitions
// are reported as aggregates such as mean and median, which evens out disk noise.
BENCHMARK(BM_SaveChangedRecordAndCommit)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveUnchangedRecordAndCommit)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
