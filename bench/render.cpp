// Frame time of a busy level under a window: about 300 meshes, blob shadows, looping particles,
// a trail, the sky and fog, at 720x1280. Run it under an X server (Xvfb with Mesa's llvmpipe: LP_NUM_THREADS=2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/mesh/material.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/platform/loop.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "support/allocation_counter.h"
#include "support/allocation_counter.cpp.inc"

namespace {

using namespace engine;

// Builds a scene entirely in code, then lets the engine's own window loop drive the benchmark. The
// usual timing loop is replaced by the afterFrame callback: it runs after each frame and its
// return value decides whether another is drawn, so state.KeepRunning() sits at the end of that
// callback. Warm-up frames return before reaching KeepRunning, whose first call starts the clock,
// so scene building and warm-up stay out of the timing. The sky-only benchmark uses the same
// scheme with a nearly empty scene, as a baseline for the busy one.
std::shared_ptr<Material> material(Color32 c, TextureKind kind = TextureKind::None) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->texture.kind = kind;
    m->texture.colorB = {40, 40, 52, 255};
    m->texture.scale = 4.0f;
    return m;
}

// Weaves the ball along the road, so its trail keeps changing.
struct Weave : Component {
    // The position comes from absolute time rather than being accumulated, so it can't drift: x
    // swings between -1.2 and 1.2 about every 3.14 s, which keeps the ball of radius 0.5 on the
    // road of width 4.
    void update() override {
        float t = static_cast<float>(engine().time().time());
        transform().setPosition(Vec3(std::sin(t * 2.0f) * 1.2f, 0.5f, 0.0f));
    }
};

// A quarter turn a second. The 60 obstacles and 60 coins carry it, so 120 transforms change every
// frame.
struct Spin : Component {
    void update() override { transform().rotate(Vec3(0, 90.0f * deltaTime(), 0)); }
};

// Returns the number of objects made through place(): 3 + 60 * 5 = 303. The confetti fountains are
// not in it, since they have no mesh of their own.
int buildBusyLevel(World& w) {
    w.createObject("Look").addComponent<RenderSettings>();
    SceneObject& sun = w.createObject("Sun");
    sun.transform().setEulerAngles(Vec3(50, -30, 0));
    sun.addComponent<Light>();
    SceneObject& cam = w.createObject("Main Camera");
    cam.transform().setPosition(Vec3(0, 4, -5.5f));
    cam.transform().setEulerAngles(Vec3(18, 0, 0));
    cam.addComponent<Camera>().cullingMask = kAllLayers & ~layerBit(kUiLayer);

    // Meshes and materials come in as shared pointers, so many objects can use one copy. The
    // returned reference lets the caller add further components to the new object.
    auto place = [&](const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at) -> SceneObject& {
        SceneObject& o = w.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<MeshFilter>(std::move(mesh));
        o.addComponent<MeshRenderer>(std::vector<std::shared_ptr<Material>>{std::move(m)});
        return o;
    };
    int count = 0;
    // The ground lies 0.3 below the road; at the same height the two planes would fight for the
    // same depth values.
    place("Ground", std::make_shared<Mesh>(makePlane(Vec2(400, 400))), material({122, 201, 92, 255}), Vec3(0, -0.3f, 150));
    place("Road", std::make_shared<Mesh>(makePlane(Vec2(4, 300), 1, 60)), material({236, 222, 250, 255}), Vec3(0, 0, 140));
    SceneObject& ball = place("Ball", std::make_shared<Mesh>(makeUvSphere(0.5f, 32, 20)),
                              material({255, 255, 255, 255}, TextureKind::Panels), Vec3(0, 0.5f, 0));
    // Equal to the height of the ball's centre above the road at y = 0; the figures below pair 0.7
    // with 0.7 in the same way.
    ball.addComponent<BlobShadow>().groundOffset = 0.5f;
    ball.addComponent<Weave>();
    TrailRenderer& trail = ball.addComponent<TrailRenderer>();
    trail.time = 0.8f;
    trail.startWidth = 0.6f;
    trail.endWidth = 0.0f;
    trail.startColor = Vec4(1.0f, 0.6f, 0.3f, 0.8f);
    trail.endColor = Vec4(1.0f, 0.9f, 0.4f, 0.0f);
    // At 60 steps a second the ball moves at most 1.2 * 2 / 60 = 0.04 units a frame, twice this
    // distance, and less than it near the turning points.
    trail.minVertexDistance = 0.02f;
    count += 3;

    // Confetti fountains along the road: several hundred live particles.
    for (int i = 0; i < 4; ++i) {
        SceneObject& f = w.createObject("Confetti");
        f.transform().setPosition(Vec3(i % 2 ? -1.5f : 1.5f, 0.5f, 8.0f + 6.0f * static_cast<float>(i)));
        f.transform().setEulerAngles(Vec3(-90, 0, 0));
        ParticleSystem& ps = f.addComponent<ParticleSystem>();
        // 80 a second living 2 s each settle at about 160 particles per fountain, 640 over the
        // four. It takes those 2 s to get there, which sets the length of the warm-up.
        ps.emission.rateOverTime = 80.0f;
        ps.startLifetime = 2.0f;
        ps.startSpeed = RandomRange(3.0f, 6.0f);
        ps.startSize = RandomRange(0.1f, 0.2f);
        ps.startRotation = RandomRange(0.0f, 360.0f);
        ps.startColor = ColorRange({255, 80, 120, 255}, {80, 200, 255, 255});
        ps.gravityModifier = 0.5f;
        ps.look.material = i % 2 ? "confetti" : "";
        // Only the last fountain is additive, so the particle systems do not all share one blend
        // state.
        ps.look.additive = i == 3;
    }

    // These five meshes are built once and shared by all 60 rounds of the loop below, as are the
    // materials, so the scene repeats a few shapes many times.
    auto box = std::make_shared<Mesh>(flatShaded(makeBox(Vec3(1.2f, 0.5f, 0.5f))));
    auto post = std::make_shared<Mesh>(flatShaded(makeCylinder(0.3f, 1.4f, 10)));
    auto figure = std::make_shared<Mesh>(flatShaded(makeCapsule(0.3f, 1.4f, 10, 3)));
    auto tree = std::make_shared<Mesh>(flatShaded(makeCone(1.1f, 2.8f, 7)));
    auto coin = std::make_shared<Mesh>(flatShaded(makeCylinder(0.35f, 0.08f, 16)));
    std::shared_ptr<Material> looks[] = {material({242, 72, 96, 255}), material({255, 206, 64, 255}),
                                         material({74, 144, 255, 255}), material({160, 96, 255, 255}, TextureKind::Stripes)};
    auto green = material({64, 170, 90, 255});
    // Each round adds five meshes. For i = 7: z = 16.5 and x = 0, a post in looks[3], a figure in
    // looks[0], a coin, and trees at x = -8 and x = 10. Figures take the opposite sign of x, so
    // they stand across the road from the obstacle unless x is 0.
    for (int i = 0; i < 60; ++i) {
        float z = 6.0f + i * 1.5f;
        float x = static_cast<float>(i % 5) - 2.0f;
        place("Obstacle", i % 2 ? box : post, looks[i % 4], Vec3(x * 0.8f, 0.5f, z)).addComponent<Spin>();
        SceneObject& f = place("Figure", figure, looks[(i + 1) % 4], Vec3(-x * 0.7f, 0.7f, z + 0.7f));
        BlobShadow& s = f.addComponent<BlobShadow>();
        s.radius = 0.45f;
        s.groundOffset = 0.7f;
        place("Coin", coin, looks[1], Vec3(x * 0.5f, 1.0f, z + 0.3f)).addComponent<Spin>();
        place("Tree", tree, green, Vec3((i % 2 ? -1.0f : 1.0f) * (5.0f + static_cast<float>(i % 4)), 1.1f, z * 1.5f));
        place("Tree", tree, green, Vec3((i % 2 ? 1.0f : -1.0f) * (9.0f + static_cast<float>(i % 3)), 1.1f, z * 1.5f + 3.0f));
        count += 5;
    }
    return count;
}

