/*
 * Steps an engine frame by frame and judges culling from the outside. The clip leaves its time in
 * the root's scale, so the scale tells whether a pose was written, while currentNormalizedTime
 * tells whether the clock ran. The first test puts two flagged objects on either side of a camera
 * and then turns it round; the second leaves out first the camera, then the flag.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/engine.h"
#include "engine/render/camera.h"

namespace {

// A clip that writes its time into the root's x, so a test can see whether it was sampled.
std::shared_ptr<const engine::AnimatorController> clockController() {
    auto c = std::make_shared<engine::AnimatorController>("Clock");
    c->addLayer("Base").addState("Tick", engine::AnimationClip{"Tick", 10.0f, true, [](float t, float, engine::SceneObject& root) {
        // Scale x is 1 + t: 0.9 s gives 1.9, while an object that was not posed keeps 1. A pose at
        // time 0 therefore looks like no pose.
        root.transform().setLocalScale(engine::Vec3(1.0f + t, 1.0f, 1.0f));
    }});
    return c;
}

struct Culling : ::testing::Test {
    // Must stay declared before world, whose initializer calls engine.world().
    engine::Engine engine;
    engine::World& world = engine.world();
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(0.1f);
    }
};

} // namespace

TEST_F(Culling, AFigureOffScreenKeepsItsClockButIsNotPosed) {
    engine::SceneObject& camera = world.createObject("Camera");
    camera.addComponent<engine::Camera>();  // at the origin looking along +z
    engine::SceneObject& ahead = world.createObject("Ahead");
    ahead.transform().setPosition({0, 0, 10});
    engine::SceneObject& behind = world.createObject("Behind");
    behind.transform().setPosition({0, 0, -10});
    for (engine::SceneObject* o : {&ahead, &behind}) o->addComponent<engine::Animator>(clockController()).cullWhenOffscreen = true;

    frames(10);
    EXPECT_GT(ahead.transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(behind.transform().localScale().x, 1.0f);
    EXPECT_GT(behind.getComponent<engine::Animator>()->currentNormalizedTime(), 0.05f);

    // Turned round, the camera sees the other one, posed at its own time at once.
    camera.transform().setEulerAngles({0, 180, 0});
    frames(1);
    // The 10 s clip does not wrap within these eleven frames, so normalized time times 10 is also
    // the time the clip was given.
    float secondsIn = behind.getComponent<engine::Animator>()->currentNormalizedTime() * 10.0f;
    EXPECT_NEAR(behind.transform().localScale().x, 1.0f + secondsIn, 1e-3f);
    EXPECT_GT(secondsIn, 1.0f);
}

TEST_F(Culling, WithoutACameraOrTheFlagEverythingIsPosed) {
    engine::SceneObject& alone = world.createObject("Alone");
    alone.transform().setPosition({0, 0, -10});
    alone.addComponent<engine::Animator>(clockController()).cullWhenOffscreen = true;
    frames(5);
    // Five frames of 0.1 s bring the clip to about 0.4 s, a scale near 1.4.
    EXPECT_GT(alone.transform().localScale().x, 1.3f);

    world.createObject("Camera").addComponent<engine::Camera>();
    engine::SceneObject& unflagged = world.createObject("Unflagged");
    unflagged.transform().setPosition({0, 0, -10});
    unflagged.addComponent<engine::Animator>(clockController());
    frames(5);
    EXPECT_GT(unflagged.transform().localScale().x, 1.3f);
}
