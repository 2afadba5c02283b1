// What each screen adds to a frame: level 30 (the busiest) at 720x1280 under a window with one
// screen open and idle, against the same level with none, as process CPU time per frame (the
// game's thread and the software renderer's), and the heap allocations per idle frame. Run it
// under an X server (Xvfb with Mesa's llvmpipe: LP_NUM_THREADS=2).
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/content_paths.h"
#include "engine/log/log.h"
#include "engine/platform/loop.h"
#include "engine/render/gl_renderer.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/screens/completed/level_completed_view_script.h"
#include "game/screens/failed/level_failed_view_script.h"
#include "game/screens/gdpr/gdpr_view_script.h"
#include "game/screens/home/home_view_script.h"
#include "game/screens/progress/level_progress_view_data.h"
#include "game/screens/rate/rate_view_script.h"
#include "game/screens/score/score_view.h"
#include "support/allocation_counter.h"
#include "support/allocation_counter.cpp.inc"
#include "tests/support/game_session.h"

namespace {

using namespace RolvexGame::Screens;
using GameFramework::Views::UIViewData;

// CPU seconds of the calling thread: the game's own share of a frame, without the renderer's
// worker threads.
double threadSeconds() {
    // The clock counts processor time used by the calling thread, so a difference means something
    // only between two calls made on the same thread.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Joins both fields into seconds: 2 s and 500000000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Picks the view data that goes with a screen's key. A key with no test here, the empty one
// included, ends at the last line and gets the level progress data, so a newly measured screen
// needs a line of its own.
std::shared_ptr<UIViewData> dataFor(std::string_view key, RolvexGame::Model::GameModel& model) {
    if (key == GameConstants::HOME_VIEW) return std::make_shared<HomeViewData>(model, nullptr);
    if (key == GameConstants::SCORE_VIEW) return std::make_shared<ScoreViewData>(model);
    if (key == GameConstants::LEVEL_COMPLETED_VIEW) return std::make_shared<LevelCompletedViewData>(model);
    if (key == GameConstants::LEVEL_FAILED_VIEW) return std::make_shared<LevelFailedViewData>(model);
    if (key == GameConstants::RATE_VIEW) return std::make_shared<RateViewData>(model);
    if (key == GameConstants::GDPR_VIEW) return std::make_shared<GdprViewData>();
    return std::make_shared<LevelProgressViewData>(model);
}

// `key` empty: no screen, the level alone.
void BM_ScreenOverLevel30(benchmark::State& state, std::string_view key) {
    // The last argument 0 leaves a value already in the environment alone, so a run can choose its
    // own thread count. It is set before the window and renderer start.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("vblank_mode", "0", 0);
    // An unset and an empty DISPLAY are treated alike, and the run is skipped before a session is
    // built.
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        state.SkipWithError("no DISPLAY: run under an X server (xvfb-run)");
        return;
    }
    engine::Log::setQuiet(true);
    testsupport::GameSession session(content::findContentDir(content::ContentSearch::forProcess({})));
    // Stored before the scene opens, so code that reads it while the level loads finds consent
    // already given.
    session.preferences().setString(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, "True");
    session.open("Level30Scene");
    session.seconds(0.5f);
    GameManagerScript* level = session.level();
    if (!level) {
        state.SkipWithError("level 30 did not build");
        return;
    }
    auto& views = *level->uiViewsManager();
    // Home and score are closed even when one of them is the screen to measure, so each case opens
    // its screen over the same bare level.
    views.closeView(GameConstants::HOME_VIEW, 0.0f);
    views.closeView(GameConstants::SCORE_VIEW, 0.0f);
    // Fixed progress, written before dataFor() receives the model, so the screens built from it
    // start from the same numbers in each run.
    level->gameModel.playerBall.distanceTravelled = 120.0f;
    level->gameModel.playerBall.distanceTravelledPercentage = 63.0f;
    // The empty key is tested first, so the baseline neither builds data nor opens a view. Without
    // that test dataFor() would hand it progress data.
    if (!key.empty() && !views.openView(key, dataFor(key, level->gameModel), nullptr)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    session.engine().time().setTargetFrameRate(0);

    engine::LoopOptions options;
    options.fixedStep = true;
    int warmup = 90;  // the open animation has run and every text is drawn once
    std::size_t allocationsBefore = 0;
    double mainThreadBefore = 0.0;
    // The loop belongs to runWindowed(), so the benchmark advances from this callback: returning
    // true asks for another frame, false ends the loop. It captures locals by reference, which
    // works because they outlive the runWindowed() call.
    options.afterFrame = [&](engine::Engine&) {
        // The counter passes this test from 90 down to 1, which makes 90 warm-up frames. Each of
        // them overwrites both baselines, so the values left are those taken after the last one.
        if (warmup-- > 0) {
            allocationsBefore = bench::allocations();
            mainThreadBefore = threadSeconds();
            return true;
        }
        // The first call starts the benchmark's timer, which keeps window creation and warm-up out
        // of the reported time.
        return state.KeepRunning();
    };
    engine::runWindowed(session.engine(), options, engine::makeGlRenderer);
    // At least 1, so the divisions below hold even if the loop ended before an iteration was
    // counted.
    double frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    // Reads the counter shared by all threads, so this is not limited to the game's thread as
    // main_thread_ms is. For example, 1200 allocations over 400 frames give 3.
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - allocationsBefore) / frames;
    // Seconds to milliseconds per frame: 0.8 s over 400 frames is 2 ms.
    state.counters["main_thread_ms"] = (threadSeconds() - mainThreadBefore) * 1000.0 / frames;
}
// The baseline: subtract its figures from another case's to get what that screen adds.
// MeasureProcessCPUTime counts all threads of the process, so the software renderer's workers are
// included.
BENCHMARK_CAPTURE(BM_ScreenOverLevel30, none, std::string_view{})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_ScreenOverLevel30, home, GameConstants::HOME_VIEW)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_ScreenOverLevel30, score, GameConstants::SCORE_VIEW)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
// This is the key that reaches the last line of dataFor().
BENCHMARK_CAPTURE(BM_ScreenOverLevel30, progress, GameConstants::LEVEL_PROGRESS_VIEW)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_ScreenOverLevel30, completed, GameConstants::LEVEL_COMPLETED_VIEW)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_ScreenOverLevel30, failed, GameConstants::LEVEL_FAILED_VIEW)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_ScreenOverLevel30, rate, GameConstants::RATE_VIEW)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_ScreenOverLevel30, consent, GameConstants::GDPR_VIEW)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
