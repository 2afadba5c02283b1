// What a level costs to draw, at 720x1280 under the X display in DISPLAY (Xvfb with Mesa's
// llvmpipe: LP_NUM_THREADS=2): the draw list the renderer builds from the scene graph without GL
// (our own CPU share), and whole frames of the level with the ball rolling its winning run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "content/content_paths.h"
#include "content/level_registries.h"
#include "content/preview/level_preview.h"
#include "content/proof/level_search.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "engine/platform/loop.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_list.h"

namespace {

using content::preview::LevelPreview;

constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path contentDir() { return content::findContentDir(content::ContentSearch::forProcess({})); }

std::string sceneName(int level) { return "Level" + std::to_string(level) + "Scene"; }

// A level rolling its winning run, three seconds in.
struct RollingLevel {
    explicit RollingLevel(int level)
        : preview(engine, registries.components, registries.templates, contentDir(), sceneName(level)),
          input(engine::ScriptedInput::parse(
              content::proof::searchMostForgivingRun(registries, contentDir(), sceneName(level)).run.inputScript(), sceneName(level))) {
        engine::Log::setQuiet(true);
        preview.start();
        for (int i = 0; i < 180; ++i) step();
    }
    void step() {
        input.feed(engine.input(), engine.time().time() + kFrame);
        engine.step(kFrame);
    }
    const content::LevelRegistries registries;
    engine::Engine engine;
    LevelPreview preview;
    engine::ScriptedInput input;
};

// Gathering, culling, batching and ordering one frame for every camera.
void BM_RenderListOfLevel(benchmark::State& state) {
    RollingLevel level(static_cast<int>(state.range(0)));
    engine::RenderList list;
    std::size_t instances = 0, batches = 0;
    for (auto _ : state) {
        list.collect(level.engine.world());
        instances = batches = 0;
        for (const engine::Camera* camera : list.cameras()) {
            list.buildView(*camera, 720.0f / 1280.0f);
            instances += list.view().instances.size();
            batches += list.view().opaque.size();
        }
    }
    state.counters["instances"] = double(instances);
    state.counters["opaque_batches"] = double(batches);
}
BENCHMARK(BM_RenderListOfLevel)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

// Whole frames, uncapped: the level steps and draws and the frame is presented.
void BM_DrawLevel720x1280(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("vblank_mode", "0", 0);
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        state.SkipWithError("no DISPLAY: run under an X server (xvfb-run)");
        return;
    }
    RollingLevel level(static_cast<int>(state.range(0)));
    engine::LoopOptions options;
    options.fixedStep = true;
    options.uncapped = true;
    options.script = &level.input;
    int warmup = 30;
    engine::GlRenderer* renderer = nullptr;
    engine::GlRenderer::FrameStats last;
    options.afterFrame = [&](engine::Engine&) {
        if (renderer) last = renderer->lastFrame();
        return warmup-- > 0 || state.KeepRunning();
    };
    // CPU of every thread (the rasterizer's own threads do most of the work), over the timed frames.
    double cpuStart = -1.0;
    auto processCpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    options.afterFrame = [&, inner = options.afterFrame](engine::Engine& e) {
        if (warmup == 0 && cpuStart < 0.0) cpuStart = processCpu();
        return inner(e);
    };
    engine::runWindowed(level.engine, options, [&]() -> std::unique_ptr<engine::RenderBackend> {
        auto r = std::make_unique<engine::GlRenderer>();
        renderer = r.get();
        return r;
    });
    if (cpuStart >= 0.0 && state.iterations() > 0)
        state.counters["cpu_ms_per_frame"] = (processCpu() - cpuStart) * 1000.0 / double(state.iterations());
    state.counters["meshes_drawn"] = last.meshesDrawn;
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawLevel720x1280)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
