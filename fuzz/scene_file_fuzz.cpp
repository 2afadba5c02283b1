// libFuzzer target for the scene file loader: any input is either refused with a SceneError or
// built into a world that then runs a frame. Anything else (another exception, a crash, a
// sanitizer report, a broken invariant) is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/component_fields.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "tests/support/scene_registries.h"

namespace scene_fuzz {

enum class Kind { Ball, Bar, Glove };

// A struct that holds a list of itself, to reach deep nesting.
struct Node {
    // A scene value outside -10 to 10 breaks the limit set in registerTypes; 10 itself is the top
    // of the range.
    float weight = 0;
    std::vector<engine::Vec3> points;
    std::vector<Node> children;
};

// Every kind of designer field, used every frame so that a bad reference would show.
struct Probe : engine::Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vec2 size{0};
    engine::Vec3 offset{0};
    engine::Quat turn{1, 0, 0, 0};
    engine::Color32 tint;
    Kind kind = Kind::Ball;
    std::vector<Kind> kinds;
    std::vector<std::vector<int>> grid;
    Node node;
    engine::SceneObject* object = nullptr;
    engine::Transform* target = nullptr;
    Probe* partner = nullptr;
    std::vector<engine::Transform*> rows;
    engine::Template spawn;
    const engine::Template* spawnRef = nullptr;

    // Reads through the reference fields in each update, so a pointer the loader left dangling is
    // touched while a sanitizer can still report it. Null is a legal value for them and is
    // skipped.
    void update() override {
        float sum = speed + static_cast<float>(count);
        if (object) sum += static_cast<float>(object->layer());
        if (target) sum += target->position().x;
        if (partner) sum += partner->speed;
        for (auto* r : rows)
            if (r) sum += r->localPosition().y;
        // A non-null reference must lead to a template that can be built; one with an empty build
        // function breaks that rule and ends the process.
        if (spawnRef && !spawnRef->build) std::abort();
        // Kept in a member so the reads above have a lasting effect and are not dropped as dead
        // code.
        sink = sum;
    }
    float sink = 0;
};

inline void registerTypes(engine::ComponentRegistry& r) {
    r.addEnum<Kind>("Kind", {{"Ball", Kind::Ball}, {"Bar", Kind::Bar}, {"Glove", Kind::Glove}});
    r.addStruct<Node>("Node")
        .field("weight", &Node::weight).range(-10, 10)
        .field("points", &Node::points).minSize(2)
        .field("children", &Node::children);
    r.add<Probe>("Probe")
        .field("flag", &Probe::flag)
        .field("count", &Probe::count).min(0)
        .field("speed", &Probe::speed).min(0).max(1000)
        .field("label", &Probe::label).nonEmpty()
        .field("size", &Probe::size)
        .field("offset", &Probe::offset)
        .field("turn", &Probe::turn)
        .field("tint", &Probe::tint)
        .field("kind", &Probe::kind)
        .field("kinds", &Probe::kinds)
        .field("grid", &Probe::grid)
        .field("node", &Probe::node)
        .field("object", &Probe::object)
        .field("target", &Probe::target)
        .field("partner", &Probe::partner)
        .field("rows", &Probe::rows).minSize(1)
        .field("spawn", &Probe::spawn)
        .field("spawnRef", &Probe::spawnRef);
}

inline void registerTemplates(engine::TemplateRegistry& t) {
    // Gives one template a Probe with speed 3 on its root, so input that names it brings in a
    // component the text itself did not describe.
    testsupport::addSceneTestTemplates(
        t, [](engine::SceneObject& root) { root.addComponent<Probe>().speed = 3; }, "broken template");
}

struct Registries : testsupport::SceneRegistries {
    Registries() : SceneRegistries(registerTypes, registerTemplates) { engine::Log::setQuiet(true); }
};

// Built on the first call and then shared by later inputs, so the registration cost is paid once.
// Handed out const, because a change made for one input would alter how the next one loads.
inline const Registries& registries() {
    static Registries r;
    return r;
}

// Counts the object itself plus its whole subtree. A root with two children, one of which has a
// child of its own, gives 1 + 1 + (1 + 1) = 4.
inline std::size_t countObjects(const engine::SceneObject& o) {
    std::size_t n = 1;
    for (auto& c : o.children()) n += countObjects(*c);
    return n;
}

enum class Outcome { Refused, RefusedWhenBuilt, Loaded };

inline Outcome run(std::string_view text) {
    const Registries& r = registries();
    std::shared_ptr<const engine::SceneFile> file;
    try {
        // Only SceneError counts as a refusal. Another exception type passes through run and ends
        // the fuzzer process as a finding.
        file = engine::SceneFile::parse(text, "fuzz.json", r.components, r.templates);
    } catch (const engine::SceneError&) {
        return Outcome::Refused;
    }
    // A new engine for each parsed input, so no scene or component carries over to the next one
    // and a finding can be repeated from its input alone.
    engine::Engine engine;
    // The lambda holds its own shared_ptr, so the parsed file lives as long as the registration
    // does.
    engine.world().registerScene("Fuzz", [file](engine::World& w, engine::Scene& s) { file->build(w, s); });
    try {
        engine.world().loadSceneNow("Fuzz");
    } catch (const engine::SceneError&) {
        // Refused late: nothing of it may run.
        for (auto& root : engine.world().activeScene().roots())
            if (root->activeInHierarchy()) std::abort();
        engine.step(1.0f / 60);
        // Checked only after one step, which gives the engine a frame to clear away what a
        // half-built scene left behind.
        if (engine.world().componentCount() != 0) std::abort();
        return Outcome::RefusedWhenBuilt;
    }
    std::size_t built = 0;
    for (auto& root : engine.world().activeScene().roots()) built += countObjects(*root);
    // Only a lower bound: the world may hold more objects than the file counts, but fewer means
    // some were lost.
    if (built < file->objectCount()) std::abort();
    engine.step(1.0f / 60);
    engine.step(1.0f / 60);
    return Outcome::Loaded;
}

} // namespace scene_fuzz

// The outcome is dropped because a refusal and a load are both good results; failures show as an
// abort, an escaped exception or a sanitizer report. The view does not copy the bytes, and they
// are not null-terminated.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scene_fuzz::run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
