/*
 * Checks the plain obstacles and the rotating bar: how far a frame turns the bar, and what
 * handlePlayerDead() and disableEnemy() do to them. Death leaves them active and the bar turning,
 * while disabling deactivates the object that carries the script, which also stops the bar. The
 * fixture links the bar to its script before the first frame.
 */
#include <gtest/gtest.h>


#include "engine/core/math.h"
#include "game/world/enemies/box_glove_enemy_script.h"
#include "game/world/enemies/default_enemy_script.h"
#include "game/world/enemies/rotating_bar_enemy_script.h"
#include "game/world/world_test_scene.h"

namespace {

// Size of the turn that leads from b to a, without its sign, so direction is checked by building a
// signed expected rotation.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(glm::angle(glm::normalize(a * glm::inverse(b))));
}

struct RotatingBar : ::testing::Test, WorldTestScene {
    engine::SceneObject& root = world.createObject("RotatingBar");
    engine::SceneObject& bar = world.createObject("Bar", &root.transform());
    RotatingBarEnemyScript& script = root.addComponent<RotatingBarEnemyScript>();

    RotatingBar() {
        script.rotateTransform = &bar.transform();
        // A tilted bar: the turn is about its own up axis, not the world's.
        bar.transform().setLocalRotation(engine::quatFromEuler({30.0f, 0.0f, 0.0f}));
    }
};

} // namespace

TEST_F(RotatingBar, TurnsAbout80DegreesASecondAboutItsOwnUpAxisEitherWay) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        script.reverse = reverse;
        const glm::quat before = bar.transform().localRotation();
        frame(0.5f);
        // Holds 40 on both passes, also in reverse: it is the unsigned step of the latest frame,
        // 80 * 0.5, not a running total.
        EXPECT_FLOAT_EQ(script.currentAngle, 40.0f);
        const glm::quat expected = before * engine::angleAxis(reverse ? -40.0f : 40.0f, engine::kUp);
        EXPECT_LT(angleBetween(bar.transform().localRotation(), expected), 1e-3f);
    }
}

TEST_F(RotatingBar, KeepsTurningAfterTheBallDiedAndGoesAwayWhenDisabled) {
    frame();
    script.handlePlayerDead();
    const glm::quat before = bar.transform().localRotation();
    frame();
    // A default frame of 1/60 s turns the bar by 80 / 60 = 1.33 degrees, just over the limit.
    EXPECT_GT(angleBetween(bar.transform().localRotation(), before), 1.0f);
    script.disableEnemy();
    EXPECT_FALSE(root.activeSelf());
    EXPECT_FALSE(bar.activeInHierarchy());
    const glm::quat stopped = bar.transform().localRotation();
    frame();
    EXPECT_EQ(bar.transform().localRotation(), stopped);
}

TEST(SimpleObstacles, DisableDeactivatesTheirOwnObjectAndDeathChangesNothing) {
    WorldTestScene scene;
    engine::SceneObject& a = scene.world.createObject("Block");
    engine::SceneObject& child = scene.world.createObject("Model", &a.transform());
    BaseEnemyScript& block = a.addComponent<DefaultEnemyScript>();
    engine::SceneObject& b = scene.world.createObject("Glove");
    BaseEnemyScript& glove = b.addComponent<BoxGloveEnemyScript>();
    for (BaseEnemyScript* enemy : {&block, &glove}) {
        enemy->handlePlayerDead();
        EXPECT_TRUE(enemy->sceneObject().activeSelf());
        enemy->disableEnemy();
        EXPECT_FALSE(enemy->sceneObject().activeInHierarchy());
    }
    // The child was not disabled itself; it goes inactive through its parent.
    EXPECT_FALSE(child.activeInHierarchy());
}
