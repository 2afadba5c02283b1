/*
 * Runs the score view, the coin effect and the coin steering in a headless world and compares what
 * they show with numbers worked out by hand. Counter joins the Google Test fixture to ScreenWorld,
 * so each test starts with its own world, model and effect manager. Animations advance as a test
 * steps the engine through frames() or seconds(), so the number of steps before a check is part of
 * that check. Landed takes the payer's place and looks at the effect at the moment it is told.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/graphic.h"
#include "framework/views/ui_view_of.h"
#include "game/model/game_constants.h"
#include "game/screens/coins/coins_reward_effect.h"
#include "game/screens/score/score_view_script.h"
#include "screen_test_world.h"

using namespace RolvexGame;
using namespace screentest;
using Screens::ScoreViewData;
using Screens::ScoreViewScript;

namespace {

struct Counter : ::testing::Test, ScreenWorld {
    // The score goes into the model before the view opens, because the first text shown is taken
    // from it. Opening again through here therefore also overwrites the stored score.
    ScoreViewScript& open(int score) {
        model.gameSettings.score = score;
        return *GameFramework::Views::openView<ScoreViewScript>(views, GameConstants::SCORE_VIEW,
                                                                 std::make_shared<ScoreViewData>(model), nullptr,
                                                                 GameConstants::SCORE_VIEW_SORTING_LAYER);
    }
    // std::stoi throws when the text does not start with a number, so an empty or garbled label
    // fails the test rather than reading as zero.
    int shownBy(ScoreViewScript& view) { return std::stoi(view.scoreText->text); }
};

// `manager` must be set before the effect is started, since the callback dereferences it.
// `hiddenWhenTold` starts false, so a callback that never comes fails that check too.
struct Landed : Screens::CoinsRewardEffectCallback {
    int calls = 0;
    bool hiddenWhenTold = false;
    Screens::CoinsRewardEffectManager* manager = nullptr;
    void onCoinsRewardEffectComplete() override {
        ++calls;
        // Sampled inside the callback, this proves the order: the effect is hidden first and
        // reports afterwards.
        hiddenWhenTold = !manager->effect()->sceneObject().activeSelf();
    }
};

} // namespace

TEST_F(Counter, CountsUpInWholeCoinsToTheEndWithATickEveryFewFrames) {
    ScoreViewScript& view = open(100);
    EXPECT_EQ(view.scoreText->text, "100");
    view.startScoreAnimationDelayed(GameConstants::SCORE_ANIMATION_WAIT, GameConstants::SCORE_ANIMATION_DURATION, 500);
    model.gameSettings.score += 500;  // as the payers do, after starting it
    seconds(1.1f);
    EXPECT_EQ(shownBy(view), 100) << "still waiting";
    EXPECT_EQ(played(engine::HapticImpact::Medium), 0);
    // One sample per frame for 1.5 s, enough to outlast the rest of the wait and the whole count.
    // Sorted order permits repeats, so a frame may show the same number as the one before.
    std::vector<int> shown;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        shown.push_back(shownBy(view));
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // 100 + 500 = 600. Adding the 500 on top of the already raised score would overshoot towards
    // 1100.
    EXPECT_LE(*std::max_element(shown.begin(), shown.end()), 600);
    EXPECT_EQ(shown.back(), 600);
    EXPECT_FALSE(view.counting());
    // The opening tap and one every 0.06 s or more: about fifteen over a second at 60 fps.
    EXPECT_GE(played(engine::HapticImpact::Medium), 14);
    EXPECT_LE(played(engine::HapticImpact::Medium), 18);
}

TEST_F(Counter, NothingToAddStillPulsesAndARedrawShowsTheStoredScoreAtOnce) {
    ScoreViewScript& view = open(250);
    // The delay is 6 frames and the test steps 12, so the animation has begun although there is
    // nothing to add.
    view.startScoreAnimationDelayed(0.1f, 1.0f, 0);
    seconds(0.2f);
    EXPECT_GE(played(engine::HapticImpact::Medium), 1) << "the opening tap";
    EXPECT_EQ(view.scoreAnimator->currentStateName(), "Pulse");
    EXPECT_EQ(shownBy(view), 250);

    // 20 frames are a third of the one-second count from 250 to 350, so the text is still well
    // short of the end.
    view.startScoreAnimationDelayed(0.0f, 1.0f, 100);
    model.gameSettings.score = 350;
    frames(20);
    ASSERT_TRUE(view.counting());
    int midway = shownBy(view);
    EXPECT_LT(midway, 350);
    view.refreshScore();
    EXPECT_EQ(shownBy(view), 350);
    frames(1);
    // 100 coins in 60 frames is about 1.7 a frame, so 3 leaves room for rounding. The redraw
    // neither stops the count nor moves it forward.
    EXPECT_LE(shownBy(view), midway + 3) << "the next frame of the count-up takes over again";

    // Closed while counting: it stops where it is and does not resume when opened again.
    views.closeView(GameConstants::SCORE_VIEW, GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
    seconds(0.5f);
    EXPECT_FALSE(view.counting());
    // A count that resumed here would pull the text back below 350 within these five frames.
    open(350);
    frames(5);
    EXPECT_EQ(shownBy(view), 350);
}

TEST_F(Counter, CoinsFlyAtMostEightyFiveAndReportOnceWhenTheLastHasLanded) {
    auto landed = std::make_shared<Landed>();
    landed->manager = &coins;
    // 500 coins are asked for, far above the cap, so the particle count checked below is the cap
    // itself.
    coins.startCoinsRewardEffect(GameConstants::COINS_REWARD_EFFECT_POSITION, {30.0f, 50.0f, 90.0f}, 500, landed);
    frames(1);
    auto& ps = *coins.effect()->coinsRewardParticleSystem;
    EXPECT_EQ(ps.particleCount(), GameConstants::COINS_REWARD_EFFECTMAX_COINS);
    EXPECT_EQ(coins.effect()->sceneObject().layer(), GameConstants::UI_LAYER);
    EXPECT_EQ(coins.effect()->transform().localPosition(), GameConstants::COINS_REWARD_EFFECT_POSITION);
    seconds(4.0f);
    EXPECT_EQ(landed->calls, 1);
    EXPECT_TRUE(landed->hiddenWhenTold);

    // Reused for the next payment; a start while coins fly takes over and only it is told.
    auto first = std::make_shared<Landed>(), second = std::make_shared<Landed>();
    first->manager = second->manager = &coins;
    coins.startCoinsRewardEffect(GameConstants::COINS_REWARD_EFFECT_POSITION, {0, 0, 90}, 20, first);
    frames(1);
    EXPECT_EQ(ps.particleCount(), 20);
    // Only one frame after `first` began, so its coins are still in the air when `second` takes
    // over.
    coins.startCoinsRewardEffect(GameConstants::COINS_REWARD_EFFECT_POSITION, {0, 0, 90}, 20, second);
    seconds(4.0f);
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(second->calls, 1);
}

// The pull grows as 1 - remaining / 0.30 of the lifetime: 0.30 left gives 0, 0.15 gives 0.5, and
// 0.0001 gives almost 1.
TEST_F(Counter, EachCoinIsPulledOnlyInTheLastThirdOfItsLifeAndEndsOnTheTarget) {
    engine::SceneObject& holder = world.createObject("Coins");
    holder.transform().setPosition({0.0f, 0.0f, 90.0f});
    auto& ps = holder.addComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    Screens::ParticleToTarget steer(ps);
    const engine::Vec3 target{20.0f, 40.0f, 90.0f};
    steer.setParticlesTarget(target);
    engine::Particle p[3];
    for (auto& q : p) {
        q.startLifetime = 1.0f;
        q.position = {-10.0f, 0.0f, 0.0f};  // local: (-10, 0, 90) in the world
    }
    p[0].remainingLifetime = 0.30f;  // exactly 30 % left: not yet
    p[1].remainingLifetime = 0.15f;  // half of the last 30 %: halfway home
    p[2].remainingLifetime = 0.0001f;
    ps.setParticles(p, 3);
    steer.UpdateParticles();
    const auto& out = ps.particles();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].position, p[0].position);
    // The midpoint of (-10, 0, 90) and (20, 40, 90) is (5, 20, 90) in the world. Particle
    // positions are local to the holder, so its position is taken off, leaving (5, 20, 0).
    engine::Vec3 halfway = engine::Vec3(5.0f, 20.0f, 90.0f) - holder.transform().position();
    EXPECT_NEAR(out[1].position.x, halfway.x, 1e-3f);
    EXPECT_NEAR(out[1].position.y, halfway.y, 1e-3f);
    // The holder sits at x = 0 and y = 0, so local and world agree on these axes. With 0.0001 left
    // the coin is about 0.01 short, hence the wider tolerance.
    EXPECT_NEAR(out[2].position.x, target.x, 0.05f);
    EXPECT_NEAR(out[2].position.y, target.y, 0.05f);
}

TEST_F(Counter, CoinsHeadForWhereTheCounterIsSeenNotShortOfIt) {
    // The counter's coin lies on the screens' plane, 100 in front of the camera; seen from the
    // camera, the point on the coins' plane (90) in line with it is nine tenths of the way out.
    engine::Vec3 seen = coins.onEffectPlane({30.0f, 50.0f, 100.0f});
    // 30 and 50 shrink by 90/100 to 27 and 45. Merely replacing z would leave them at 30 and 50.
    EXPECT_NEAR(seen.x, 27.0f, 1e-4f);
    EXPECT_NEAR(seen.y, 45.0f, 1e-4f);
    EXPECT_NEAR(seen.z, 90.0f, 1e-4f);
}
