#include <gtest/gtest.h>

#include "engine/ads/mobile_ads.h"
#include "engine/mesh/material.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/screenshot.h"

namespace engine {
namespace {

class AdVideoScreenshot : public testsupport::ScreenshotTest {
protected:
    AdVideoScreenshot() : ScreenshotTest("ads") {}
};

// Loads a video when the scene starts and shows it as soon as it is loaded.
struct ShowWhenLoaded : Component {
    std::shared_ptr<RewardedAd> ad;  // destroying it would take the video away
    bool shown = false;
    void start() override {
        ad = engine().system<MobileAds>().createRewardedAd("unit");
        ad->loadAd({});
    }
    void update() override {
        if (!shown && ad->isLoaded()) {
            ad->show();
            shown = true;
        }
    }
};

void addUiCamera(World& w) {
    Camera& ui = w.createObject("UI Camera").addComponent<Camera>();
    ui.uiCamera = true;
    ui.cullingMask = layerBit(kUiLayer);
}

} // namespace

TEST_F(AdVideoScreenshot, TheVideoCoversTheTopmostScreenWithItsCountdownAndCloseButton) {
    Engine engine;
    engine.system<MobileAds>().setBehaviour(AdNetworkBehaviour::parse("delay=0.1,video=10"));
    loadScene(engine, [](World& w) {
        addUiCamera(w);
        w.engine().system<UiSystem>().sortingLayers().add("Views");
        SceneObject& screen = w.createObject("Screen");
        screen.setLayer(kUiLayer);
        screen.addComponent<RectTransform>().stretch();
        Canvas& canvas = screen.addComponent<Canvas>();
        canvas.sortingLayerName = "Views";
        canvas.sortingOrder = 900;
        SceneObject& panel = w.createObject("Panel", &screen.transform());
        panel.setLayer(kUiLayer);
        panel.addComponent<RectTransform>().stretch();
        panel.addComponent<Image>().color = Vec4(0.1f, 0.9f, 0.2f, 1.0f);
        // A 3D object the UI camera shows in front of its screens (the shop's stand): in the
        // left margin, where the video has only its dark backdrop.
        SceneObject& stand = w.createObject("Stand");
        stand.setLayer(kUiLayer);
        stand.transform().setPosition(Vec3(-30.0f, 0.0f, 95.0f));
        stand.addComponent<MeshFilter>(std::make_shared<Mesh>(makeUvSphere(8.0f)));
        auto red = std::make_shared<Material>();
        red->color = Color32{255, 40, 40, 255};
        red->lit = false;
        stand.addComponent<MeshRenderer>(std::vector<std::shared_ptr<Material>>{red});
        w.createObject("Driver").addComponent<ShowWhenLoaded>();
    });
    testsupport::Picture pic = runAndShoot(engine, 1.5, 360, 640);
    ASSERT_GT(pic.width, 0);

    const Vec3 green(0.1f, 0.9f, 0.2f);
    const Vec3 backdrop = pic.mean(0.02f, 0.3f, 0.06f, 0.7f);  // the left margin beside the picture
    EXPECT_LT(backdrop.x + backdrop.y + backdrop.z, 0.3f) << "the screen below shows through";
    const Vec3 stand = pic.mean(0.02f, 0.45f, 0.06f, 0.55f);
    EXPECT_LT(stand.x, 0.2f) << "a 3D object in front of the screens shows through the video";
    const Vec3 centre = pic.mean(0.3f, 0.3f, 0.7f, 0.7f);
    EXPECT_GT(glm::length(centre - green), 0.3f);
    EXPECT_GT(glm::length(centre - backdrop), 0.3f) << "no picture";
    // The close button (top right) and the countdown (top left) are lighter rings on the dark.
    const Vec3 close = pic.mean(0.82f, 0.04f, 0.93f, 0.09f);
    const Vec3 timer = pic.mean(0.07f, 0.04f, 0.18f, 0.09f);
    EXPECT_GT(close.x, backdrop.x + 0.1f);
    EXPECT_GT(timer.x, backdrop.x + 0.1f);
}

// A 9:20 window is narrower than the layouts: the card, its countdown, close button and bar are
// scaled down to fit, with the backdrop showing on both sides of the card.
TEST_F(AdVideoScreenshot, TheCardFitsANarrowWindow) {
    Engine engine;
    engine.system<MobileAds>().setBehaviour(AdNetworkBehaviour::parse("delay=0.1,video=10"));
    loadScene(engine, [](World& w) {
        addUiCamera(w);
        w.createObject("Driver").addComponent<ShowWhenLoaded>();
    });
    testsupport::Picture pic = runAndShoot(engine, 1.5, 270, 600);
    ASSERT_GT(pic.width, 0);
    auto dark = [](Vec3 c) { return c.x + c.y + c.z < 0.3f; };
    EXPECT_TRUE(dark(pic.mean(0.0f, 0.3f, 0.02f, 0.7f))) << "the card runs off the left edge";
    EXPECT_TRUE(dark(pic.mean(0.98f, 0.3f, 1.0f, 0.7f))) << "the card runs off the right edge";
    EXPECT_FALSE(dark(pic.mean(0.1f, 0.45f, 0.9f, 0.55f))) << "no card";
    // The close button keeps a dark margin on its right, inside the window.
    EXPECT_FALSE(dark(pic.mean(0.84f, 0.05f, 0.92f, 0.07f))) << "no close button";
    EXPECT_TRUE(dark(pic.mean(0.985f, 0.05f, 1.0f, 0.07f)));
}

} // namespace engine
