// What an opaque full-screen rectangle hides, without GL.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/frame_cover.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/draw_list.h"

namespace engine {
namespace {

constexpr Vec2 kScreen{720.0f, 1280.0f};

// A command that covers kScreen exactly. Tests start from it and spoil one property, so a changed
// answer has one cause.
UiDrawCommand backdrop() {
    UiDrawCommand c;
    c.rect = {0, 0, kScreen.x, kScreen.y};
    c.color = Vec4(0.1f, 0.3f, 0.8f, 1.0f);
    return c;
}

// A cover must leave no pixel showing what is beneath it, so each doubtful case answers false: a
// width of 719 already leaves the last column open. Clipping is harmless only while the clip still
// holds the whole screen.
TEST(FrameCover, OnlyAnOpaqueUnturnedRectangleOverEveryPixelCovers) {
    struct Case {
        const char* name;
        void (*change)(UiDrawCommand&);
        bool covers;
    } cases[] = {
        {"the whole screen", [](UiDrawCommand&) {}, true},
        {"a little larger", [](UiDrawCommand& c) { c.rect = {-10, -10, 740, 1300}; }, true},
        {"see-through", [](UiDrawCommand& c) { c.color.a = 0.98f; }, false},
        {"a pixel short", [](UiDrawCommand& c) { c.rect.width -= 1.0f; }, false},
        {"turned", [](UiDrawCommand& c) { c.rotation = 0.5f; }, false},
        {"rounded corners on screen", [](UiDrawCommand& c) { c.cornerRadius = 24.0f; }, false},
        {"rounded corners off screen",
         [](UiDrawCommand& c) {
             c.cornerRadius = 24.0f;
             // The rectangle runs from -24 to 744 across and -24 to 1304 down, so the 24-pixel
             // corners fall wholly outside the screen.
             c.rect = {-24, -24, 768, 1328};
         },
         true},
        {"clipped to half", [](UiDrawCommand& c) { c.clipped = true, c.clip = {0, 0, 720, 640}; }, false},
        {"clipped to all", [](UiDrawCommand& c) { c.clipped = true, c.clip = {0, 0, 720, 1280}; }, true},
        {"a see-through outline",
         [](UiDrawCommand& c) {
             // The fill stays opaque; the half-transparent outline alone is enough to refuse the
             // cover.
             c.outlineWidth = 4.0f;
             c.outlineColor.a = 0.5f;
         },
         false},
        {"an icon", [](UiDrawCommand& c) { c.kind = UiCommandKind::Icon; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh copy for each case keeps one change from leaking into the next.
        UiDrawCommand c = backdrop();
        k.change(c);
        EXPECT_EQ(coversScreen(c, kScreen), k.covers);
    }
}

class FrameCoverTest : public ::testing::Test {
protected:
    Camera& camera(const char* name, float depth, bool ui) {
        Camera& c = engine.world().createObject(name).addComponent<Camera>();
        c.depth = depth;
        c.uiCamera = ui;
        return c;
    }
    // Appends a canvas of one full-screen rectangle, so call order is drawing order among canvases
    // of the same camera. A null owner names no camera. Without covers the rectangle keeps its
    // size and is only half transparent.
    UiCanvasDraw& canvas(Camera* owner, bool covers) {
        UiCanvasDraw& d = list.canvases.emplace_back();
        d.camera = owner;
        UiDrawCommand c = backdrop();
        if (!covers) c.color.a = 0.5f;
        d.commands = {c};
        return d;
    }

    Engine engine;
    UiDrawList list;
    // Reused between find calls within a test, so each call must replace the earlier answers.
    FrameCover cover;
};

// The shop over the home screen over the level: the level's camera and the home screen under
// the shop are hidden; the shop itself and what the UI camera draws over it are not.
TEST_F(FrameCoverTest, AScreenOverTheLevelHidesTheWorldAndTheScreensUnderIt) {
    Camera& world = camera("Main Camera", 0, false);
    Camera& ui = camera("UI Camera", 1, true);
    std::vector<Camera*> cameras{&world, &ui};
    canvas(nullptr, false);  // home
    canvas(nullptr, true);   // shop
    canvas(nullptr, false);  // coin counter over the shop

    // worldHidden takes an index into cameras and canvasHidden one into list.canvases. The
    // canvases name no camera and so go to the UI camera, whose own world stays visible even under
    // the shop.
    cover.find(cameras, &ui, list, kScreen);
    EXPECT_TRUE(cover.worldHidden(0));
    EXPECT_FALSE(cover.worldHidden(1));
    EXPECT_TRUE(cover.canvasHidden(0));
    EXPECT_FALSE(cover.canvasHidden(1));
    EXPECT_FALSE(cover.canvasHidden(2));

    // Without the shop nothing is hidden.
    list.canvases.erase(list.canvases.begin() + 1);
    // The coin counter has moved to index 1, and both canvases left are see-through.
    cover.find(cameras, &ui, list, kScreen);
    EXPECT_FALSE(cover.worldHidden(0));
    EXPECT_FALSE(cover.canvasHidden(0));
}

TEST_F(FrameCoverTest, ACameraThatIsNotForTheUiDrawsItsCanvasesOverItsOwnWorld) {
    Camera& first = camera("First", 0, false);
    Camera& second = camera("Second", 1, false);
    std::vector<Camera*> cameras{&first, &second};
    canvas(&first, true);
    // The null argument means there is no UI camera. The first camera draws its world, then its
    // canvas over it, and only then does the second camera draw.
    cover.find(cameras, nullptr, list, kScreen);
    EXPECT_TRUE(cover.worldHidden(0));
    EXPECT_FALSE(cover.worldHidden(1));  // drawn after the cover
    EXPECT_FALSE(cover.canvasHidden(0));

    // Canvases that name no camera, with no UI camera, lie over everything.
    list.canvases.clear();
    // The old canvas had to go first, since it would hide world 0 by itself and prove nothing
    // about this one.
    canvas(nullptr, true);
    cover.find(cameras, nullptr, list, kScreen);
    EXPECT_TRUE(cover.worldHidden(0));
    EXPECT_TRUE(cover.worldHidden(1));
}

} // namespace
} // namespace engine
