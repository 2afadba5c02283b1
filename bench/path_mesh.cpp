// Cost of building a level-sized path and of the per-frame path queries, and of the mesh builders
// the templates use.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/mesh/mesh_builders.h"
#include "engine/path/vertex_path.h"

namespace {

// A winding course of 40 anchors, about 400 units long, like a long level.
engine::BezierPath longCourse() {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 40; ++i) {
        float z = 10.0f * float(i);
        points.push_back({6.0f * std::sin(0.7f * float(i)), 0.0f, z});
    }
    return engine::BezierPath::throughPoints(points, false);
}

void BM_BuildVertexPath(benchmark::State& state) {
    engine::BezierPath course = longCourse();
    const float spacing = float(state.range(0)) / 100.0f;
    std::size_t vertices = 0;
    for (auto _ : state) {
        engine::VertexPath path(course, {spacing});
        vertices = path.vertexCount();
        benchmark::DoNotOptimize(path.length());
    }
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_BuildVertexPath)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// What the ball, the camera and the coins ask every frame, 10 000 times over the whole course.
void BM_PointAtDistance10k(benchmark::State& state) {
    engine::VertexPath path(longCourse(), {0.1f});
    const float step = path.length() * 1.2f / 10000.0f; // runs past the end as well
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(path.pointAtDistance(float(i) * step));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PointAtDistance10k)->Unit(benchmark::kMicrosecond);

void BM_RotationAtDistance10k(benchmark::State& state) {
    engine::VertexPath path(longCourse(), {0.1f});
    const float step = path.length() * 1.2f / 10000.0f;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            benchmark::DoNotOptimize(path.rotationAtDistance(float(i) * step));
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RotationAtDistance10k)->Unit(benchmark::kMicrosecond);

void BM_UvSphere(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::makeUvSphere(0.5f, 24, 16).version());
}
BENCHMARK(BM_UvSphere)->Unit(benchmark::kMicrosecond);

void BM_FlatIcosphere(benchmark::State& state) {
    const int subdivisions = int(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::flatShaded(engine::makeIcosphere(0.5f, subdivisions)).version());
    }
}
BENCHMARK(BM_FlatIcosphere)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_RecalculateNormals(benchmark::State& state) {
    engine::Mesh mesh = engine::makeUvSphere(1.0f, 64, 32);
    for (auto _ : state) {
        mesh.recalculateNormals();
        benchmark::DoNotOptimize(mesh.normals().data());
    }
    state.counters["triangles"] = double(mesh.triangleCount());
}
BENCHMARK(BM_RecalculateNormals)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
