/*
 * Supplies the types, templates and scene source that the content tests share. Registries sets up
 * both registries through registerTypes and registerTemplates, and TextSceneSource parses its
 * current text against them each time the scene "Test" is prepared. Parsing happens in prepare and
 * building in the function it returns, so a malformed text throws before a scene is touched.
 */
#pragma once

// Component types, a struct, an enum and templates for the scene file tests, registered the way
// the game registers its own.

#include <string>
#include <vector>

#include "engine/content/component_fields.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "support/scene_registries.h"

namespace content_test {

enum class Shade { Red, Green, Blue };

// A path as designers write it: anchors, and handles made smooth when not given.
struct Curve {
    bool closed = false;
    std::vector<engine::Vec3> anchors;
    std::vector<engine::Vec3> handles;
};

struct Base : engine::Component {
    engine::Template characterTemplate;
};

// Has a field for each kind of value the tests read: numbers, text, enum, struct, lists, templates
// and references. The defaults matter, since tests tell a written value from one left alone by
// them.
struct Mover : Base {
    float speed = 1;
    int count = 0;
    bool reverse = false;
    std::string label = "none";
    engine::Vec3 offset{0};
    engine::Quat turn{1, 0, 0, 0};
    engine::Color32 tint;
    Shade shade = Shade::Red;
    std::vector<float> weights;
    Curve path;
    engine::Transform* target = nullptr;
    Mover* partner = nullptr;
    engine::SceneObject* anchor = nullptr;
    const engine::Template* spawn = nullptr;
    std::vector<engine::Transform*> rows;
    std::vector<Curve> lanes;

    // Starts at -1, which the minimum of 0 on speed rules out for values read from a file, so a
    // test can see whether awake ran and which speed it found.
    float speedSeenByAwake = -1;
    // Shared by all Movers and kept between tests, so a test that counts must set it to 0 first.
    static inline int awakeCount = 0;
    void awake() override {
        speedSeenByAwake = speed;
        ++awakeCount;
    }
};

struct Needy : engine::Component {
    engine::Transform* target = nullptr;
    std::vector<int> counts;
};

inline void registerTypes(engine::ComponentRegistry& r) {
    r.addEnum<Shade>("Shade", {{"Red", Shade::Red}, {"Green", Shade::Green}, {"Blue", Shade::Blue}});
    // Shade and Curve come before Mover because a field whose struct or enum type is not yet
    // registered is refused.
    r.addStruct<Curve>("Curve")
        .field("closed", &Curve::closed)
        .field("anchors", &Curve::anchors).minSize(2)
        .field("handles", &Curve::handles)
        .afterRead([](Curve& c) {
            // Handles written in the file are kept as they are.
            if (!c.handles.empty()) return;
            // Each pair of neighbours gets two handles, a third of the way in from either end:
            // anchors at z 0 and 30 give handles at z 10 and 20. Writing i + 1 < size, not i <
            // size - 1, avoids unsigned wrap-around on an empty list.
            for (std::size_t i = 0; i + 1 < c.anchors.size(); ++i) {
                engine::Vec3 step = (c.anchors[i + 1] - c.anchors[i]) / 3.0f;
                c.handles.push_back(c.anchors[i] + step);
                c.handles.push_back(c.anchors[i + 1] - step);
            }
        })
        .validate([](const Curve& c) {
            // Two handles per segment, so 2 anchors need 2 and 3 anchors need 4. An empty result
            // string accepts the curve; other text becomes the error.
            std::size_t want = 2 * (c.anchors.size() - 1);
            return c.handles.size() == want
                       ? std::string()
                       : "handles: " + std::to_string(want) + " expected for " + std::to_string(c.anchors.size()) +
                             " anchors, found " + std::to_string(c.handles.size());
        });
    r.add<Mover>("Mover")
        .field("characterTemplate", &Mover::characterTemplate)
        .field("speed", &Mover::speed).min(0)
        .field("count", &Mover::count).range(0, 10)
        .field("reverse", &Mover::reverse)
        .field("label", &Mover::label).nonEmpty()
        .field("offset", &Mover::offset)
        .field("turn", &Mover::turn)
        .field("tint", &Mover::tint)
        .field("shade", &Mover::shade)
        .field("weights", &Mover::weights).min(0)
        .field("path", &Mover::path)
        .field("target", &Mover::target)
        .field("partner", &Mover::partner)
        .field("anchor", &Mover::anchor)
        .field("spawn", &Mover::spawn)
        .field("rows", &Mover::rows)
        .field("lanes", &Mover::lanes);
    r.add<Needy>("Needy")
        .field("target", &Needy::target).required()
        .field("counts", &Needy::counts).minSize(2).min(0);
}

// "Bar": a Mover (speed 5, label "bar") one unit up, with children Pivot/Tip. "Plain": an empty
// root. "Broken": throws "no mesh" while building.
inline void registerTemplates(engine::TemplateRegistry& t) {
    testsupport::addSceneTestTemplates(t, [](engine::SceneObject& root) {
        auto& m = root.addComponent<Mover>();
        // Both values differ from Mover's defaults, so tests can tell what the template set.
        m.speed = 5;
        m.label = "bar";
        root.transform().setLocalPosition({0, 1, 0});
    }, "no mesh");
}

struct Registries : testsupport::SceneRegistries {
    Registries() : SceneRegistries(registerTypes, registerTemplates) {}
};

// Loads scene text as the scene "Test" of a fresh engine.
class TextSceneSource : public engine::SceneSource {
public:
    // Keeps only a reference, so the registries must outlive this source.
    TextSceneSource(const Registries& r) : registries_(r) {}
    std::string text;
    engine::SceneBuilder prepare(const std::string& name) override {
        // An empty builder means that this source has no such scene.
        if (name != "Test") return {};
        auto file = engine::SceneFile::parse(text, "t.json", registries_.components, registries_.templates);
        // Captures file by value because the builder runs after prepare has returned.
        return [file](engine::World& w, engine::Scene& s) { file->build(w, s); };
    }

private:
    const Registries& registries_;
};

} // namespace content_test
