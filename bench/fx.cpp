// One frame of the trigger system, the particle simulation and the animators, with the heap
// allocations a steady frame makes (counted by replacing the global operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/fx/effect_simulation.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_system.h"

namespace {
// Atomic because threads other than the benchmark's may allocate too. Relaxed order is enough for
// a plain tally.
std::atomic<std::size_t> g_allocations{0};
}

// Replaces the allocator for the whole program, so it must stand outside any namespace, and
// allocations made inside the engine and the libraries linked in are counted with the rest.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // `malloc(0)` may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Passes to the single-object form, which does the counting, so an array is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
// Memory from the replaced `new` comes from `malloc`, so each form of `delete` has to give it back
// with `free`.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Counts what the frames inside the loop allocate, per frame.
struct AllocationMeter {
    benchmark::State& state;
    std::size_t before = g_allocations.load();
    ~AllocationMeter() {
        // The floor of 1 avoids dividing by zero if no iteration ran.
        double per = double(g_allocations.load() - before) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["allocs/frame"] = per;
    }
};

// Moves back and forth along z, through everything on the way.
struct Shuttle : Component {
    float phase = 0.0f;
    void update() override {
        phase += deltaTime();
        Vec3 p = transform().position();
        // The sine keeps z between 0 and 60, the length of the path the colliders are spread over.
        // Adding x to the angle puts movers at different x out of step, so they don't sweep along
        // as one wall.
        transform().setPosition({p.x, p.y, 30.0f + 30.0f * std::sin(phase * 0.5f + p.x)});
    }
};

struct Counter : Component {
    std::size_t contacts = 0;
    void onTriggerEnter(Collider&) override { ++contacts; }
};

// A level's worth of colliders: obstacles, characters and coins along a 60-unit path, with
// some balls running through them so contacts begin and end every frame.
void BM_TriggerFrame(benchmark::State& state) {
    Engine engine;
    // The benchmark library may call this function several times while it settles the iteration
    // count; a fixed seed gives each call the same layout.
    engine.random().seed(1);
    Random& random = engine.random();
    World& world = engine.world();
    const int count = static_cast<int>(state.range(0));
    // The first tenth of the objects move: 50 of 500. Shapes go by `i % 3`, so the movers are a
    // mix of all three.
    const int movers = count / 10;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.createObject("c" + std::to_string(i));
        o.transform().setPosition({random.range(-4.0f, 4.0f), 0.5f, random.range(0.0f, 60.0f)});
        o.transform().setEulerAngles({0, random.range(0.0f, 360.0f), 0});
        switch (i % 3) {
        case 0: o.addComponent<SphereCollider>().radius = 0.4f; break;
        case 1: o.addComponent<BoxCollider>().size = {1.5f, 1.0f, 0.3f}; break;
        default: {
            auto& c = o.addComponent<CapsuleCollider>();
            c.radius = 0.3f;
            c.height = 1.8f;
        }
        }
        o.addComponent<Counter>();
        if (i < movers) o.addComponent<Shuttle>();
        // Movers go on layer 10 and obstacles on 11, the split that the call after the loop relies
        // on to rule out obstacle pairs.
        o.setLayer(i < movers ? 10 : 11);
    }
    engine.system<TriggerSystem>().setLayersMeet(11, 11, false);  // obstacles never meet each other
    // Two seconds of game time, so that first-frame work is over and the movers are under way
    // before anything is counted.
    for (int i = 0; i < 120; ++i) engine.step(kDt);
    {
        AllocationMeter meter{state};
        if (state.range(1) == 0) {
            for (auto _ : state) engine.step(kDt);
        } else {
            for (auto _ : state) engine.system<TriggerSystem>().contacts();
        }
    }
    state.counters["contacts"] = double(engine.system<TriggerSystem>().contactCount());
}
// Second argument 0: the whole frame; 1: the contact step alone, nothing moving.
BENCHMARK(BM_TriggerFrame)->Args({500, 0})->Args({500, 1})->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

