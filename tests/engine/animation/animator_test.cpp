/*
 * Drives animators through whole engine frames and checks which state they are in and what pose
 * they leave behind. Each test builds or reuses an AnimatorController, attaches it to an object
 * with a "Body" child, changes parameters and then steps the engine, since parameter changes take
 * effect in a frame. The clips write a marker into the child's x and the normalized time into its
 * y, so one position shows both the state that was sampled and how far it had run. Log-related
 * tests clear the recent lines first and then count matches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/log/log.h"

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

// A clip that puts its name's number on the "Body" child's x and records what it was given.
struct Samples {
    // One entry for each sampling of the clip, in order; the play test relies on one sample a
    // frame.
    std::vector<std::pair<float, float>> calls;  // time, normalized time
};

// The returned clip captures the log as a raw pointer, so the log must outlive the last frame that
// samples the clip. An object without a "Body" child is left alone, but the call is still logged.
AnimationClip clip(const char* name, float length, bool loop, float marker, Samples* log = nullptr) {
    return {name, length, loop, [marker, log](float t, float n, SceneObject& root) {
                if (Transform* body = root.transform().find("Body")) body->setLocalPosition({marker, n, 0});
                if (log) log->calls.emplace_back(t, n);
            }};
}

// Counts lines containing the text anywhere. Log::recent also holds lines from earlier work in the
// process, so callers clear it before the part they want to measure.
int countLogLines(const std::string& needle) {
    auto lines = Log::recent();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

struct Animators : ::testing::Test {
    // Comes before world so that the reference below is bound to a constructed engine.
    Engine engine;
    World& world = engine.world();
    Samples idleSamples;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Ball");

    // Idle is added first and no default is named, which makes it the starting state. Jump can be
    // entered from whatever state is current and leaves by exit time alone, 0.5 s after it began.
    Animators() {
        controller->addBool("playerDead").addTrigger("start");
        AnimatorLayer& base = controller->addLayer("Base");
        base.addState("Idle", clip("idle", 1.0f, true, 1.0f, &idleSamples))
            .addState("Dead", clip("dead", 0.5f, false, 2.0f))
            .addState("Jump", clip("jump", 0.5f, false, 3.0f));
        base.addTransition("Idle", "Dead").when("playerDead", true);
        base.addTransition("Dead", "Idle").when("playerDead", false);
        base.addAnyStateTransition("Jump").whenTrigger("start");
        base.addTransition("Jump", "Idle").withExitTime(1.0f);
    }
    void frame() { engine.step(kDt); }
    // Gives the object the "Body" child that the clips write to and that body() and bodyTime()
    // dereference without a check. Animators made here share the fixture's controller.
    Animator& make(const char* name = "ball") {
        SceneObject& o = world.createObject(name);
        world.createObject("Body", &o.transform());
        return o.addComponent<Animator>(controller);
    }
    static float body(Animator& a) { return a.transform().find("Body")->localPosition().x; }
    // Reads y, where clip() stores the normalized time handed to the sampler.
    static float bodyTime(Animator& a) { return a.transform().find("Body")->localPosition().y; }
};

} // namespace

TEST_F(Animators, StartsInTheDefaultStateAndLoops) {
    Animator& a = make();
    EXPECT_EQ(a.currentStateName(), "Idle");
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_EQ(body(a), 1.0f);
    // Posed at 0 in the first frame, then 0.1 s a frame: 1.4 s in, 0.4 into the second loop.
    EXPECT_NEAR(a.currentNormalizedTime(), 1.4f, 1e-4f);
    // The sampler is given the time within the loop, 0.4, while currentNormalizedTime keeps
    // counting loops and reads 1.4. Seconds and normalized time agree here because the clip lasts
    // exactly 1 s.
    EXPECT_NEAR(idleSamples.calls.back().first, 0.4f, 1e-4f);
    EXPECT_NEAR(idleSamples.calls.back().second, 0.4f, 1e-4f);
}

TEST_F(Animators, BoolParameterDrivesTransitionsBothWays) {
    Animator& a = make();
    frame();
    a.setBool("playerDead", true);
    EXPECT_TRUE(a.getBool("playerDead"));
    frame();
    EXPECT_EQ(a.currentStateName(), "Dead");
    EXPECT_EQ(body(a), 2.0f);
    // Ten frames are 1 s, twice the length of "dead", so a time that was not held at the end would
    // show as something other than 1 in y.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(a.currentStateName(), "Dead");    // a clip that does not loop holds its end
    EXPECT_FLOAT_EQ(bodyTime(a), 1.0f);
    a.setBool(animatorHash("playerDead"), false);  // the identifier form the game's constants use
    frame();
    EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST_F(Animators, TriggerIsConsumedByOneTransition) {
    Animator& a = make();
    frame();
    a.setTrigger("start");
    frame();
    EXPECT_EQ(a.currentStateName(), "Jump");
    // The trigger is gone: once Jump ends (exit time 1 of 0.5 s) the ball goes back to Idle
    // and stays there instead of jumping again.
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_EQ(a.currentStateName(), "Idle");
    // Idle can be left for Jump through the any-state transition, so a trigger that had survived
    // would show within these frames.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(a.currentStateName(), "Idle");

    // A trigger waits until a transition can take it, and can be withdrawn before.
    a.setTrigger("start");
    // Without this call the next frame would take the any-state transition to Jump.
    a.resetTrigger("start");
    frame();
    EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST_F(Animators, PendingTriggerFiresWhenItsTransitionBecomesPossible) {
    auto c = std::make_shared<AnimatorController>("Goal");
    c->addTrigger("start");
    AnimatorLayer& l = c->addLayer("Base");
    l.addState("Wait", clip("wait", 1.0f, true, 1.0f)).addState("Intro", clip("intro", 0.3f, false, 2.0f))
        .addState("Celebrate", clip("celebrate", 1.0f, true, 3.0f));
    // Wait was added first and would otherwise be the starting state, where the trigger could be
    // used at once and nothing would be left pending.
    l.setDefaultState("Intro");
    l.addTransition("Intro", "Wait").withExitTime(1.0f);
    l.addTransition("Wait", "Celebrate").whenTrigger("start");
    SceneObject& o = world.createObject("goal");
    world.createObject("Body", &o.transform());
    Animator& a = o.addComponent<Animator>(c);
    a.setTrigger("start");  // set during Intro, where no transition uses it
    frame();
    EXPECT_EQ(a.currentStateName(), "Intro");
    // Intro lasts 0.3 s and its first frame shows time 0, so the third frame from here reaches its
    // end and exit time 1.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(a.currentStateName(), "Wait");
    // The frame that left Intro stopped in Wait; the trigger, still pending, is taken by the next
    // frame.
    frame();
    EXPECT_EQ(a.currentStateName(), "Celebrate");
}

// Without exit times a layer is tried again only when something changed: each kind of change
// must still be seen, however long the layer has been idle.
TEST_F(Animators, ALayerWithoutExitTimesSeesEveryChange) {
    auto c = std::make_shared<AnimatorController>("Figure");
    c->addTrigger("run").addBool("tired");
    AnimatorLayer& l = c->addLayer("Base");
    l.addState("Idle", clip("idle", 1.0f, true, 1.0f)).addState("Run", clip("run", 1.0f, true, 2.0f))
        .addState("Rest", clip("rest", 1.0f, true, 3.0f));
    // The 0.25 s fade spans several frames of 0.1 s, which leaves room to change a parameter while
    // it is running.
    l.addAnyStateTransition("Run").whenTrigger("run").withDuration(0.25f);
    l.addTransition("Run", "Rest").when("tired", true);
    l.addTransition("Rest", "Idle").when("tired", false);
    SceneObject& o = world.createObject("figure");
    world.createObject("Body", &o.transform());
    Animator& a = o.addComponent<Animator>(c);
    for (int i = 0; i < 5; ++i) frame();
    a.setTrigger("run");  // after many idle frames
    frame();
    EXPECT_EQ(a.nextStateName(), "Run");
    // Already tired during the cross-fade: Run leaves for Rest the frame the fade ends.
    a.setBool("tired", true);
    // 0.3 s passes the end of the 0.25 s fade, and the move on to Rest has no duration, so Rest is
    // current at once.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(a.currentStateName(), "Rest");
    for (int i = 0; i < 5; ++i) frame();
    a.setBool("tired", false);
    frame();
    EXPECT_EQ(a.currentStateName(), "Idle");
    // A jump by play lands in Run with the trigger gone and tired set anew: on to Rest.
    a.setBool("tired", true);
    // Idle has no transition on tired, so this frame uses up the change without moving. After it,
    // the jump by play is the one new reason to try the layer again.
    frame();
    EXPECT_EQ(a.currentStateName(), "Idle");
    a.play("Run");
    frame();
    EXPECT_EQ(a.currentStateName(), "Rest");
}

TEST_F(Animators, PlayJumpsToAStateFromANormalizedTime) {
    Animator& a = make();
    frame();
    // Drops the sample from the first frame, so index 0 below is the first one after play.
    idleSamples.calls.clear();
    a.play("Idle", 0, 0.25f);
    frame();
    ASSERT_EQ(idleSamples.calls.size(), 1u);
    EXPECT_NEAR(idleSamples.calls[0].second, 0.25f, 1e-5f);  // shown exactly where asked
    frame();
    EXPECT_NEAR(idleSamples.calls[1].second, 0.35f, 1e-5f);  // then advancing
    // Half of the 0.5 s clip, which is below the exit time of 1, so Jump is still current after
    // the frame.
    a.play(animatorHash("Jump"), 0, 0.5f);
    frame();
    EXPECT_EQ(a.currentStateName(), "Jump");
    EXPECT_NEAR(bodyTime(a), 0.5f, 1e-5f);
    EXPECT_NEAR(a.currentNormalizedTime(), 0.5f, 1e-5f);
}

TEST_F(Animators, SpeedScalesTime) {
    Animator& a = make();
    a.speed = 2.0f;
    frame();
    frame();
    // The first frame shows time 0 and the second adds 0.1 s times speed 2, giving 0.2 of the 1 s
    // clip.
    EXPECT_NEAR(a.currentNormalizedTime(), 0.2f, 1e-5f);
}

TEST_F(Animators, UnknownNamesAreLoggedOnceAndIgnored) {
    Animator& a = make();
    frame();
    Log::clearRecent();
    a.setBool("playerDed", true);
    a.setBool("playerDed", true);
    a.setTrigger("playerDead");  // a bool, not a trigger
    a.play("Flying");
    a.play("Flying");
    // The controller has a single layer, index 0. The state name is valid, so the message has to
    // be about the layer.
    a.play("Idle", 3);
    EXPECT_FALSE(a.getBool("nothing"));
    frame();
    EXPECT_EQ(a.currentStateName(), "Idle");
    // The setTrigger call above used a bool's name and must not have switched that bool on, or
    // Idle would have gone to Dead.
    EXPECT_FALSE(a.getBool("playerDead"));
    EXPECT_EQ(countLogLines("no parameter 'playerDed'"), 1);
    EXPECT_EQ(countLogLines("'playerDead' is not a trigger"), 1);
    EXPECT_EQ(countLogLines("no state 'Flying'"), 1);
    EXPECT_EQ(countLogLines("no layer 3"), 1);
    // A second animator with the same controller does not repeat the message.
    Animator& b = make("other");
    b.setBool("playerDed", true);
    EXPECT_EQ(countLogLines("no parameter 'playerDed'"), 1);
}

TEST_F(Animators, AnimatorWithoutControllerIsHarmless) {
    SceneObject& o = world.createObject("bare");
    Animator& a = o.addComponent<Animator>();
    // With no controller there is nothing to look names up in; the calls must be ignored and the
    // state name stay empty.
    a.setBool("x", true);
    a.play("y");
    frame();
    EXPECT_EQ(a.currentStateName(), "");
    EXPECT_FALSE(a.isInTransition());
}

TEST_F(Animators, BrokenControllerDefinitionIsReportedAndTheRestWorks) {
    auto c = std::make_shared<AnimatorController>("Broken");
    c->addBool("go");
    AnimatorLayer& l = c->addLayer("Base");
    l.addState("A", clip("a", 1.0f, true, 1.0f)).addState("B", clip("b", 1.0f, true, 2.0f));
    l.addTransition("A", "Nowhere").when("go");
    l.addTransition("A", "B").when("missing");
    l.addTransition("A", "B");  // neither conditions nor exit time
    l.addTransition("A", "B").when("go");
    // Cleared after the definition and before the component is added, so the three messages
    // counted below come from attaching the controller.
    Log::clearRecent();
    SceneObject& o = world.createObject("broken");
    world.createObject("Body", &o.transform());
    Animator& a = o.addComponent<Animator>(c);
    // One message each for the unknown target state, the unknown parameter and the transition that
    // has neither condition nor exit time.
    EXPECT_EQ(countLogLines("AnimatorController 'Broken'"), 3);
    a.setBool("go", true);
    frame();
    // The fourth transition is valid and still works, although three faulty ones from the same
    // state were defined before it.
    EXPECT_EQ(a.currentStateName(), "B");
}

TEST_F(Animators, SharedControllerKeepsParametersPerAnimator) {
    Animator& a = make("a");
    Animator& b = make("b");
    a.setBool("playerDead", true);
    // The transition is taken in the very first frame; no earlier frame in Idle is needed.
    frame();
    EXPECT_EQ(a.currentStateName(), "Dead");
    EXPECT_EQ(b.currentStateName(), "Idle");
    // Parameter values belong to the animator. Kept in the shared controller, a's change would
    // have sent b to Dead as well.
    EXPECT_FALSE(b.getBool("playerDead"));
}

TEST_F(Animators, CrossFadeBlendsThePoses) {
    auto c = std::make_shared<AnimatorController>("Fade");
    c->addBool("go");
    AnimatorLayer& l = c->addLayer("Base");
    l.addState("Low", clip("low", 1.0f, true, 0.0f)).addState("High", clip("high", 1.0f, true, 10.0f));
    l.addTransition("Low", "High").when("go").withDuration(0.4f);
    SceneObject& o = world.createObject("fader");
    world.createObject("Body", &o.transform());
    Animator& a = o.addComponent<Animator>(c);
    frame();
    a.setBool("go", true);
    frame();  // the fade starts
    EXPECT_TRUE(a.isInTransition());
    EXPECT_EQ(a.nextStateName(), "High");
    frame();
    frame();  // 0.2 of 0.4 s
    // Halfway through, the pose is 0.5 * 0 + 0.5 * 10 = 5. The frame that starts the fade counts
    // as its time 0.
    EXPECT_NEAR(body(a), 5.0f, 1e-3f);
    frame();
    frame();
    // Two more frames bring the fade to 0.4 s, and High moves from next state to current state.
    EXPECT_FALSE(a.isInTransition());
    EXPECT_EQ(a.currentStateName(), "High");
    EXPECT_NEAR(body(a), 10.0f, 1e-4f);
}

TEST_F(Animators, UpperLayerBlendsOverTheBaseByItsWeight) {
    auto c = std::make_shared<AnimatorController>("Layers");
    c->addLayer("Base").addState("Left", clip("left", 1.0f, true, 0.0f));
    c->addLayer("Over", 0.25f).addState("Right", clip("right", 1.0f, true, 8.0f));
    SceneObject& o = world.createObject("layered");
    world.createObject("Body", &o.transform());
    Animator& a = o.addComponent<Animator>(c);
    frame();
    // The upper layer's weight is 0.25, so x is 0.75 * 0 + 0.25 * 8 = 2. At weight 1 it hides the
    // base completely and x is 8.
    EXPECT_NEAR(body(a), 2.0f, 1e-4f);
    a.setLayerWeight(1, 1.0f);
    frame();
    EXPECT_NEAR(body(a), 8.0f, 1e-4f);
    EXPECT_EQ(a.currentStateName(1), "Right");
}

TEST_F(Animators, DisablingResetsToDefaultsUnlessAskedToKeep) {
    Animator& a = make("a");
    Animator& kept = make("kept");
    kept.keepStateOnDisable = true;
    a.setBool("playerDead", true);
    kept.setBool("playerDead", true);
    frame();
    a.sceneObject().setActive(false);
    kept.sceneObject().setActive(false);
    // Runs a frame while both are hidden, so the kept state also has to survive a step of the
    // engine.
    frame();
    a.sceneObject().setActive(true);
    kept.sceneObject().setActive(true);
    // Read before another frame is stepped: the reset belongs to switching the object off and on,
    // not to the next update.
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_FALSE(a.getBool("playerDead"));
    EXPECT_EQ(kept.currentStateName(), "Dead");
    EXPECT_TRUE(kept.getBool("playerDead"));
    // What is set while hidden takes effect when shown.
    a.sceneObject().setActive(false);
    // Set after the deactivation and still there when the object returns, so the reset to defaults
    // must not happen on reactivation.
    a.setBool("playerDead", true);
    a.sceneObject().setActive(true);
    frame();
    EXPECT_EQ(a.currentStateName(), "Dead");
}

TEST_F(Animators, ExitTimeOnALoopingStateWaitsForThatPartOfTheLoop) {
    auto c = std::make_shared<AnimatorController>("Exit");
    c->addBool("go");
    AnimatorLayer& l = c->addLayer("Base");
    l.addState("Loop", clip("loop", 1.0f, true, 0.0f)).addState("Out", clip("out", 1.0f, true, 1.0f));
    l.addTransition("Loop", "Out").when("go").withExitTime(0.75f);
    SceneObject& o = world.createObject("exit");
    world.createObject("Body", &o.transform());
    Animator& a = o.addComponent<Animator>(c);
    for (int i = 0; i < 11; ++i) frame();  // 1.0 s: the start of the second loop
    a.setBool("go", true);
    for (int i = 0; i < 7; ++i) frame();   // up to 1.7
    // The loop stands at 0.7, short of 0.75. Were the total of 1.7 compared with the exit time,
    // the transition would have been taken as soon as go was set.
    EXPECT_EQ(a.currentStateName(), "Loop");
    // This step goes from 1.7 to 1.8 and so crosses 1.75, the exit point of the second loop.
    frame();
    EXPECT_EQ(a.currentStateName(), "Out");
}
