// The shop drawn under Xvfb at 720 x 1280 as a player sees it, in the language of the
// environment: ROLVEX_KEEP_SHOTS=DIR keeps the pictures (LANG=th_TH.UTF-8 or zh_CN.UTF-8 for a
// look at the other scripts).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/shop/shop_rig.h"
#include "content/templates/templates.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/i18n/language_manager.h"
#include "game/shop/shop_platform_script.h"
#include "support/screenshot.h"

namespace ct = content::templates;
using RolvexGame::Model::PlayerBallEnum;
using testsupport::Picture;

namespace {

// Runs `at(seconds)` every frame with the game time: the test's script of presses.
class Script : public engine::Component {
public:
    std::function<void(double)> at;
    void update() override {
        if (at) at(engine().time().time());
    }
};

class ShopRender : public testsupport::ScreenshotTest {
protected:
    ShopRender() : ScreenshotTest("shop") {}
    void SetUp() override {
        ScreenshotTest::SetUp();
        ct::registerTemplates(registry_);
    }

    // The shop open on a player with some coins and two balls, shot at `seconds`; `script` may
    // press things meanwhile.
    Picture shoot(double seconds, std::function<void(ShopRig&, double)> script = {}) {
        engine_ = std::make_unique<engine::Engine>();
        loadScene(*engine_, [&](engine::World& w) {
            w.instantiate(registry_.get(ct::kLighting));
            w.instantiate(registry_.get(ct::kMainCamera));
            rig_ = std::make_unique<ShopRig>(w, registry_, prefs_);
            auto& s = w.createObject("Script").addComponent<Script>();
            s.at = [this, script, opened = false](double t) mutable {
                if (!opened) {
                    engine_->system<engine::UiSystem>().textScript =
                        RolvexGame::Localization::LanguageManager::getInstance().getTextScript();
                    rig_->begin();
                    rig_->model.gameSettings.score = 1800;
                    rig_->model.gameSettings.ownedItems = {PlayerBallEnum::Football, PlayerBallEnum::BeachBall};
                    rig_->model.gameSettings.currentItem = PlayerBallEnum::BeachBall;
                    rig_->open();
                    opened = true;
                }
                if (script) script(*rig_, t);
            };
        });
        return runAndShoot(*engine_, seconds, 720, 1280);
    }

    engine::TemplateRegistry registry_;
    engine::MemoryPreferenceStore prefs_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ShopRig> rig_;
};

float brightness(engine::Vec3 c) { return (c.r + c.g + c.b) / 3.0f; }

} // namespace

// The common page with an equipped, an owned and four locked balls, and the stand with the
// equipped ball over the screen between the tabs and the cards.
TEST_F(ShopRender, CommonPageWithTheStandTurning) {
    Picture pic = shoot(1.5);
    ASSERT_FALSE(pic.rgb.empty());
    // Owned cards are white inside their frame, locked ones grey under the veil.
    const engine::Vec3 owned = pic.mean(0.125f, 0.545f, 0.145f, 0.56f);
    const engine::Vec3 locked = pic.mean(0.685f, 0.545f, 0.705f, 0.56f);
    EXPECT_GT(brightness(owned), 0.9f);
    EXPECT_LT(brightness(locked), brightness(owned) - 0.2f);
    engine::SceneObject* stand = rig_->platform->platform() ? &rig_->platform->platform()->sceneObject() : nullptr;
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(stand->activeInHierarchy());
    // The ball stands on the stand: what the UI camera sees there is not the shop's blue.
    engine::Camera* camera = rig_->uiCamera->getComponent<engine::Camera>();
    const engine::Vec3 ballAt = rig_->platform->platform()->ballParent->transform().position();
    const engine::Vec3 p = camera->worldToScreenPoint(ballAt, engine::Vec2(pic.width, pic.height));
    const engine::Vec3 ball = pic.around(engine::Vec2(p.x, p.y), 4);
    const engine::Vec3 back = pic.mean(0.02f, 0.45f, 0.06f, 0.5f);
    EXPECT_GT(glm::length(ball - back), 0.15f) << "the ball is drawn over the shop";
    EXPECT_GT(p.y, pic.height * 0.4f) << "above the cards";
    EXPECT_LT(p.y, pic.height * 0.85f) << "below the tabs";
}

TEST_F(ShopRender, DuringTheLottery) {
    Picture pic = shoot(2.0, [pressed = false](ShopRig& rig, double t) mutable {
        if (t > 1.0 && !pressed) {
            pressed = true;
            rig.shop().buyButton->press();
        }
    });
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_TRUE(rig_->shop().lotteryRunning());
}

TEST_F(ShopRender, TheRarePage) {
    Picture pic = shoot(1.5, [pressed = false](ShopRig& rig, double t) mutable {
        if (t > 0.5 && !pressed) {
            pressed = true;
            rig.shop().onTabPanel1Click();
        }
    });
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_EQ(rig_->shop().selectedTab(), 1);
}
