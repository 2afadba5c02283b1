// The level scenes: loading each one, and one frame of the busiest while the ball rolls through it
// (every world component, the triggers, the trail), with the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "bench/support/allocation_counter.cpp.inc"
#include "content/content_paths.h"
#include "content/preview/level_preview.h"
#include "content/level_registries.h"
#include "game/flow/game_manager_script.h"
#include "content/proof/level_search.h"
#include "engine/engine.h"
#include "game/world/player/player_script.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"

namespace {

using content::preview::LevelPreview;

constexpr float kFrame = 1.0f / 60.0f;
// The frames that build a level and start what it built.
constexpr int kStartFrames = 2;

std::filesystem::path contentDir() {
    return content::findContentDir(content::ContentSearch::forProcess({}));
}

std::string sceneName(int level) { return "Level" + std::to_string(level) + "Scene"; }

// A quiet engine with the preview of one level, not yet started.
struct LevelUnderTest {
    explicit LevelUnderTest(const std::string& scene)
        : preview(engine, registries.components, registries.templates, contentDir(), scene) {}
    const content::LevelRegistries registries;
    engine::Engine engine;
    LevelPreview preview;
};

// Reading the file and building its objects.
void BM_LoadLevelScene(benchmark::State& state) {
    engine::Log::setQuiet(true);
    LevelUnderTest level(sceneName(static_cast<int>(state.range(0))));
    engine::Engine& engine = level.engine;
    LevelPreview& preview = level.preview;
    for (auto _ : state) {
        preview.start();
        benchmark::DoNotOptimize(engine.world().componentCount());
    }
    state.counters["objects"] = double(engine.world().activeScene().roots().size());
}
BENCHMARK(BM_LoadLevelScene)->DenseRange(1, 30)->Unit(benchmark::kMillisecond);

// ... and its first frame, which builds the road, the ball, the goal and its crowd, and the
// characters: the level as the player first sees it.
void BM_StartLevel(benchmark::State& state) {
    engine::Log::setQuiet(true);
    LevelUnderTest level(sceneName(static_cast<int>(state.range(0))));
    engine::Engine& engine = level.engine;
    LevelPreview& preview = level.preview;
    for (auto _ : state) {
        preview.start();
        engine.step(kFrame);
        benchmark::DoNotOptimize(engine.world().componentCount());
    }
    state.counters["components"] = double(engine.world().componentCount());
}
BENCHMARK(BM_StartLevel)->DenseRange(1, 30)->Unit(benchmark::kMillisecond);

// The level with the most components once it has started.
int busiestLevel() {
    static const int busiest = [] {
        engine::Log::setQuiet(true);
        const content::LevelRegistries registries;
        int best = 1;
        std::size_t most = 0;
        for (int level = 1; level <= 30; ++level) {
            engine::Engine engine;
            LevelPreview preview(engine, registries.components, registries.templates, contentDir(), sceneName(level));
            preview.start();
            engine.step(kFrame);
            if (engine.world().componentCount() > most) {
                most = engine.world().componentCount();
                best = level;
            }
        }
        return best;
    }();
    return busiest;
}

// One frame while playing: the ball follows a winning run (found once by the level search), so
// it rolls, brakes and waits through the whole course; each time the run ends, the level starts
// over outside the timing.
void BM_BusiestLevelFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const content::LevelRegistries registries;
    const int level = state.range(0) ? static_cast<int>(state.range(0)) : busiestLevel();
    const std::string scene = sceneName(level);
    const auto found = content::proof::searchMostForgivingRun(registries, contentDir(), scene);
    const std::string script = found.run.inputScript();

    // A fresh engine for every run, so the script's times count from the level's start.
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<LevelPreview> preview;
    std::unique_ptr<engine::ScriptedInput> input;
    auto restart = [&] {
        preview.reset();
        engine = std::make_unique<engine::Engine>();
        preview = std::make_unique<LevelPreview>(*engine, registries.components, registries.templates, contentDir(),
                                                 scene);
        preview->setRestarts(false);
        preview->start();
        input = std::make_unique<engine::ScriptedInput>(engine::ScriptedInput::parse(script, scene));
        // The first frame builds the level and the next starts all it built (about 2 ms on level
        // 30); they belong to loading, not to playing, as in the allocation count below.
        for (int frame = 0; frame < kStartFrames; ++frame) {
            input->feed(engine->input(), engine->time().time() + kFrame);
            engine->step(kFrame);
        }
    };
    restart();

