/*
 * Drives a ShopPlatformManager through showing, swapping, hiding and reopening a ball, and checks
 * the stand it builds from a template. The fixture gives the factory three ball templates and the
 * manager a stand template, the factory and the UI camera script. A test asks the manager for a
 * ball, lets frames pass, then reads the result through platform(). The stand exists only after
 * the first showPlayerBall, so the helpers that dereference platform() must not be called before
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "game/model/game_constants.h"
#include "game/shop/shop_platform_manager.h"
#include "game/shop/shop_platform_script.h"
#include "game/world/camera/ui_camera_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/world_test_scene.h"

using RolvexGame::Model::PlayerBallEnum;

namespace {

// A stand with its turning part, the ball's place and an animator answering "Show"; balls are
// an empty root with one child, named after the ball.
struct ShopPlatform : ::testing::Test, WorldTestScene {
    engine::SceneObject& uiCamera = world.createObject("UICamera");
    UICameraScript& uiCameraScript = uiCamera.addComponent<UICameraScript>();
    PlayerBallFactoryScript& factory = world.createObject("Factory").addComponent<PlayerBallFactoryScript>();
    // Held by pointer because the stand and ball templates it works with are only put together in
    // the constructor body.
    std::unique_ptr<ShopPlatformManager> manager;

    // The child below the root gives the layer check something deeper than the ball's root to look
    // at.
    static engine::Template ball(const std::string& name) {
        return {name, [](engine::SceneObject& root) { root.world().createObject("Model", &root.transform()); }};
    }

    ShopPlatform() {
        // The tests ask only for these three balls and recognise each by the name of its root, so
        // number and name must stay paired as the enum has them.
        for (auto [value, name] : {std::pair{0, "Football"}, {1, "BeachBall"}, {2, "BasketBall"}})
            factory.ballTemplates.push_back({value, ball(name), ball("Trail"), ball("Explode")});
        // The builder runs for the stand being made, so the script's pointers lead to that stand's
        // own children. BallParent hangs below Rotating, which makes a ball placed there turn with
        // the platform.
        engine::Template stand{"Stand", [](engine::SceneObject& root) {
                                   engine::SceneObject& rotating = root.world().createObject("Rotating", &root.transform());
                                   engine::SceneObject& parent = root.world().createObject("BallParent", &rotating.transform());
                                   auto& script = root.addComponent<ShopPlatformScript>();
                                   script.rotatingPlatform = &rotating;
                                   script.ballParent = &parent;
                                   script.shopPlatofrmAnimator =
                                       &parent.addComponent<engine::Animator>(recordingController({}, {}, {"Show"}));
                               }};
        manager = std::make_unique<ShopPlatformManager>(stand, factory, uiCameraScript);
        frame();
    }

    ShopPlatformScript& platform() { return *manager->platform(); }
    bool shown() { return platform().shopPlatofrmAnimator->getBool(GameConstants::SHOP_PLATFORM_SHOW_ANIMATION_PARAMETER); }
    // Destroyed children are skipped, as they can still be listed under the parent after being
    // marked.
    std::vector<std::string> ballsUnderParent() {
        std::vector<std::string> names;
        engine::Transform& parent = platform().ballParent->transform();
        for (std::size_t i = 0; i < parent.childCount(); ++i)
            if (!parent.child(i).sceneObject().isDestroyed()) names.push_back(parent.child(i).sceneObject().name());
        return names;
    }
    // Runs whole frames of 1/60 s. The small margin absorbs rounding in the sum: seconds(0.3f)
    // makes 18 frames, where a sum just short of 0.3 would otherwise add a 19th.
    void seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += 1.0f / 60.0f) frame();
    }
};

} // namespace

TEST_F(ShopPlatform, FirstShowMakesTheStandUnderTheUICameraAndShowsTheBallAtOnce) {
    // No frame runs between this call and the checks, so stand, ball and Show parameter must be in
    // place when it returns.
    manager->showPlayerBall(PlayerBallEnum::BeachBall);
    engine::SceneObject& stand = platform().sceneObject();
    EXPECT_EQ(stand.parent(), &uiCamera);
    EXPECT_EQ(stand.transform().localPosition(), GameConstants::SHOP_PLATFORM_POSITION);
    EXPECT_TRUE(shown());
    engine::SceneObject* ball = platform().currentBallInstance();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->name(), "BeachBall");
    EXPECT_EQ(ball->transform().localScale(), GameConstants::SHOP_PLATFORM_BALL_SCALE);
    // The UI camera draws by layer: the stand and every part of the ball are on the UI layer.
    EXPECT_EQ(stand.layer(), GameConstants::UI_LAYER);
    EXPECT_EQ(ball->transform().child(0).sceneObject().layer(), GameConstants::UI_LAYER);
}

TEST_F(ShopPlatform, ASwapHidesTheOldBallThenShowsTheNewOne) {
    manager->showPlayerBall(PlayerBallEnum::Football);
    frame();
    manager->showPlayerBall(PlayerBallEnum::BasketBall);
    // Read before the next frame: the call itself drops the Show parameter, while the old ball
    // stays the current instance until the hide phase is over.
    EXPECT_FALSE(shown()) << "the old ball hides first";
    EXPECT_EQ(platform().currentBallInstance()->name(), "Football");
    // Two frames beyond the hide time leave room for the swap to land on a frame boundary.
    seconds(GameConstants::SHOP_PLATFORM_CHANGE_BALL_ANIMATION_DURATION + 2.0f / 60.0f);
    EXPECT_TRUE(shown());
    EXPECT_EQ(platform().currentBallInstance()->name(), "BasketBall");
    EXPECT_EQ(platform().currentBallInstance()->transform().localScale(), GameConstants::SHOP_PLATFORM_BALL_SCALE);
    frame();
    EXPECT_EQ(ballsUnderParent(), std::vector<std::string>{"BasketBall"});
}

// Quick presses and a close in the middle of a swap leave no ball behind, shown or not.
TEST_F(ShopPlatform, SwapsCutShortLeaveExactlyTheLastBall) {
    manager->showPlayerBall(PlayerBallEnum::Football);
    frame();
    manager->showPlayerBall(PlayerBallEnum::BeachBall);
    frame();
    // BasketBall is requested one frame into the swap to BeachBall, so neither Football nor
    // BeachBall may be left once the time has run out.
    manager->showPlayerBall(PlayerBallEnum::BasketBall);
    seconds(0.3f);
    EXPECT_EQ(ballsUnderParent(), std::vector<std::string>{"BasketBall"});

    manager->showPlayerBall(PlayerBallEnum::BeachBall);
    frame();
    // The close comes one frame into a swap, so both the ball on the stand and the one waiting to
    // replace it must be gone afterwards.
    manager->hideShopPlatform();
    seconds(0.3f);
    // The stand is switched off rather than destroyed, which is what lets the same pointer be
    // compared after reopening.
    EXPECT_FALSE(platform().sceneObject().activeSelf());
    EXPECT_EQ(ballsUnderParent(), std::vector<std::string>{});

    // Reopening reuses the stand and shows the first ball without a hide phase.
    ShopPlatformScript* before = manager->platform();
    manager->showPlayerBall(PlayerBallEnum::Football);
    EXPECT_EQ(manager->platform(), before);
    EXPECT_TRUE(platform().sceneObject().activeSelf());
    EXPECT_TRUE(shown());
    EXPECT_EQ(platform().currentBallInstance()->name(), "Football");
}

TEST_F(ShopPlatform, TurnsSeventyDegreesASecondWhileShown) {
    manager->showPlayerBall(PlayerBallEnum::Football);
    frame();
    // The forward vector is turned by the platform's rotation before and after, and the angle
    // between the two results is the turn made.
    const engine::Vec3 forward0 = platform().rotatingPlatform->transform().localRotation() * engine::Vec3(0, 0, 1);
    // Thirty frames are half a second, and 70 degrees a second for 0.5 s gives the 35 expected
    // below.
    for (int i = 0; i < 30; ++i) frame(1.0f / 60.0f);
    const engine::Vec3 forward1 = platform().rotatingPlatform->transform().localRotation() * engine::Vec3(0, 0, 1);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN, hence the clamp.
    const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(forward0, forward1), -1.0f, 1.0f)));
    EXPECT_NEAR(degrees, 35.0f, 0.5f);
    EXPECT_NEAR(forward1.y, 0.0f, 1e-4f) << "about its own up axis";
}

TEST_F(ShopPlatform, AStandWithoutItsScriptIsNamedInTheError) {
    // The builder adds nothing, so the made object has no ShopPlatformScript. Constructing the
    // manager does not throw yet; the error is expected from the first show.
    ShopPlatformManager bare({"Plain", [](engine::SceneObject&) {}}, factory, uiCameraScript);
    // A plain try block is used because the message has to be read as well: it must name the
    // template.
    try {
        bare.showPlayerBall(PlayerBallEnum::Football);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Plain"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(bare.hideShopPlatform()) << "hiding a stand never made does nothing";
}
