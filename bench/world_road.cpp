// What a level's world costs: building the road when the scene loads, and one ball step a frame.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/mesh/mesh.h"
#include "game/model/player_ball.h"
#include "game/world/path/ball_move_simulation.h"
#include "game/world/path/path_mesh_creator_script.h"
#include "game/world/path/path_mesh_creator_script2.h"
#include "game/world/path/path_script.h"

namespace {

// A winding course of 40 anchors, about 400 units long, like the longest levels.
PathScript& longCourse(engine::Engine& e) {
    PathScript& path = e.world().createObject("Path").addComponent<PathScript>();
    for (int i = 0; i < 40; ++i)
        path.bezierPath.anchors.push_back({6.0f * std::sin(0.7f * float(i)), 0.0f, 10.0f * float(i)});
    return path;
}

void BM_RibbonRoad(benchmark::State& state) {
    engine::Engine e;
    const engine::VertexPath& path = longCourse(e).vertexPath();
    engine::Mesh mesh;
    for (auto _ : state) {
        PathMeshCreatorScript::buildRibbon(mesh, path.points(), path.tangents(), false);
        benchmark::DoNotOptimize(mesh.version());
    }
    state.counters["vertices"] = double(mesh.vertexCount());
}
BENCHMARK(BM_RibbonRoad)->Unit(benchmark::kMillisecond);

void BM_ChannelRoad(benchmark::State& state) {
    engine::Engine e;
    const engine::VertexPath& path = longCourse(e).vertexPath();
    engine::Mesh mesh;
    for (auto _ : state) {
        PathMeshCreatorScript2::buildChannel(mesh, path.points(), path.tangents(), path.times(), 10, 1.0f);
        benchmark::DoNotOptimize(mesh.version());
    }
    state.counters["vertices"] = double(mesh.vertexCount());
}
BENCHMARK(BM_ChannelRoad)->Unit(benchmark::kMillisecond);

// One frame's ball step, held, over a whole course and past its end.
void BM_BallStep(benchmark::State& state) {
    engine::Engine e;
    PathScript& path = longCourse(e);
    path.vertexPath();
    e.time().advance(1.0f / 60.0f, 1.0f / 60.0f);
    BallMoveSimulation simulation;
    RolvexGame::Model::PlayerBall ball;
    for (auto _ : state) {
        simulation.updateBallSimulation(ball, path, true);
        if (simulation.distanceTravelled > path.getPathLength() * 1.2f) simulation.resetBallPostion(ball, path);
        benchmark::DoNotOptimize(ball.position);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BallStep);

} // namespace

BENCHMARK_MAIN();
