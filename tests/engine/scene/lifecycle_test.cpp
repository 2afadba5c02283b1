/*
 * Steps an Engine by hand and checks when components and objects hear of their life: waking,
 * updating, pausing, scene loads and teardown. Most tests hang a Probe on an object, act on the
 * world, and compare the shared journal with the exact list of hooks expected. Clearing the
 * journal after the set-up leaves only the entries the action caused. Time moves only through
 * frame(), a sixtieth of a second a call, so delays can be counted in frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal.
struct Probe : Component {
    // Not owned: the vector must outlive the component, since onDestroy still writes to it.
    std::vector<std::string>* journal;
    std::string tag;
    Probe(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    void awake() override { journal->push_back(tag + ".awake"); }
    void onEnable() override { journal->push_back(tag + ".enable"); }
    void start() override { journal->push_back(tag + ".start"); }
    void update() override { journal->push_back(tag + ".update"); }
    void onDisable() override { journal->push_back(tag + ".disable"); }
    void onDestroy() override { journal->push_back(tag + ".destroy"); }
    void onApplicationPause(bool p) override { journal->push_back(tag + (p ? ".pause" : ".resume")); }
};

struct SceneGraph : ::testing::Test {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    // Bound from engine, so it has to be declared after it.
    World& world = engine.world();
    void frame() { engine.step(1.0f / 60.0f); }
};

} // namespace

TEST_F(SceneGraph, HooksRunInFrameOrder) {
    SceneObject& o = world.createObject("A");
    // awake and enable run inside addComponent when the object is active; start waits for the
    // first frame and comes just before the first update.
    o.addComponent<Probe>(&journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.enable"}));
    frame();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "a.update"}));
}

TEST_F(SceneGraph, DeactivatingParentDisablesChildrenAndStopsUpdates) {
    SceneObject& parent = world.createObject("P");
    SceneObject& child = world.createObject("C", &parent.transform());
    child.addComponent<Probe>(&journal, "c");
    frame();
    journal.clear();
    // The child hears disable although only its parent was switched. Its own flag stays true,
    // which is why it comes back with the parent.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));
    journal.clear();
    parent.setActive(true);
    frame();
    // Neither awake nor start is repeated, as both ran before the parent was switched off.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.enable", "c.update"}));
}

TEST_F(SceneGraph, ObjectCreatedInactiveAwakesOnFirstActivation) {
    SceneObject& o = world.createObject("A");
    // Switched off before the component is added; otherwise awake would run at once inside
    // addComponent.
    o.setActive(false);
    o.addComponent<Probe>(&journal, "a");
    frame();
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.enable"}));
}

TEST_F(SceneGraph, TemplateFieldsAreSetBeforeAwake) {
    struct Field : Component {
        int value = 0;
        int seenInAwake = -1;
        void awake() override { seenInAwake = value; }
    };
    // Inside a template's build function awake is held back until the function has returned. If it
    // ran within addComponent, seenInAwake would be 0 here, not 7.
    Template t{"Thing", [](SceneObject& root) {
                   root.addComponent<Field>().value = 7;
                   SceneObject& child = root.world().createObject("Child", &root.transform());
                   child.addComponent<Field>().value = 9;
               }};
    SceneObject& o = world.instantiate(t);
    EXPECT_EQ(o.getComponent<Field>()->seenInAwake, 7);
    EXPECT_EQ(o.transform().find("Child")->sceneObject().getComponent<Field>()->seenInAwake, 9);
    // The search begins at the object itself, so it gives the root's 7 and not the child's 9.
    EXPECT_EQ(o.getComponentInChildren<Field>()->value, 7);
}

// A template's checks may build another template and throw it away (asking what its root
// carries) while the first is still being built: the outer one still settles, and nothing of the
// thrown-away one is touched again.
TEST_F(SceneGraph, AnObjectBuiltAndDestroyedDuringAnotherConstructionIsForgotten) {
    Template inner{"Inner", [this](SceneObject& root) {
                       root.world().createObject("InnerChild", &root.transform()).addComponent<Probe>(&journal, "i");
                   }};
    Template outer{"Outer", [this, &inner](SceneObject& root) {
                       World& w = root.world();
                       // This nested instantiate and destroy both finish while the outer object is
                       // still being built, so whatever the outer build settles afterwards must no
                       // longer include the inner objects.
                       w.destroyImmediate(w.instantiate(inner));
                       root.addComponent<Probe>(&journal, "o");
                   }};
    SceneObject& o = world.instantiate(outer);
    EXPECT_TRUE(o.activeInHierarchy());
    EXPECT_EQ(world.findObject("Inner"), nullptr);
    EXPECT_EQ(world.findObject("InnerChild"), nullptr);
}

TEST_F(SceneGraph, DestroyHappensAtEndOfFrameOrAfterDelay) {
    SceneObject& a = world.createObject("A");
    a.addComponent<Probe>(&journal, "a");
    SceneObject& b = world.createObject("B");
    b.addComponent<Probe>(&journal, "b");
    frame();
    journal.clear();
    world.destroy(a);
    // Half a second is 30 frames of 1/60: the single frame() below and the 29 in the loop.
    world.destroy(b, 0.5f);
    EXPECT_NE(world.findObject("A"), nullptr);  // still there until the frame ends
    frame();
    EXPECT_EQ(world.findObject("A"), nullptr);
    EXPECT_NE(world.findObject("B"), nullptr);
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_EQ(world.findObject("B"), nullptr);
    // The count guards against a destroy reported twice, which the lookups alone would not show.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.destroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.destroy"), 1);
}

TEST_F(SceneGraph, PauseReachesActiveComponents) {
    world.createObject("A").addComponent<Probe>(&journal, "a");
    journal.clear();
    engine.setPaused(true);
    // The repeated call changes nothing, so the journal holds one pause and not two.
    engine.setPaused(true);
    engine.setPaused(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.pause", "a.resume"}));
}

namespace {
// A facility of the engine that notes what it hears of pauses.
struct PauseListener : EngineSystem {
    explicit PauseListener(Engine&) {}
    std::vector<bool> heard;
    void paused(bool p) override { heard.push_back(p); }
};
} // namespace

// The window is away until every cause is undone, and each change is heard once.
TEST_F(SceneGraph, WindowEventsPauseUntilEveryCauseIsUndone) {
    world.createObject("A").addComponent<Probe>(&journal, "a");
    auto& listener = engine.system<PauseListener>();
    journal.clear();
    engine.windowEvent(WindowEvent::FocusLost);
    engine.windowEvent(WindowEvent::Minimized);
    EXPECT_TRUE(engine.application().paused());
    engine.windowEvent(WindowEvent::FocusGained);
    EXPECT_TRUE(engine.application().paused());  // still minimised
    // Hidden arrives before Restored takes the minimised cause away, so at least one cause holds
    // throughout. The other way round there would be a resume and a second pause in the journal.
    engine.windowEvent(WindowEvent::Hidden);
    engine.windowEvent(WindowEvent::Restored);
    EXPECT_TRUE(engine.application().paused());
    engine.windowEvent(WindowEvent::Shown);
    EXPECT_FALSE(engine.application().paused());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.pause", "a.resume"}));
    EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
}

// The wait is copied into the coroutine, but counter stays a reference, so the caller's int must
// live until the routine is done.
Routine waitThenCount(int& counter, float wait) {
    co_await WaitSeconds{wait};
    ++counter;
}

// The player's pause: frames run on, but no game time passes, so a wait does not come due;
// the facilities hold as in the background, and the components hear of no background.
TEST_F(SceneGraph, StoppedGameTimeHoldsWaitsWhileFramesRun) {
    SceneObject& a = world.createObject("A");
    a.addComponent<Probe>(&journal, "a");
    auto& listener = engine.system<PauseListener>();
    int counter = 0;
    a.getComponent<Probe>()->startTask(waitThenCount(counter, 0.5f));
    frame();
    journal.clear();
    const double before = engine.time().time();
    engine.setGameTimeStopped(true);
    // Sixty frames are a full second, twice the wait, so the count would have risen if game time
    // had moved.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(engine.time().time(), before);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.update"), 60);  // presses are still heard
    // In the background meanwhile: the facilities heard one pause, not two.
    engine.setPaused(true);
    // Game time is still stopped here, so the listener must not hear a resume yet; its false comes
    // from the next line.
    engine.setPaused(false);
    engine.setGameTimeStopped(false);
    EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
    // At most 30 frames, the whole length of the wait, and it ends as soon as the routine has
    // counted.
    for (int i = 0; i < 30 && counter == 0; ++i) frame();
    EXPECT_EQ(counter, 1);
    // The slack is two frames, because one frame had already run before the time was noted.
    EXPECT_NEAR(engine.time().time() - before, 0.5, 1.0 / 30);
}

TEST_F(SceneGraph, LookupsFindComponentsInChildrenAndParents) {
    struct Marker : Component {};
    SceneObject& root = world.createObject("Root");
    SceneObject& mid = world.createObject("Mid", &root.transform());
    SceneObject& leaf = world.createObject("Leaf", &mid.transform());
    Marker& m = mid.addComponent<Marker>();
    EXPECT_EQ(root.getComponentInChildren<Marker>(), &m);
    EXPECT_EQ(leaf.getComponentInParent<Marker>(), &m);
    // getComponent looks at this object alone, while the searches above go down or up the tree.
    EXPECT_EQ(root.getComponent<Marker>(), nullptr);
    // Once mid is inactive, the searches pass over its components unless the argument is true.
    mid.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Marker>(true), &m);
    EXPECT_EQ(world.findComponent<Marker>(), nullptr);
    EXPECT_EQ(world.findComponent<Marker>(true), &m);
    // The path starts below the object asked, so Root's own name is not part of it.
    EXPECT_EQ(root.transform().find("Mid/Leaf"), &leaf.transform());
}

TEST_F(SceneGraph, SceneLoadReplacesScenesAtEndOfFrameAndKeepsMarkedObjects) {
    world.registerScene("One", [](World& w, Scene&) { w.createObject("FromOne"); });
    world.registerScene("Two", [](World& w, Scene&) { w.createObject("FromTwo"); });
    world.loadSceneNow("One");
    SceneObject& kept = world.createObject("Kept");
    // Kept is made while One is active; the mark is what carries it through the load of Two.
    world.keepAcrossLoads(kept);
    kept.addComponent<Probe>(&journal, "k");
    // A true result means only that the load is accepted. The old scene stays until the end of the
    // frame, so FromOne is still found on the next line.
    ASSERT_TRUE(world.loadScene("Two"));
    EXPECT_NE(world.findObject("FromOne"), nullptr);
    frame();
    EXPECT_EQ(world.findObject("FromOne"), nullptr);
    EXPECT_NE(world.findObject("FromTwo"), nullptr);
    EXPECT_NE(world.findObject("Kept"), nullptr);
    EXPECT_EQ(world.activeScene().name(), "Two");
    EXPECT_FALSE(world.loadScene("Nowhere"));
}

TEST_F(SceneGraph, BrokenSceneLeavesCurrentScenesAlone) {
    struct BadSource : SceneSource {
        SceneBuilder prepare(const std::string& name) override {
            if (name == "Bad") throw SceneError("Bad.json: object 'X': field 'radius' is negative");
            // An empty builder leaves the name to others, so Good and HalfBuilt still reach their
            // registered functions.
            return {};
        }
    } source;
    world.addSceneSource(source);
    world.registerScene("Good", [](World& w, Scene&) { w.createObject("G"); });
    // Fails half-way, after it made an object that must never wake.
    world.registerScene("HalfBuilt", [this](World& w, Scene&) {
        w.createObject("Partial").addComponent<Probe>(&journal, "partial");
        throw SceneError("HalfBuilt.json: object 'Y': unknown template 'Nope'");
    });
    world.loadSceneNow("Good");
    // loadSceneNow hands the error to its caller, whether it came from preparing the scene or from
    // building it.
    EXPECT_THROW(world.loadSceneNow("Bad"), SceneError);
    EXPECT_THROW(world.loadSceneNow("HalfBuilt"), SceneError);
    EXPECT_NE(world.findObject("G"), nullptr);
    EXPECT_EQ(world.activeScene().name(), "Good");
    EXPECT_FALSE(world.loadScene("Bad"));  // refused at once, with a log line
    // Accepted, because HalfBuilt fails only when its function runs, at the end of the frame. Bad
    // fails already in prepare, so it can be refused straight away.
    EXPECT_TRUE(world.loadScene("HalfBuilt"));
    frame();  // the failure is logged, the scene stays
    EXPECT_NE(world.findObject("G"), nullptr);
    EXPECT_EQ(world.findObject("Partial"), nullptr);
    // Partial's probe heard nothing in either attempt, not even a destroy, since it was never
    // awake.
    EXPECT_TRUE(journal.empty());
}

TEST_F(SceneGraph, LayersOutsideRangeAreRejected) {
    SceneObject& o = world.createObject("A");
    // 31 is the highest layer accepted; the two values below lie just outside the range at either
    // end.
    EXPECT_NO_THROW(o.setLayer(31));
    EXPECT_THROW(o.setLayer(32), std::out_of_range);
    EXPECT_THROW(o.setLayer(-1), std::out_of_range);
}

TEST(EngineShutdown, CallbacksMayReachTheWorldWhileTheEngineGoesAway) {
    struct Reacher : Component {
        bool* reached;
        explicit Reacher(bool* r) : reached(r) {}
        // No object is called x, so a working lookup gives null and sets the flag to true.
        void onDestroy() override { *reached = engine().world().findObject("x") == nullptr; }
    };
    // Declared outside the block, because the callback writes to it while the engine is being
    // destroyed at the closing brace. It starts false, so true also proves that onDestroy ran.
    bool reached = false;
    {
        Engine e;
        e.world().createObject("A").addComponent<Reacher>(&reached);
    }
    EXPECT_TRUE(reached);
}
