/*
 * Checks coroutine tasks and delayed calls that belong to a component: when they resume and what
 * ends them. Each test starts them on the fixture's host, steps frames of 1/60 s and reads a
 * counter; one count is added before the wait and one after it, so the number tells how far a task
 * got.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {
struct Host : Component {};

struct Tasks : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    SceneObject& object = world.createObject("Host");
    Host& host = object.addComponent<Host>();
    int frames = 0;
    void frame() { engine.step(1.0f / 60.0f); ++frames; }
};

// The counter is held by reference across the wait, so it must live until the task ends or is
// stopped.
Routine countTwice(int& counter, float wait) {
    ++counter;
    co_await WaitSeconds{wait};
    ++counter;
}
} // namespace

TEST_F(Tasks, RunsAtOnceUpToTheFirstWaitAndResumesWhenDue) {
    int counter = 0;
    host.startTask(countTwice(counter, 0.8f));
    EXPECT_EQ(counter, 1);
    while (counter < 2 && frames < 200) frame();
    // 0.8 s at 60 frames a second is 48 frames, not one more.
    EXPECT_EQ(frames, 48);
    EXPECT_EQ(world.runningTaskCount(), 0u);
}

TEST_F(Tasks, InvokeAfterZeroWaitsOneFrame) {
    int calls = 0;
    host.invokeAfter(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(Tasks, StopWhenObjectIsDeactivatedOrDestroyed) {
    int counter = 0;
    host.startTask(countTwice(counter, 0.1f));
    object.setActive(false);
    // 20 frames are a third of a second, well past the 0.1 s wait.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(counter, 1);
    object.setActive(true);
    host.startTask(countTwice(counter, 0.1f));
    world.destroy(object);
    for (int i = 0; i < 20; ++i) frame();
    // The second count is the new task's immediate first step. Had either task resumed, it would
    // be 3.
    EXPECT_EQ(counter, 2);
}

TEST_F(Tasks, StoppingOneTaskLeavesOthersRunning) {
    int a = 0, b = 0;
    TaskId first = host.startTask(countTwice(a, 0.1f));
    host.startTask(countTwice(b, 0.1f));
    host.stopTask(first);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(Tasks, EndWithTheirScene) {
    world.registerScene("Next", [](World&, Scene&) {});
    int calls = 0;
    host.invokeAfter(0.5f, [&] { ++calls; });
    world.loadScene("Next");
    // One second, twice the delay: the call was dropped with the old scene, not just late.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(calls, 0);
}

TEST_F(Tasks, TaskCanStopItselfAndStartAnother) {
    int chained = 0;
    host.invokeAfter(0.1f, [&] {
        // Stops the very task that is running this callback. The new call must come after it, or
        // it would be stopped too.
        host.stopAllTasks();
        host.invokeAfter(0.1f, [&] { ++chained; });
    });
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(chained, 1);
}
