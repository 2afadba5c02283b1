/*
 * Checks the draw commands produced from a UI hierarchy: canvas order, pixel rectangles, colours,
 * icons and text. The fixture's tests create elements through the inherited world, call build() to
 * lay them out for a screen size and fill the shared list, then read the commands back. A fake
 * rasteriser with fixed character sizes records its requests, which makes text rectangles exact;
 * the last test uses the engine's own fonts instead. Pixel y grows upwards throughout.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace engine;

namespace {

struct DrawList : ::testing::Test, uitest::UiWorld {
    UiDrawList list;
    std::vector<UiTextRequest> requests;

    // Every character 10 pixels wide and the line as tall as the pixel size.
    void useFakeFont() {
        // The callback keeps a pointer to the fixture so that each request is logged, letting a
        // test count how often text was really rasterised.
        ui.setTextRasterizer([this](const UiTextRequest& r) {
            requests.push_back(r);
            auto b = std::make_shared<UiTextBitmap>();
            b->width = static_cast<int>(r.text.size()) * 10;
            b->height = static_cast<int>(r.pixelSize);
            b->coverage.assign(static_cast<std::size_t>(b->width * b->height), 255);
            return b;
        });
    }
    // Input and the builder get the same size, so layout and commands agree. At the default size
    // one canvas unit is one pixel; at 1080x1920 it is 1.5.
    void build(Vec2 screen = {720, 1280}) {
        engine.input().setScreenSize(screen);
        buildUiDrawList(world, screen, list);
    }
};

} // namespace

TEST_F(DrawList, CanvasesComeBackToFrontAndCommandsInHierarchyOrder) {
    ui.sortingLayers().add("Views");
    Canvas& score = canvas("Score", 800, "Views");
    Canvas& home = canvas("Home", 1, "Views");
    Canvas& world3d = canvas("Hud", 5000);  // a high order on the lower layer
    Canvas& hidden = canvas("Hidden", 2, "Views");
    // An inactive canvas must be left out entirely, hence three entries below and not four.
    hidden.sceneObject().setActive(false);
    auto& panel = rect("Panel", home.sceneObject(), {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto& back = panel.sceneObject().addComponent<Image>();
    back.cornerRadius = 20;
    back.outlineWidth = 4;
    auto& icon = rect("Icon", panel.sceneObject(), {0.5f, 0.5f}, {0, 0}, {100, 60});
    icon.sceneObject().addComponent<Image>().icon = UiIcon::Coin;
    icon.sceneObject().getComponent<Image>()->preserveAspect = true;
    (void)score;
    (void)world3d;

    build({1080, 1920});
    ASSERT_EQ(list.canvases.size(), 3u);
    EXPECT_EQ(list.canvases[0].canvas->sceneObject().name(), "Hud");
    EXPECT_EQ(list.canvases[1].canvas->sceneObject().name(), "Home");
    EXPECT_EQ(list.canvases[2].canvas->sceneObject().name(), "Score");
    // The added layer ranks above the default one, which is why Hud comes first despite its order
    // of 5000.
    EXPECT_EQ(list.canvases[2].sortingLayerRank, 1);
    EXPECT_EQ(list.canvases[2].planeDistance, 100.0f);

    const auto& cmds = list.canvases[1].commands;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, UiCommandKind::RoundedRect);
    // 400x200 units become 600x300 pixels around the screen centre (540, 960), so the corner is
    // (540 - 300, 960 - 150).
    EXPECT_EQ(cmds[0].rect, (UiRect{240, 810, 600, 300}));
    EXPECT_EQ(cmds[0].cornerRadius, 30.0f);  // canvas units scaled to pixels
    EXPECT_EQ(cmds[0].outlineWidth, 6.0f);
    EXPECT_EQ(cmds[1].kind, UiCommandKind::Icon);
    EXPECT_EQ(cmds[1].icon, UiIcon::Coin);
    // The 100x60 element is 150x90 pixels; the icon takes the shorter side and is centred, giving
    // x = 540 - 45 and y = 960 - 45.
    EXPECT_EQ(cmds[1].rect, (UiRect{495, 915, 90, 90}));  // kept square
}

TEST_F(DrawList, GroupAlphaTintAndFillShapeWhatIsDrawn) {
    Canvas& hud = canvas("Hud");
    hud.sceneObject().addComponent<CanvasGroup>().alpha = 0.5f;
    auto& bar = rect("Bar", hud.sceneObject(), {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto& fill = bar.sceneObject().addComponent<Image>();
    fill.color = {1, 0, 0, 0.8f};
    fill.setTint({0.5f, 1, 1, 1});
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0.25f;
    build();
    ASSERT_EQ(list.canvases[0].commands.size(), 1u);
    const UiDrawCommand& c = list.canvases[0].commands[0];
    // The bar spans x 160 to 560, and a quarter of its 400 pixels is kept from the left.
    EXPECT_EQ(c.rect, (UiRect{160, 620, 100, 40}));
    // Colour times tint gives red 1 * 0.5; alpha is 0.8 times the group's 0.5.
    EXPECT_EQ(c.color, Vec4(0.5f, 0, 0, 0.4f));
    fill.fillOrigin = Image::FillOrigin::End;
    build();
    // Filling from the end keeps the right-hand quarter, starting at 560 - 100. The command is
    // looked up again because build() has refilled the list.
    EXPECT_EQ(list.canvases[0].commands[0].rect, (UiRect{460, 620, 100, 40}));
    fill.fillAmount = 0.0f;  // an empty bar draws nothing
    build();
    EXPECT_TRUE(list.canvases[0].commands.empty());
}

TEST_F(DrawList, TextIsRasterisedAtTheCanvasScaleAlignedAndOnlyAgainWhenItChanges) {
    Canvas& hud = canvas("Hud");
    auto& label = rect("Level", hud.sceneObject(), {0.5f, 0.5f}, {0, 0}, {300, 100});
    auto& text = label.sceneObject().addComponent<Text>();
    text.text = "12";
    text.fontSize = 40;
    text.alignment = TextAlignment::UpperLeft;

    ui.setTextRasterizer(nullptr);
    build();  // no rasteriser: the text keeps its layout and draws nothing
    EXPECT_TRUE(list.canvases[0].commands.empty());

    useFakeFont();
    build({1080, 1920});
    ASSERT_EQ(requests.size(), 1u);
    // Font size 40 times the canvas scale of 1.5.
    EXPECT_EQ(requests[0].pixelSize, 60.0f);
    EXPECT_TRUE(requests[0].bold);
    const UiDrawCommand& c = list.canvases[0].commands.at(0);
    EXPECT_EQ(c.kind, UiCommandKind::Text);
    // The label covers x 315 to 765 and y 885 to 1035. Two characters make a 20x60 bitmap, whose
    // top edge meets 1035 at y = 975.
    EXPECT_EQ(c.rect, (UiRect{315, 975, 20, 60}));  // in the label's upper left corner
    build({1080, 1920});
    EXPECT_EQ(requests.size(), 1u);  // the same bitmap again
    // A growing element stretches its bitmap rather than rasterising again.
    label.transform().setLocalScale(Vec3(2.0f));
    build({1080, 1920});
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(list.canvases[0].commands.at(0).rect.width, 40.0f);

    label.transform().setLocalScale(Vec3(1.0f));
    // The scale is back to one before the text changes, so the second request comes from the new
    // text settings and not from the element's size.
    text.text = "13";
    text.wrap = true;
    text.alignment = TextAlignment::LowerRight;
    build({1080, 1920});
    ASSERT_EQ(requests.size(), 2u);
    // The wrap width is in pixels as well: 300 units * 1.5.
    EXPECT_EQ(requests[1].wrapWidth, 450.0f);
    EXPECT_EQ(requests[1].align, UiTextRequest::Align::Right);
    // Lower right puts the bitmap at x = 765 - 20, on the label's bottom edge.
    EXPECT_EQ(list.canvases[0].commands.at(0).rect, (UiRect{745, 885, 20, 60}));
}

TEST(UiIcons, NamesGoBothWays) {
    for (auto icon : {UiIcon::None, UiIcon::Coin, UiIcon::TikTok, UiIcon::Circle}) {
        // Starts as an icon outside the tested set, so a lookup that succeeds without writing its
        // result is caught.
        UiIcon back = UiIcon::Star;
        ASSERT_TRUE(uiIconFromName(uiIconName(icon), back)) << uiIconName(icon);
        EXPECT_EQ(back, icon);
    }
    UiIcon unchanged = UiIcon::Star;
    // Lookup is case-sensitive, and a failed one leaves the output argument untouched.
    EXPECT_FALSE(uiIconFromName("coin", unchanged));
    EXPECT_EQ(unchanged, UiIcon::Star);
}

TEST_F(DrawList, OurFontsDrawALabel) {
    Canvas& hud = canvas("Hud");
    auto& label = rect("Title", hud.sceneObject(), {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto& text = label.sceneObject().addComponent<Text>();
    text.text = "LEVEL 31";
    text.fontSize = 48;
    build();
    ASSERT_EQ(list.canvases[0].commands.size(), 1u);
    const UiDrawCommand& c = list.canvases[0].commands[0];
    ASSERT_TRUE(c.text);
    EXPECT_GT(c.text->width, 48 * 3);  // eight glyphs of a 48-pixel face
    EXPECT_GE(c.text->height, 48);
    EXPECT_EQ(c.text->coverage.size(), std::size_t(c.text->width * c.text->height));
    // A blank bitmap would pass the size checks, so at least one pixel must be more than half
    // covered.
    EXPECT_TRUE(std::any_of(c.text->coverage.begin(), c.text->coverage.end(), [](auto v) { return v > 128; }));
    // Centred in the label.
    EXPECT_NEAR(c.rect.center().x, 360.0f, 1.0f);
    EXPECT_NEAR(c.rect.center().y, 640.0f, 1.0f);
}
