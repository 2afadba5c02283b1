/*
 * Checks how bonus coins are laid along a path, how they spin and what happens when a ball touches
 * one. CoinLine makes a straight path and a coin manager, lets one frame pass and returns the
 * coins found below the manager's holder object. The contact tests then place a ball with a
 * collider on one coin and step the scene, reading the coin's animator, its burst and a haptics
 * recorder. The vibration setting is shared by the whole program, so each test that depends on it
 * sets it itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/collider.h"
#include "framework/helpers/vibrations_manager.h"
#include "game/world/bonus/bonus_level_coin_script.h"
#include "game/world/bonus/bonus_level_coins_manager_script.h"
#include "game/world/world_test_scene.h"

using GameFramework::Vibrations::VibrationsManager;

namespace {

// A coin: the spinning model below the root, its controller, burst and trigger collider.
engine::Template coinTemplate() {
    // The controller is made once and captured, so coins built from one template share it.
    return {"BonusCoin", [controller = recordingController({"CoinCollected"})](engine::SceneObject& root) {
                auto& coin = root.addComponent<BonusLevelCoinScript>();
                engine::SceneObject& model = root.world().createObject("Coin", &root.transform());
                // The script turns this child and not the root, so spinning leaves the collider
                // and the burst as they are.
                coin.coinObject = &model;
                coin.coinAnimator = &root.addComponent<engine::Animator>(controller);
                engine::SceneObject& burst = root.world().createObject("Burst", &root.transform());
                coin.explodeParticleSystem = &burst.addComponent<engine::ParticleSystem>();
                // Off, so that a playing burst can only come from the coin having been collected.
                coin.explodeParticleSystem->playOnAwake = false;
                root.addComponent<engine::SphereCollider>().radius = 0.4f;
                // Turned on purpose: the layout test expects coins with no rotation, which shows
                // that the manager sets it and does not keep the template's.
                root.transform().setLocalRotation(engine::quatFromEuler({0.0f, 45.0f, 0.0f}));
            }};
}

struct CoinLine : WorldTestScene {
    BonusLevelCoinsManagerScript* manager = nullptr;

    std::vector<engine::SceneObject*> layOut(float length, float height = 0.0f) {
        makeStraightPath(length, height);
        engine::SceneObject& o = world.createObject("Bonus");
        // Switched off while the component is added, so that the template is in place before the
        // manager becomes active.
        o.setActive(false);
        manager = &o.addComponent<BonusLevelCoinsManagerScript>();
        manager->bonusLevelCoinTemplate = coinTemplate();
        o.setActive(true);
        frame();
        std::vector<engine::SceneObject*> coins;
        engine::SceneObject* holder = world.findObject("Bonus Level Coins");
        if (!holder) return coins;
        for (const auto& c : holder->children()) coins.push_back(c.get());
        return coins;
    }
};

} // namespace

TEST(BonusCoins, CoinsLineThePathAtEvenSpacingRoundedHalfToEven) {
    const struct {
        float length;
        int count;
    } cases[] = {{20.0f, 12}, {10.0f, 5}, {6.25f, 2}, {7.75f, 4}, {2.5f, 0}, {1.0f, 0}};
    // The counts fit (length - 2.5) / 1.5, rounded with halves going to the even number: 20 gives
    // 11.67 and 12 coins, 6.25 gives 2.5 and 2, 7.75 gives 3.5 and 4. A length of 1 gives -1 and
    // no coins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        CoinLine scene;
        const auto coins = scene.layOut(c.length, 3.0f);
        // layOut returns an empty list also when there is no holder, so the holder is checked
        // apart from the count.
        ASSERT_NE(scene.world.findObject("Bonus Level Coins"), nullptr);
        ASSERT_EQ(coins.size(), static_cast<std::size_t>(c.count));
        for (std::size_t i = 0; i < coins.size(); ++i) {
            const engine::Transform& t = coins[i]->transform();
            // The first coin is at z = 2 and the others follow 1.5 apart, so on the path of 20 the
            // twelfth is at 18.5.
            EXPECT_NEAR(t.position().z, 2.0f + 1.5f * i, 1e-3f);
            EXPECT_FLOAT_EQ(t.position().y, 0.5f);  // at the ball's height, not the path's
            EXPECT_EQ(t.rotation(), glm::quat(1, 0, 0, 0));
        }
    }
}

TEST(BonusCoins, ACoinSpinsAbout150DegreesASecond) {
    CoinLine scene;
    const auto coins = scene.layOut(5.0f);
    ASSERT_EQ(coins.size(), 2u);
    auto* coin = coins[0]->getComponent<BonusLevelCoinScript>();
    const glm::quat before = coin->coinObject->transform().localRotation();
    // One long frame: 0.2 s at 150 degrees a second is 30 degrees.
    scene.frame(0.2f);
    EXPECT_FLOAT_EQ(coin->currentAngle, 30.0f);
    // The turn is multiplied on the right, so it is about the model's own up axis, starting from
    // the rotation it had.
    const glm::quat expected = before * engine::angleAxis(30.0f, engine::kUp);
    EXPECT_LT(glm::degrees(glm::angle(coin->coinObject->transform().localRotation() * glm::inverse(expected))), 1e-2f);
}

TEST(BonusCoins, TouchingACoinCollectsItOnceWithBurstAndTapThenItGoes) {
    CoinLine scene;
    const auto coins = scene.layOut(5.0f);
    ASSERT_EQ(coins.size(), 2u);
    engine::SceneObject* coin = coins[0];
    auto* script = coin->getComponent<BonusLevelCoinScript>();
    VibrationsManager::setVibrations(true);
    engine::RecordingHaptics haptics;
    engine::Locator<engine::Haptics>::Scoped provided(haptics);

    engine::SceneObject& ball = scene.world.createObject("Ball");
    ball.addComponent<engine::SphereCollider>().radius = 0.5f;
    // This is the first coin's centre. The next coin is 1.5 away, more than the radii 0.5 + 0.4,
    // so only one is touched.
    ball.transform().setPosition({0.0f, 0.5f, 2.0f});
    scene.frame();
    const double collectedAt = scene.engine.time().time();
    EXPECT_EQ(script->coinAnimator->currentStateName(0), "CoinCollected");
    EXPECT_TRUE(script->explodeParticleSystem->isPlaying());
    EXPECT_EQ(haptics.played(), std::vector<engine::HapticImpact>{engine::HapticImpact::Medium});

    // Out and in again before it is gone: the steps repeat, the coin still goes at the first time.
    ball.transform().setPosition({0.0f, 0.5f, -5.0f});
    // Six frames of 0.05 s are 0.3 s, so the ball returns well within the coin's remaining 0.75 s.
    for (int i = 0; i < 6; ++i) scene.frame(0.05f);
    ball.transform().setPosition({0.0f, 0.5f, 2.0f});
    scene.frame(0.05f);
    EXPECT_EQ(haptics.played().size(), 2u);
    // Gone 0.75 s after the first contact, not after the second.
    scene.frame(static_cast<float>(collectedAt + 0.74 - scene.engine.time().time()));
    std::vector<BonusLevelCoinScript*> left;
    scene.world.findComponents(left);
    EXPECT_EQ(left.size(), 2u);
    left.clear();
    scene.frame(0.02f);
    scene.world.findComponents(left);
    EXPECT_EQ(left.size(), 1u);
    // Switched off again so the setting does not carry over into whatever runs next.
    VibrationsManager::setVibrations(false);
}

TEST(BonusCoins, WithVibrationsOffNoTapIsPlayed) {
    CoinLine scene;
    const auto coins = scene.layOut(5.0f);
    VibrationsManager::setVibrations(false);
    engine::RecordingHaptics haptics;
    engine::Locator<engine::Haptics>::Scoped provided(haptics);
    engine::SceneObject& ball = scene.world.createObject("Ball");
    ball.addComponent<engine::SphereCollider>();
    ball.transform().setPosition({0.0f, 0.5f, 3.5f});
    scene.frame();
    // The second coin, at z = 3.5, was really collected, so the empty haptics list below comes
    // from the setting and not from a missed contact.
    EXPECT_EQ(coins[1]->getComponent<BonusLevelCoinScript>()->coinAnimator->currentStateName(0), "CoinCollected");
    EXPECT_TRUE(haptics.played().empty());
}
