// Loading a level-sized scene file: about 300 objects, most of them template instances with
// overrides, a long path, and references between objects.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/content/component_fields.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace {

// Generates the text of a scene in memory, together with the component types and templates it
// refers to, and times its loading in stages. One benchmark parses and checks the text, one builds
// objects from a file parsed beforehand, and one does everything from a file on disk, so the first
// two show where the time of the third goes. All three share a single Setup, made on first use,
// whose registries must outlive the engines and sources that use them.
struct PathData {
    bool closed = false;
    std::vector<engine::Vec3> anchors;
    // Two for each pair of neighbouring anchors, the one near the first anchor before the one near
    // the second: 40 anchors give 78.
    std::vector<engine::Vec3> handles;
};

// The scene text knows this type as "PathScript", the name it is registered under, not by its C++
// name.
struct PathHolder : engine::Component {
    PathData bezierPath;
};

struct Obstacle : engine::Component {
    // Set by the RotatingBar template to its own Bar child; the scene's overrides leave it alone.
    engine::Transform* rotateTransform = nullptr;
    bool reverse = false;
    float radius = 1;
    int numberOfEnemies = 1;
    engine::Template characterTemplate;
};

// Exercises references: the text gives paths such as "/Path" or "/Bar5/Bar/Model", and these
// pointers receive the objects found there without owning them.
struct Follower : engine::Component {
    PathHolder* path = nullptr;
    engine::Transform* target = nullptr;
    std::vector<engine::Transform*> rows;
    engine::Color32 tint;
    engine::Vec3 offset{0};
};

struct Setup {
    engine::ComponentRegistry components;
    engine::TemplateRegistry templates;
    std::string text;

    Setup() {
        // PathData is described first because PathHolder, registered below, has a field of that
        // type.
        components.addStruct<PathData>("BezierPath")
            .field("closed", &PathData::closed)
            .field("anchors", &PathData::anchors).minSize(2)
            .field("handles", &PathData::handles)
            .afterRead([](PathData& p) {
                // Handles given in the file win; only a path without any gets them computed.
                if (!p.handles.empty()) return;
                for (std::size_t i = 0; i + 1 < p.anchors.size(); ++i) {
                    // Handles at one and two thirds of the way make a straight segment. From (0,
                    // 0, 0) to (1, 0, 10) they are about (0.33, 0, 3.33) and (0.67, 0, 6.67).
                    engine::Vec3 step = (p.anchors[i + 1] - p.anchors[i]) / 3.0f;
                    p.handles.push_back(p.anchors[i] + step);
                    p.handles.push_back(p.anchors[i + 1] - step);
                }
            });
        components.add<PathHolder>("PathScript").field("bezierPath", &PathHolder::bezierPath).required();
        components.add<Obstacle>("Obstacle")
            .field("rotateTransform", &Obstacle::rotateTransform)
            .field("reverse", &Obstacle::reverse)
            .field("radius", &Obstacle::radius).min(0)
            .field("numberOfEnemies", &Obstacle::numberOfEnemies).min(0)
            .field("characterTemplate", &Obstacle::characterTemplate);
        components.add<Follower>("Follower")
            .field("path", &Follower::path).required()
            .field("target", &Follower::target)
            .field("rows", &Follower::rows)
            .field("tint", &Follower::tint)
            .field("offset", &Follower::offset);
        // An instance is three objects deep: the root, named by the scene, then Bar, then Model.
        // The followers' target paths rely on these child names.
        templates.add("RotatingBar", [](engine::SceneObject& root) {
            auto& bar = root.world().createObject("Bar", &root.transform());
            root.world().createObject("Model", &bar.transform());
            root.addComponent<Obstacle>().rotateTransform = &bar.transform();
        });
        templates.add("Runner", [](engine::SceneObject& root) { root.world().createObject("Body", &root.transform()); });

        std::string s = R"({"format": 1, "objects": [
  {"name": "Path", "components": [{"type": "PathScript", "bezierPath": {"closed": false, "anchors": [)";
        // The anchors zigzag over x = 0, 1, 2 and advance 10 in z: i = 4 gives [1, 0, 40]. The
        // comma goes before each anchor but the first.
        for (int i = 0; i < 40; ++i) s += (i ? ", " : "") + fmt(i % 3, 0, i * 10);
        s += "]}}]},\n";
        // Instance 7 is "Bar7" at [2, 0, 14], turned by 7 degrees, with reverse true. Each one
        // overrides four fields of the Obstacle its template added.
        for (int i = 0; i < 250; ++i)
            s += R"(  {"template": "RotatingBar", "name": "Bar)" + std::to_string(i) + R"(", "position": )" + fmt(i % 5, 0, i * 2) +
                 R"(, "rotation": [0, )" + std::to_string(i % 360) + R"(, 0], "fields": {"Obstacle": {"reverse": )" +
                 (i % 2 ? "true" : "false") + R"(, "radius": 2.5, "numberOfEnemies": 4, "characterTemplate": "Runner"}}},)" + "\n";
        // Follower i targets the model inside bar i, so there must be at least as many bars as
        // followers (250 against 48).
        for (int i = 0; i < 48; ++i)
            s += R"(  {"name": "Follower)" + std::to_string(i) + R"(", "position": )" + fmt(0, 1, i) +
                 R"(, "components": [{"type": "Follower", "path": "/Path", "target": "/Bar)" + std::to_string(i) +
                 R"(/Bar/Model", "rows": ["/Bar0", "/Bar1/Bar", "."], "tint": "#ffcc00", "offset": [0, 0.5, 0]}]},)" + "\n";
        // The entries above all end in a comma, so this last one, without a comma, is what keeps
        // the list valid JSON.
        s += R"(  {"name": "Main Camera", "position": [0, 7, -5], "rotation": [65, 0, 0]})" "\n]}\n";
        text = std::move(s);
    }

    static std::string fmt(int x, int y, int z) {
        return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
    }
};

