// The shop over the busiest level, through the game's own scenes: the frame at 720x1280 under a
// window with the stand turning, beside the same level with its home screen only, and the heap
// allocations of a frame while the lottery runs. The windowed ones need an X server (Xvfb with
// Mesa's llvmpipe: LP_NUM_THREADS=2).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/support/allocation_counter.h"
#include "bench/support/allocation_counter.cpp.inc"
#include "content/content_paths.h"
#include "engine/log/log.h"
#include "engine/platform/loop.h"
#include "engine/render/gl_renderer.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/shop/shop_view_script.h"
#include "tests/support/game_session.h"

namespace {

using testsupport::GameSession;

constexpr int kBusiestLevel = 30;

std::filesystem::path scenes() { return content::findContentDir(content::ContentSearch::forProcess({})); }

RolvexGame::Shop::ShopViewScript* shopOf(GameSession& session) {
    GameManagerScript* level = session.level();
    auto* view = level ? level->uiViewsManager()->getView(GameConstants::SHOP_VIEW) : nullptr;
    auto* shop = dynamic_cast<RolvexGame::Shop::ShopViewScript*>(view);
    return shop && shop->sceneObject().activeInHierarchy() ? shop : nullptr;
}

// The busiest level at its home screen; with `openShop` the shop open over it, for a player who
// owns only the football and has coins for everything.
bool prepare(GameSession& session, bool openShop, std::string& problem) {
    session.open("Level" + std::to_string(kBusiestLevel) + "Scene");
    if (!session.until([&] { return session.shows("ShopButton"); })) {
        problem = "the level's home screen shows no ShopButton";
        return false;
    }
    if (!openShop) return true;
    session.level()->gameModel.gameSettings.score = 1000000;
    session.level()->gameModel.gameSettings.ownedItems = {RolvexGame::Model::PlayerBallEnum::Football};
    if (!session.tap("ShopButton") || !session.until([&] { return shopOf(session) != nullptr; })) {
        problem = "ShopButton opens no shop";
        return false;
    }
    session.seconds(1.0f);  // the open animation and the stand's first show are over
    return true;
}

// One windowed frame of the level, with (1) or without (0) the shop and its turning stand.
void BM_ShopOverBusiestLevel720x1280(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("vblank_mode", "0", 0);  // measure the frame, not the display's refresh
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        state.SkipWithError("no DISPLAY: run under an X server (xvfb-run)");
        return;
    }
    engine::Log::setQuiet(true);
    GameSession session(scenes());
    std::string problem;
    if (!prepare(session, state.range(0) != 0, problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    session.engine().time().setTargetFrameRate(0);
    engine::LoopOptions options;
    options.fixedStep = true;
    int warmup = 60;
    options.afterFrame = [&](engine::Engine&) { return warmup-- > 0 || state.KeepRunning(); };
    engine::runWindowed(session.engine(), options, engine::makeGlRenderer);
}
BENCHMARK(BM_ShopOverBusiestLevel720x1280)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A headless frame of the busiest level: at its home screen (0), or with the shop open while the
// lottery runs (1): the game's logic only, and the heap allocations it makes. The lottery is
// restarted before it ends, so every measured frame is a lottery frame.
void BM_LotteryFrameHeadless(benchmark::State& state) {
    engine::Log::setQuiet(true);
    GameSession session(scenes());
    std::string problem;
    const bool lottery = state.range(0) != 0;
    if (!prepare(session, lottery, problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    RolvexGame::Shop::ShopViewScript* shop = lottery ? shopOf(session) : nullptr;
    if (shop) shop->onBuyShopItemButtonClick();
    session.frames(30);
    int sinceStart = 30;
    std::size_t allocations = 0, frames = 0;
    for (auto _ : state) {
        if (shop && sinceStart >= 240) {
            state.PauseTiming();
            shop->onBuyShopItemButtonClick();
            sinceStart = 0;
            state.ResumeTiming();
        }
        const std::size_t before = bench::allocations();
        session.frames(1);
        allocations += bench::allocations() - before;
        ++frames;
        ++sinceStart;
    }
    if (shop && !shop->lotteryRunning()) state.SkipWithError("the lottery was not running");
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<std::size_t>(frames, 1));
}
BENCHMARK(BM_LotteryFrameHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
