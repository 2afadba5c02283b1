// What the ads SDK's worker thread costs the main loop: an empty frame with nothing due (the
// usual case), and a frame in which the worker answers a request and its notification crosses
// to the main loop.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/ads/mobile_ads.h"
#include "engine/engine.h"
#include "support/allocation_counter.h"
#include "support/allocation_counter.cpp.inc"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine e;
    if (state.range(0)) e.system<engine::MobileAds>();
    for (int i = 0; i < 10; ++i) e.step(kFrame);
    const std::size_t before = bench::allocations();
    std::size_t frames = 0;
    for (auto _ : state) {
        e.step(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(1)->ArgName("with_ads_sdk")->Unit(benchmark::kNanosecond);

// One load answered a frame: the main loop wakes the worker, waits for it, and runs the handler.
void BM_FrameWithANotification(benchmark::State& state) {
    engine::Engine e;
    auto& sdk = e.system<engine::MobileAds>();
    sdk.setBehaviour(engine::AdNetworkBehaviour::parse("delay=0"));
    int heard = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ad = sdk.createRewardedAd("unit");
        ad->onAdLoaded([&e, &heard] { e.mainLoop().post([&heard] { ++heard; }); });
        ad->loadAd({});
        state.ResumeTiming();
        e.step(kFrame);
        state.PauseTiming();
        ad.reset();
        state.ResumeTiming();
    }
    if (heard != static_cast<int>(state.iterations())) state.SkipWithError("a notification went missing");
}
BENCHMARK(BM_FrameWithANotification)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
