#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/frame_rate_counter.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

// The label changes once half a second of frames is in, with the mean rate, the mean frame and
// the slowest; it outlives a scene load and there is only ever one.
TEST(FrameRateCounter, ReportsEachHalfSecondOfFramesAndSurvivesSceneLoads) {
    Engine engine;
    engine.world().registerScene("Next", [](World&, Scene&) {});
    FrameRateCounter& counter = FrameRateCounter::show(engine.world());
    EXPECT_EQ(&FrameRateCounter::show(engine.world()), &counter);

    for (int i = 0; i < 14; ++i) counter.addFrame(1.0 / 30.0);
    EXPECT_EQ(counter.label(), "") << "not half a second yet";
    counter.addFrame(0.05);  // 0.4667 + 0.05: the window is full, one slow frame in it
    EXPECT_EQ(counter.label(), "29 fps 34.4 ms, slowest 50.0 ms");
    for (int i = 0; i < 30; ++i) counter.addFrame(1.0 / 60.0);
    EXPECT_EQ(counter.label(), "60 fps 16.7 ms, slowest 16.7 ms") << "each window starts afresh";

    engine.world().loadSceneNow("Next");
    SceneObject* root = engine.world().findObject(FrameRateCounter::kRootName);
    ASSERT_NE(root, nullptr);
    const Text* text = root->getComponentInChildren<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "60 fps 16.7 ms, slowest 16.7 ms");
}

} // namespace
} // namespace engine