void BM_RenderBusyLevel720x1280(benchmark::State& state) {
    // The last argument 0 keeps a value already set in the environment. Both variables must be in
    // place before runWindowed creates the window and the renderer.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("vblank_mode", "0", 0);  // measure the frame, not the display's refresh
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        state.SkipWithError("no DISPLAY: run under an X server (xvfb-run)");
        return;
    }
    Engine e;
    int meshes = 0;
    // The builder runs inside loadSceneNow, so meshes is filled in only after that call.
    e.world().registerScene("Busy", [&](World& w, Scene&) { meshes = buildBusyLevel(w); });
    e.world().loadSceneNow("Busy");
    e.time().setTargetFrameRate(0);
    LoopOptions options;
    options.fixedStep = true;
    // Two seconds in, the fountains are full and every cache is warm.
    int warmup = 120;
    // Overwritten on every warm-up frame, so it ends up holding the count after the 120th, and
    // what loading and warm-up allocated is left out.
    std::size_t allocationsBefore = 0;
    options.afterFrame = [&](Engine&) {
        if (warmup-- > 0) {
            allocationsBefore = bench::allocations();
            return true;
        }
        // First reached after frame 121, when warmup has dropped to 0. Once the wanted iterations
        // are done it returns false, which ends the window loop.
        return state.KeepRunning();
    };
    // Not owned: the factory below hands the renderer to runWindowed and keeps only this pointer,
    // so it is read inside the loop and not after it.
    GlRenderer* renderer = nullptr;
    GlRenderer::FrameStats last;
    // Wraps the callback set above; the capture copies the old one before the assignment replaces
    // it. The statistics are taken before KeepRunning is asked, so last also covers the final
    // frame.
    options.afterFrame = [&, keepGoing = options.afterFrame](Engine& engine) {
        if (renderer) last = renderer->lastFrame();
        return keepGoing(engine);
    };
    runWindowed(e, options, [&]() -> std::unique_ptr<RenderBackend> {
        auto r = std::make_unique<GlRenderer>();
        renderer = r.get();
        return r;
    });
    state.counters["meshes"] = meshes;
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["particles"] = last.particles;
    // The max with 1 avoids a division by zero when no iteration ran.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations() - allocationsBefore) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time is what counts here: the software rasterizer works in its own threads, which the main
// thread's CPU time would miss. The fps rate is divided by the same wall time.
BENCHMARK(BM_RenderBusyLevel720x1280)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The floor under any scene: the sky alone, presented to the window.
void BM_RenderSkyOnly720x1280(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("vblank_mode", "0", 0);
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        state.SkipWithError("no DISPLAY: run under an X server (xvfb-run)");
        return;
    }
    Engine e;
    // A camera and nothing else: no light, no render settings, no meshes.
    e.world().registerScene("Sky", [&](World& w, Scene&) { w.createObject("Camera").addComponent<Camera>(); });
    e.world().loadSceneNow("Sky");
    e.time().setTargetFrameRate(0);
    LoopOptions options;
    options.fixedStep = true;
    int warmup = 10;
    // The short circuit keeps KeepRunning from being called during the first 10 frames, so the
    // clock starts after the eleventh.
    options.afterFrame = [&](Engine&) { return warmup-- > 0 || state.KeepRunning(); };
    runWindowed(e, options, makeGlRenderer);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderSkyOnly720x1280)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