void BM_ParticleFrame(benchmark::State& state) {
    Engine engine;
    engine.random().seed(1);
    World& world = engine.world();
    const int systems = static_cast<int>(state.range(0));
    for (int i = 0; i < systems; ++i) {
        SceneObject& o = world.createObject("fx" + std::to_string(i));
        o.transform().setPosition({float(i), 0, 0});
        auto& ps = o.addComponent<ParticleSystem>();
        ps.looping = true;
        ps.startLifetime = 1.0f;
        // At 100 a second and a lifetime of 1 s each system levels off near 100 particles, so
        // twenty systems hold about 2,000.
        ps.emission.rateOverTime = 100.0f;  // about 100 alive
        ps.startSpeed = RandomRange(2.0f, 4.0f);
        ps.startSize = RandomRange(0.1f, 0.3f);
        ps.gravityModifier = 0.5f;
        // Alternates the two spaces so that one frame covers both; the `Shuttle` added below moves
        // the emitters, which also gives the trails something to draw out.
        ps.simulationSpace = i % 2 ? SimulationSpace::World : SimulationSpace::Local;
        ps.shape.shape = EmitterShape::Cone;
        ps.colorOverLifetime.enabled = true;
        ps.colorOverLifetime.color = Gradient::fade({255, 255, 255, 255}, {255, 128, 0, 0});
        ps.sizeOverLifetime.enabled = true;
        ps.sizeOverLifetime.size = Curve::linear(1.0f, 0.2f);
        ps.rotationOverLifetime.enabled = true;
        ps.rotationOverLifetime.angularVelocity = RandomRange(-90.0f, 90.0f);
        auto& trail = o.addComponent<TrailRenderer>();
        trail.time = 1.0f;
        o.addComponent<Shuttle>();
    }
    // Three seconds, longer than the 1 s lifetime of the particles and the trails, so births and
    // deaths balance before the meter starts.
    for (int i = 0; i < 180; ++i) engine.step(kDt);
    {
        AllocationMeter meter{state};
        for (auto _ : state) engine.step(kDt);
    }
    std::size_t live = 0;
    for (ParticleSystem* ps : engine.system<EffectSimulation>().particleSystems()) live += ps->particleCount();
    state.counters["particles"] = double(live);
}
BENCHMARK(BM_ParticleFrame)->Arg(20)->Unit(benchmark::kMicrosecond);

// Crowds of characters: ten nodes each, a looping clip that turns the limbs, one trigger a second.
void BM_AnimatorFrame(benchmark::State& state) {
    Engine engine;
    World& world = engine.world();
    auto controller = std::make_shared<AnimatorController>("Character");
    controller->addTrigger("start");
    AnimatorLayer& base = controller->addLayer("Base");
    // Makes a clip's pose function for a given amplitude. The angle is a full sine turn as `t`
    // goes from 0 to 1, so a looping clip ends where it began; for amplitude 40 it peaks at 40
    // degrees at `t` 0.25.
    auto swing = [](float amplitude) {
        return [amplitude](float t, float, SceneObject& root) {
            // Paths are looked up from the character's root on every call, so they must match the
            // names and nesting built below. A limb that isn't found is skipped.
            static const char* const limbs[] = {"Hips/Spine", "Hips/LeftLeg", "Hips/RightLeg", "Hips/Spine/LeftArm",
                                                "Hips/Spine/RightArm", "Hips/Spine/Head"};
            for (const char* path : limbs)
                if (Transform* limb = root.transform().find(path))
                    limb->setLocalEulerAngles({amplitude * std::sin(t * 6.2831853f), 0, 0});
        };
    };
    base.addState("Run", {"run", 1.0f, true, swing(40.0f)}).addState("Cheer", {"cheer", 0.8f, false, swing(80.0f)});
    // The trigger leads to "Cheer" from whichever state is playing, and `toSelf` includes "Cheer"
    // itself, so a second trigger restarts it. The transition after this one needs no trigger and
    // brings the character back to "Run" when the clip is over.
    base.addAnyStateTransition("Cheer").whenTrigger("start").withDuration(0.2f).toSelf();
    base.addTransition("Cheer", "Run").withExitTime(1.0f).withDuration(0.2f);
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& root = world.createObject("character" + std::to_string(i));
        SceneObject& hips = world.createObject("Hips", &root.transform());
        SceneObject& spine = world.createObject("Spine", &hips.transform());
        for (const char* n : {"LeftLeg", "RightLeg"}) world.createObject(n, &hips.transform());
        for (const char* n : {"LeftArm", "RightArm", "Head"}) world.createObject(n, &spine.transform());
        animators.push_back(&root.addComponent<Animator>(controller));
    }
    auto cheer = [&] {
        // Every third character, 34 of 100, so a frame mixes characters in a cross-fade with
        // others that only run.
        for (std::size_t i = 0; i < animators.size(); i += 3) animators[i]->setTrigger("start");
    };
    cheer();  // the first cross-fades size the pose buffers
    for (int i = 0; i < 120; ++i) engine.step(kDt);
    {
        AllocationMeter meter{state};
        std::size_t frame = 0;
        for (auto _ : state) {
            // Sixty frames of 1/60 s make one second. `frame` is raised before the test, so the
            // first cheer inside the loop falls on the sixtieth frame.
            if (++frame % 60 == 0) cheer();
            engine.step(kDt);
        }
    }
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
