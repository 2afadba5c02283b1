/*
 * Loads valid scenes into a running engine and checks the objects that come out, then checks that
 * a failed load leaves the earlier scene in place. The fixture's load puts a text into the scene
 * source and loads the scene "Test" at once, and object finds the results by path. Most tests
 * share the scene kLevel and look at one aspect each: transforms, field values, references,
 * template overrides or reloading. The last part covers errors that appear only once objects are
 * being built.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "content_fixture.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace {

using content_test::Curve;
using content_test::Mover;
using content_test::Needy;
using content_test::Registries;
using content_test::Shade;
using content_test::TextSceneSource;

// Compares each component to within 0.0001, since rotations pass through quaternions and do not
// come back exact.
bool near(const engine::Vec3& a, const engine::Vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() : source(registries) { engine.world().addSceneSource(source); }

    engine::World& world() { return engine.world(); }
    // Finds an object in the active scene by path: "Gate/Pivot/Tip" looks up the root Gate and
    // then Pivot/Tip below it. A missing object throws with its path, so tests can use the result
    // without a null check.
    engine::SceneObject& object(std::string_view path) {
        auto slash = path.find('/');
        // Without a slash, substr(0, npos) is the whole path, which is then the root's name.
        engine::SceneObject* root = world().activeScene().find(path.substr(0, slash));
        if (!root) throw std::runtime_error("no root " + std::string(path));
        if (slash == std::string_view::npos) return *root;
        engine::Transform* t = root->transform().find(path.substr(slash + 1));
        if (!t) throw std::runtime_error("no object " + std::string(path));
        return t->sceneObject();
    }
    // The text must be set first, because the source parses it during loadSceneNow.
    void load(std::string text) {
        source.text = std::move(text);
        world().loadSceneNow("Test");
    }

    Registries registries;
    engine::Engine engine;
    TextSceneSource source;
};

// Four roots chosen to cross-refer. Path points forward to Gate, Late points back to it, and Gate
// points to Path from its overrides. The third root is a second Bar without a name or overrides,
// which shows what the template gives by itself.
const char* kLevel = R"({
  "format": 1,
  "objects": [
    {"name": "Path", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "layer": 4,
     "components": [{"type": "Mover", "speed": 2.5, "count": 3, "reverse": true, "label": "road",
                     "offset": [0, 0.5, 0], "turn": [90, 0, 0], "tint": "#ff8000", "shade": "Blue",
                     "weights": [0, 1.5], "characterTemplate": "Plain", "spawn": "Bar",
                     "path": {"closed": false, "anchors": [[0, 0, 0], [0, 0, 30], [6, 0, 60]]},
                     "target": "/Gate/Pivot/Tip", "partner": "/Gate", "anchor": "Lane/../Lane",
                     "rows": ["Lane", ".", "../Gate/Pivot", null],
                     "lanes": [{"anchors": [[0, 0, 0], [1, 0, 0]], "handles": [[0, 1, 0], [1, 1, 0]]}]}],
     "children": [{"name": "Lane", "active": false}]},
    {"template": "Bar", "name": "Gate", "position": [0, 0, 30],
     "fields": {"Mover": {"reverse": true, "target": "Pivot", "partner": "/Path"}},
     "children": [{"name": "Extra", "components": [{"type": "Needy", "target": "../Pivot/Tip", "counts": [0, 7]}]}]},
    {"template": "Bar"},
    {"name": "Late", "components": [{"type": "Mover", "partner": "/Gate"}]}
  ]
})";

TEST_F(SceneFileTest, BuildsObjectsWithTransformsLayersAndActivation) {
    load(kLevel);
    ASSERT_EQ(world().activeScene().roots().size(), 4u);
    auto& path = object("Path");
    EXPECT_TRUE(near(path.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(near(path.transform().localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(near(path.transform().localScale(), {2, 2, 2}));
    EXPECT_EQ(path.layer(), 4);
    auto& lane = object("Path/Lane");
    // Lane is switched off by itself; this must not spread up to its parent.
    EXPECT_FALSE(lane.activeSelf());
    EXPECT_TRUE(path.activeInHierarchy());
    // Template instance: named after the template unless the file names it.
    EXPECT_EQ(world().activeScene().roots()[2]->name(), "Bar");
    EXPECT_TRUE(near(object("Gate").transform().localPosition(), {0, 0, 30}));
    // No position given: the template's own stays.
    EXPECT_TRUE(near(world().activeScene().roots()[2]->transform().localPosition(), {0, 1, 0}));
    // Children of a template instance go under its root, after the template's own.
    EXPECT_EQ(object("Gate/Extra").parent(), &object("Gate"));
}

TEST_F(SceneFileTest, FillsEveryKindOfFieldBeforeAwake) {
    load(kLevel);
    auto* m = object("Path").getComponent<Mover>();
    ASSERT_NE(m, nullptr);
    // The value from the file, not the default 1 or the initial -1, so the fields were filled
    // before awake ran.
    EXPECT_FLOAT_EQ(m->speedSeenByAwake, 2.5f);
    EXPECT_EQ(m->count, 3);
    EXPECT_TRUE(m->reverse);
    EXPECT_EQ(m->label, "road");
    EXPECT_TRUE(near(m->offset, {0, 0.5f, 0}));
    EXPECT_TRUE(near(engine::eulerFromQuat(m->turn), {90, 0, 0}));
    // ff is 255, 80 is 128 and 00 is 0; alpha is not written and becomes 255.
    EXPECT_EQ(m->tint, (engine::Color32{255, 128, 0, 255}));
    EXPECT_EQ(m->shade, Shade::Blue);
    EXPECT_EQ(m->weights, (std::vector<float>{0, 1.5f}));
    // This field holds a template by value, so its name and build function are checked, not its
    // address.
    EXPECT_EQ(m->characterTemplate.name, "Plain");
    EXPECT_TRUE(static_cast<bool>(m->characterTemplate.build));
    // This one is a pointer and must lead to the registry's own entry.
    EXPECT_EQ(m->spawn, registries.templates.find("Bar"));
    // Handles not given: made by the struct's after-read hook.
    EXPECT_FALSE(m->path.closed);
    ASSERT_EQ(m->path.anchors.size(), 3u);
    EXPECT_EQ(m->path.handles.size(), 4u);
    // The first segment runs from z 0 to z 30, so its first handle lies a third of the way along,
    // at z 10. Three anchors make two segments and so four handles.
    EXPECT_TRUE(near(m->path.handles[0], {0, 0, 10}));
    ASSERT_EQ(m->lanes.size(), 1u);
    // Written handles are kept. Made by the hook, this one would lie at x 2/3 and y 0.
    EXPECT_TRUE(near(m->lanes[0].handles[1], {1, 1, 0}));
}

TEST_F(SceneFileTest, ResolvesReferencesAfterEveryObjectExists) {
    load(kLevel);
    auto* m = object("Path").getComponent<Mover>();
    auto& gate = object("Gate");
    // Into the objects a template made, and forward in the file.
    EXPECT_EQ(m->target, &object("Gate/Pivot/Tip").transform());
    // The path names an object, but the field receives that object's Mover.
    EXPECT_EQ(m->partner, gate.getComponent<Mover>());
    // Written as "Lane/../Lane": down, back up to Path and down again.
    EXPECT_EQ(m->anchor, &object("Path/Lane"));
    ASSERT_EQ(m->rows.size(), 4u);
    EXPECT_EQ(m->rows[0], &object("Path/Lane").transform());
    EXPECT_EQ(m->rows[1], &object("Path").transform());
    // Written as "../Gate/Pivot". Path is a root, so the step up reaches the scene's list of
    // roots, where Gate is found.
    EXPECT_EQ(m->rows[2], &object("Gate/Pivot").transform());
    // A null in a list keeps its place, so later elements do not shift.
    EXPECT_EQ(m->rows[3], nullptr);
    // Backward in the file.
    EXPECT_EQ(object("Late").getComponent<Mover>()->partner, gate.getComponent<Mover>());
    auto* needy = object("Gate/Extra").getComponent<Needy>();
    // The path starts at Extra, the object that holds the component: up to Gate, then down into
    // what the template made.
    EXPECT_EQ(needy->target, &object("Gate/Pivot/Tip").transform());
    EXPECT_EQ(needy->counts, (std::vector<int>{0, 7}));
}

TEST_F(SceneFileTest, OverridesReplaceOnlyTheFieldsWritten) {
    load(kLevel);
    auto* gate = object("Gate").getComponent<Mover>();
    EXPECT_TRUE(gate->reverse);
    EXPECT_EQ(gate->target, &object("Gate/Pivot").transform());
    EXPECT_EQ(gate->partner, object("Path").getComponent<Mover>());
    // Set by the template, not overridden.
    EXPECT_FLOAT_EQ(gate->speed, 5);
    // The template's speed was also in place when awake ran.
    EXPECT_FLOAT_EQ(gate->speedSeenByAwake, 5);
    EXPECT_EQ(gate->label, "bar");
    // The other instance of Bar. The override on Gate must not have reached the template or its
    // other instances.
    auto* plain = world().activeScene().roots()[2]->getComponent<Mover>();
    EXPECT_FALSE(plain->reverse);
}

TEST_F(SceneFileTest, EachLoadBuildsAFreshScene) {
    load(kLevel);
    // A value that neither the file nor the template contains, so it would show if the second load
    // reused the old objects.
    object("Gate").getComponent<Mover>()->speed = 99;
    world().loadSceneNow("Test");
    EXPECT_FLOAT_EQ(object("Gate").getComponent<Mover>()->speed, 5);
    // Still four and not eight: the new scene replaces the old one.
    EXPECT_EQ(world().activeScene().roots().size(), 4u);
}

TEST_F(SceneFileTest, AnInvalidFileLeavesTheLoadedSceneAlone) {
    load(kLevel);
    source.text = R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Mover", "speed": -1}]}]})";
    // The negative speed is found while parsing, in prepare, before a builder exists.
    EXPECT_THROW(world().loadSceneNow("Test"), engine::SceneError);
    EXPECT_EQ(world().activeScene().roots().size(), 4u);
    EXPECT_TRUE(object("Gate").activeInHierarchy());
    // Asking for it asynchronously is refused at once with the error, and changes nothing either.
    engine::Log::setQuiet(true);
    // Ensures that the last line read below comes from this load. Lines are still recorded while
    // the log is quiet.
    engine::Log::clearRecent();
    EXPECT_FALSE(world().loadScene("Test"));
    // Gives a wrongly queued load the chance to take effect before the scene is checked again.
    engine.step(1.0f / 60);
    engine::Log::setQuiet(false);
    EXPECT_EQ(world().activeScene().roots().size(), 4u);
    auto lines = engine::Log::recent();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("t.json: object 'A', field 'Mover.speed': -1 is below the minimum 0"), std::string::npos);
}

// The text here is only the objects that follow First; the test adds the rest of the file.
struct LateError {
    const char* what;
    std::string objects;
    std::string error;
};

void PrintTo(const LateError& c, std::ostream* os) { *os << c.what; }

// What only the built objects show: the scene is refused, none of its objects runs, and the
// scene loaded before stays.
class LateErrorTest : public SceneFileTest, public ::testing::WithParamInterface<LateError> {};

TEST_P(LateErrorTest, RefusesTheSceneAndKeepsItsObjectsAsleep) {
    const LateError& c = GetParam();
    // This scene has an object but no components, so any component counted at the end would be
    // left over from the refused scene.
    world().registerScene("Before", [](engine::World& w, engine::Scene&) { w.createObject("Before"); });
    world().loadSceneNow("Before");
    // The counter is static and still holds the counts of earlier tests.
    Mover::awakeCount = 0;
    // First is valid and comes before the bad object, so it has been written ahead of the error
    // and would be counted if awake ran during building.
    source.text = R"({"format": 1, "objects": [{"name": "First", "components": [{"type": "Mover"}]}, )" + c.objects + "]}";
    try {
        world().loadSceneNow("Test");
        FAIL() << "loaded: " << c.what;
    } catch (const engine::SceneError& e) {
        EXPECT_EQ(std::string(e.what()), c.error);
    }
    EXPECT_EQ(world().activeScene().name(), "Before");
    EXPECT_NE(world().findObject("Before"), nullptr);
    EXPECT_EQ(world().findObject("First"), nullptr);
    EXPECT_EQ(Mover::awakeCount, 0) << "awake ran";
    // A step lets work put off to the next frame happen, so a leftover component would show in the
    // count below.
    engine.step(1.0f / 60);
    EXPECT_EQ(world().componentCount(), 0u);
}

// Each case parses, because the answer depends on what a template makes. Gate/Pivot exists only
// once Bar has run, so a missing child or component below it cannot be known earlier. In the same
// way, Mover is a known type, but only a built Plain shows that it has none. The last case checks
// that the message of the template's own exception is carried into the scene error.
INSTANTIATE_TEST_SUITE_P(Table, LateErrorTest, ::testing::Values(
    LateError{"path into a template that is not there",
              R"({"name": "A", "components": [{"type": "Mover", "target": "/Gate/Pivot/Nope"}]}, {"template": "Bar", "name": "Gate"})",
              "t.json: object 'A', field 'Mover.target': reference '/Gate/Pivot/Nope': 'Gate/Pivot' has no child 'Nope'"},
    LateError{"reference to an object without the component",
              R"({"name": "A", "components": [{"type": "Mover", "partner": "/Gate/Pivot"}]}, {"template": "Bar", "name": "Gate"})",
              "t.json: object 'A', field 'Mover.partner': object 'Gate/Pivot' has no Mover"},
    LateError{"override of a component the template lacks",
              R"({"template": "Plain", "fields": {"Mover": {"speed": 1}}})",
              "t.json: object 'Plain', field 'fields.Mover': template 'Plain' has no Mover"},
    LateError{"template that fails to build",
              R"({"template": "Broken", "name": "B"})",
              "t.json: object 'B', field 'template': template 'Broken' failed to build: no mesh"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
