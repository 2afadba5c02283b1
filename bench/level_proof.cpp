// What the level proof costs a level: the search for its most forgiving run, and the trials that
// give its figures (100 hands at +-0.1 s and 100 at +-0.25 s in one world). The first, a middle
// and the last level; the proof runs once a level in the test suite.
#include <benchmark/benchmark.h>

#include <string>

#include "content/content_paths.h"
#include "content/level_registries.h"
#include "content/proof/level_search.h"
#include "engine/log/log.h"

namespace {

std::filesystem::path contentDir() { return content::findContentDir(content::ContentSearch::forProcess({})); }

std::string sceneName(int level) { return "Level" + std::to_string(level) + "Scene"; }

void BM_SearchMostForgivingRun(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const content::LevelRegistries registries;
    const std::string scene = sceneName(static_cast<int>(state.range(0)));
    std::size_t switches = 0;
    for (auto _ : state) {
        const auto found = content::proof::searchMostForgivingRun(registries, contentDir(), scene);
        switches = found.run.switches.size();
        state.counters["candidates"] = found.winnersCompared;
    }
    state.counters["switches"] = double(switches);
}
BENCHMARK(BM_SearchMostForgivingRun)->Arg(1)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RunFigures(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const content::LevelRegistries registries;
    const int level = static_cast<int>(state.range(0));
    const std::string scene = sceneName(level);
    const content::proof::LevelRun run =
        content::proof::LevelRun::load(content::proof::pinnedRunFile(contentDir(), scene));
    for (auto _ : state) {
        const auto figures = content::proof::runFigures(registries, contentDir(), scene, run, level, 60.0f);
        state.counters["wins"] = figures.person.wins;
    }
}
BENCHMARK(BM_RunFigures)->Arg(1)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
