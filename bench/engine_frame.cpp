// One headless frame of a scene of 1,000 objects with two components each.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "support/allocation_counter.h"
#include "support/allocation_counter.cpp.inc"

namespace {

// Turns about the up axis by `speed` times the frame's time, so the rate doesn't depend on the
// frame length. Each update reads and writes the rotation.
struct Spinner : engine::Component {
    float speed = 30.0f;
    void update() override {
        transform().setLocalRotation(transform().localRotation() * engine::angleAxis(speed * deltaTime(), engine::kUp));
    }
};

// The height is computed afresh, not added up: phase 3 at a 1/60 s step gives about 0.317 every
// frame. The transform is still written each time, which is the work being measured.
struct Bobber : engine::Component {
    float phase = 0.0f;
    void update() override {
        engine::Vec3 p = transform().localPosition();
        p.y = 0.1f * phase + deltaTime();
        transform().setLocalPosition(p);
    }
};

// Lays the objects out 40 to a row, so the last, 999, lands at x 39, z 24.
void buildScene(engine::Engine& e) {
    for (int i = 0; i < 1000; ++i) {
        engine::SceneObject& o = e.world().createObject("Object");
        o.transform().setPosition(engine::Vec3(static_cast<float>(i % 40), 0, static_cast<float>(i / 40)));
        o.addComponent<Spinner>().speed = static_cast<float>(i % 7);
        o.addComponent<Bobber>().phase = static_cast<float>(i % 5);
    }
}

void BM_HeadlessFrame1000Objects(benchmark::State& state) {
    engine::Engine e;
    buildScene(e);
    for (int i = 0; i < 10; ++i) e.step(1.0f / 60.0f);  // past the first frames' start calls
    // Taken after the warm-up steps, so that building the scene and the first frames don't count
    // as allocations per frame.
    std::size_t before = bench::allocations();
    std::size_t frames = 0;
    for (auto _ : state) {
        e.step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
    state.counters["components"] = static_cast<double>(e.world().componentCount());
}
BENCHMARK(BM_HeadlessFrame1000Objects)->Unit(benchmark::kMicrosecond);

// The engine's own share: the same frame with components that do nothing.
struct Idle : engine::Component {
    // The clobber keeps the compiler from treating the empty update as having no effect.
    void update() override { benchmark::ClobberMemory(); }
};
void BM_HeadlessFrame1000IdleObjects(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 1000; ++i) {
        engine::SceneObject& o = e.world().createObject("Object");
        // Two components per object, as in the other scene, keep the number of updates equal.
        o.addComponent<Idle>();
        o.addComponent<Idle>();
    }
    for (int i = 0; i < 10; ++i) e.step(1.0f / 60.0f);
    for (auto _ : state) e.step(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessFrame1000IdleObjects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