// Each benchmark calls this before its timing loop, so building the text and the registries is
// never timed.
const Setup& setup() {
    static Setup s;
    return s;
}

void BM_ParseAndCheck(benchmark::State& state) {
    const Setup& s = setup();
    for (auto _ : state) {
        // The parsed file is dropped at the end of each round, so freeing it is part of the
        // measured time.
        auto file = engine::SceneFile::parse(s.text, "bench.json", s.components, s.templates);
        benchmark::DoNotOptimize(file);
    }
    // Parses once more after the loop, outside the timing, just to read the count.
    state.counters["objects"] = static_cast<double>(engine::SceneFile::parse(s.text, "bench.json", s.components, s.templates)->objectCount());
    state.counters["bytes"] = static_cast<double>(s.text.size());
}
BENCHMARK(BM_ParseAndCheck)->Unit(benchmark::kMillisecond);

// Building a checked file; each load also unloads the previous scene, as in the game.
void BM_Build(benchmark::State& state) {
    const Setup& s = setup();
    // Parsed once, ahead of the loop, so only building is timed; the scene callback keeps its own
    // copy of the handle.
    auto file = engine::SceneFile::parse(s.text, "bench.json", s.components, s.templates);
    engine::Engine engine;
    engine.world().registerScene("Level", [file](engine::World& w, engine::Scene& scene) { file->build(w, scene); });
    for (auto _ : state) engine.world().loadSceneNow("Level");
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

// The whole load from disk: read, parse, check, build.
void BM_LoadSceneFile(benchmark::State& state) {
    const Setup& s = setup();
    namespace fs = std::filesystem;
    // The process id keeps runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("rolvex_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is fully written
    // before anything reads it. The file's name is the scene name loaded below plus ".json".
    std::ofstream(dir / "Level1Scene.json") << s.text;
    {
        // Declared before the engine so that it is destroyed after it, since the world is given
        // the source by reference. The enclosing block ends both before the directory is removed.
        engine::FileSceneSource source(dir, s.components, s.templates);
        engine::Engine engine;
        engine.world().addSceneSource(source);
        for (auto _ : state) engine.world().loadSceneNow("Level1Scene");
        std::size_t objects = 0;
        // The lambda receives itself as self in order to recurse, which also requires the explicit
        // return type.
        auto count = [&](auto& self, const engine::SceneObject& o) -> void {
            ++objects;
            for (auto& c : o.children()) self(self, *c);
        };
        // Counts children too, unlike the entries in the text: 250 bars with their Bar and Model
        // come to 750 objects.
        for (auto& root : engine.world().activeScene().roots()) count(count, *root);
        state.counters["objects built"] = static_cast<double>(objects);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