    std::size_t frames = 0, allocating = 0, allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::threadAllocations();
        input->feed(engine->input(), engine->time().time() + kFrame);
        engine->step(kFrame);
        const std::size_t made = bench::threadAllocations() - before;
        ++frames;
        allocations += made;
        if (made) ++allocating;
        if (preview->outcome()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
    state.counters["level"] = level;
    state.counters["components"] = double(engine->world().componentCount());
    state.counters["allocs/frame"] = double(allocations) / double(std::max<std::size_t>(frames, 1));
    state.counters["allocating frames"] = double(allocating);
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_BusiestLevelFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(20000);
// The first and the last level, and the busiest level without coins, for comparison.
BENCHMARK(BM_BusiestLevelFrame)->Arg(1)->Arg(29)->Unit(benchmark::kMicrosecond)->Iterations(5000);

// Counts the ball's trigger contacts: coins collected, the goal.
struct ContactCounter : engine::Component {
    std::size_t contacts = 0;
    void onTriggerEnter(engine::Collider&) override { ++contacts; }
};

// Which frames of one whole winning run of the busiest level allocate: a steady frame should
// not. Frames with an event are told apart: the first frames (the starts of what the level's
// first frame made), the frames where the ball touches something (a coin collected: its burst
// and its delayed destruction; the goal), and those that run what the ads SDK's thread handed
// over (a video loaded: its notification and log line). Only the frame's own thread counts.
void BM_BusiestLevelRunAllocations(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const content::LevelRegistries registries;
    const std::string scene = sceneName(busiestLevel());
    const auto found = content::proof::searchMostForgivingRun(registries, contentDir(), scene);
    std::size_t frames = 0, eventFrames = 0, steadyAllocating = 0, steadyAllocations = 0, contactAllocations = 0,
                notificationAllocations = 0;
    for (auto _ : state) {
        engine::Engine engine;
        LevelPreview preview(engine, registries.components, registries.templates, contentDir(), scene);
        preview.setRestarts(false);
        preview.start();
        engine::ScriptedInput input = engine::ScriptedInput::parse(found.run.inputScript(), scene);
        ContactCounter* counter = nullptr;
        std::size_t contacts = 0;
        for (int frame = 0; !preview.outcome() && frame < 60 * 200; ++frame) {
            input.feed(engine.input(), engine.time().time() + kFrame);
            const std::size_t ran = engine.mainLoop().ranCount();
            const std::size_t before = bench::threadAllocations();
            engine.step(kFrame);
            const std::size_t made = bench::threadAllocations() - before;
            const bool notified = engine.mainLoop().ranCount() != ran;
            if (!counter && preview.level() && preview.level()->playerScript())
                counter = &preview.level()->playerScript()->sceneObject().addComponent<ContactCounter>();
            const std::size_t now = counter ? counter->contacts : 0;
            const bool touched = now != contacts;
            const bool event = frame < kStartFrames || touched || notified || preview.outcome();
            contacts = now;
            ++frames;
            if (event) {
                ++eventFrames;
                // A coin collected mid-course (its burst played) should not allocate either.
                if (touched && frame >= kStartFrames && !preview.outcome()) contactAllocations += made;
                else if (notified && frame >= kStartFrames) notificationAllocations += made;
            } else if (made) {
                ++steadyAllocating;
                steadyAllocations += made;
            }
        }
    }
    state.counters["frames"] = double(frames);
    state.counters["event frames"] = double(eventFrames);
    state.counters["steady frames allocating"] = double(steadyAllocating);
    state.counters["steady allocations"] = double(steadyAllocations);
    state.counters["contact allocations"] = double(contactAllocations);
    state.counters["notification allocations"] = double(notificationAllocations);
}
BENCHMARK(BM_BusiestLevelRunAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
