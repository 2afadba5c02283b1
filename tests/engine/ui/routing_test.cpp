#include <gtest/gtest.h>

#include "engine/ui/scroll_snap.h"
#include "ui_test_support.h"

using namespace engine;

namespace {

// A screen with a press area over all of it, as the home screen has.
struct Routing : ::testing::Test, uitest::UiWorld {
    Canvas& home = canvas("Home", 1);
    PressArea& area = home.sceneObject().addComponent<PressArea>();
    int areaDowns = 0, areaClicks = 0;

    Routing() {
        area.onPointerDown.addListener([&](const PointerEvent&) { ++areaDowns; });
        area.onPointerClick.addListener([&](const PointerEvent&) { ++areaClicks; });
    }
    static std::function<void()> count(int& n) {
        return [&n] { ++n; };
    }
};

} // namespace

TEST_F(Routing, TheTopmostButtonTakesThePressAndTheAreaGetsOnlyWhatNoButtonTakes) {
    int lowClicks = 0, highClicks = 0, laterClicks = 0, overlayClicks = 0;
    Button& low = button("Low", home.sceneObject(), {0, 0});
    low.onClick.addListener(count(lowClicks));
    // Later in the hierarchy of the same canvas: drawn on top, so it is hit first.
    Button& later = button("Later", home.sceneObject(), {100, 0});
    later.onClick.addListener(count(laterClicks));
    // A canvas on a higher sorting order draws above.
    Canvas& overlay = canvas("Overlay", 5);
    Button& high = button("High", overlay.sceneObject(), {-100, 0});
    high.onClick.addListener(count(highClicks));
    // The "Views" layer lies above "Default" whatever the orders.
    ui.sortingLayers().add("Views");
    Canvas& views = canvas("Views", -10, "Views");
    Button& top = button("Top", views.sceneObject(), {0, -300});
    top.onClick.addListener(count(overlayClicks));
    Canvas& under = canvas("Under", 100);
    Button& covered = button("Covered", under.sceneObject(), {0, -300});
    int coveredClicks = 0;
    covered.onClick.addListener(count(coveredClicks));

    tap({300, 640});  // High (x 160..360) over Low (260..460): the higher order wins
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    tap({440, 640});  // Low (260..460) and Later (360..560): the later sibling wins
    EXPECT_EQ(laterClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    tap({360, 640 - 300});  // the sorting layer beats a higher order on a lower layer
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(coveredClicks, 0);
    EXPECT_EQ(areaDowns, 0);

    tap({360, 1000});  // nothing but the area
    EXPECT_EQ(areaDowns, 1);
    EXPECT_EQ(areaClicks, 1);
}

TEST_F(Routing, ATouchOnAButtonIsTakenByTheUiAndOneOnTheAreaIsNot) {
    button("Shop", home.sceneObject(), {0, 0});
    engine.input().press(Input::kMouse, {360, 640});
    frame();
    // Asked before routing in a frame, the answer already holds for this frame's touches.
    EXPECT_TRUE(ui.touchTakenByUi(0));
    engine.input().release(Input::kMouse);
    frame();
    frame();
    EXPECT_FALSE(ui.anyTouchTakenByUi());

    engine.input().press(Input::kMouse, {360, 100});
    frame();
    EXPECT_EQ(areaDowns, 1);
    EXPECT_FALSE(ui.touchTakenByUi(0));
}

TEST_F(Routing, PlainGraphicsOfAScreenAboveBlockTheAreaBeneath) {
    Canvas& consent = canvas("Consent", 9);
    auto& backdrop = consent.sceneObject().addComponent<Image>();
    tap({360, 640});
    EXPECT_EQ(areaDowns, 0);
    // Not a raycast target: presses go through.
    backdrop.raycastTarget = false;
    tap({360, 640});
    EXPECT_EQ(areaDowns, 1);
    // A canvas group that does not block lets them through as well.
    backdrop.raycastTarget = true;
    consent.sceneObject().addComponent<CanvasGroup>().blocksRaycasts = false;
    tap({360, 640});
    EXPECT_EQ(areaDowns, 2);
}

// A screen growing in (its root scaled down about the centre) shields the places its elements
// take at full size, not only the smaller ones they take now; its own buttons still click, and
// where it has nothing the press goes on to the screen beneath.
TEST_F(Routing, AScreenThatIsOpeningShieldsWhereItsElementsWillBe) {
    Canvas& shop = canvas("Shop", 9);
    // A backdrop over the middle of the screen, 600 units wide at full size, and a button on it.
    rect("Backdrop", shop.sceneObject(), {0.5f, 0.5f}, {0, 0}, {600, 800}).sceneObject().addComponent<Image>();
    int shopClicks = 0;
    button("Close", shop.sceneObject(), {0, 0}).onClick.addListener(count(shopClicks));
    shop.transform().setLocalScale(Vec3(0.5f, 0.5f, 1.0f));
    const Vec2 edgeOfTheBackdrop{360 + 280, 640};  // inside it at full size, outside it at half

    tap(edgeOfTheBackdrop);
    EXPECT_EQ(areaDowns, 1) << "without the shield the press falls through";
    shop.shieldsBelow = true;
    engine.input().press(Input::kMouse, edgeOfTheBackdrop);
    frame();
    EXPECT_TRUE(ui.anyTouchTakenByUi()) << "a shielded press is the UI's";
    engine.input().release(Input::kMouse);
    frame();
    EXPECT_EQ(areaDowns, 1);
    tap({360, 640});
    EXPECT_EQ(shopClicks, 1);
    tap({20, 1260});  // far off every element of the screen
    EXPECT_EQ(areaDowns, 2);
}

TEST_F(Routing, ADisabledButtonShowsItsTintNeverClicksAndLetsThePressClimbToTheArea) {
    int clicks = 0;
    Button& claim = button("Claim", home.sceneObject(), {0, 0});
    claim.onClick.addListener(count(clicks));
    ColorBlock colors = claim.colors();
    colors.disabledColor = Color32{214, 214, 214, 255}.toVec4();
    colors.fadeDuration = 0.0f;
    claim.setColors(colors);

    claim.setInteractable(false);
    EXPECT_EQ(claim.state(), Selectable::State::Disabled);
    EXPECT_EQ(claim.targetGraphic->tint(), colors.disabledColor);
    claim.press();
    tap({360, 640});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(areaDowns, 1);
    EXPECT_FALSE(ui.touchTakenByUi(0));

    // A group above that is not interactable disables it just the same; the tint follows.
    claim.setInteractable(true);
    EXPECT_EQ(claim.targetGraphic->tint(), colors.normalColor);
    auto& group = home.sceneObject().addComponent<CanvasGroup>();
    group.interactable = false;
    frame();
    EXPECT_EQ(claim.targetGraphic->tint(), colors.disabledColor);
    claim.press();
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    claim.press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, PressedTintFadesInAndAFingerThatLeavesTheButtonDoesNotClick) {
    int clicks = 0;
    Button& b = button("Play", home.sceneObject(), {0, 0});
    b.onClick.addListener(count(clicks));
    engine.input().press(Input::kMouse, {360, 640});
    frame();
    EXPECT_EQ(b.state(), Selectable::State::Pressed);
    for (int i = 0; i < 10; ++i) frame();  // past the 0.1 s fade
    EXPECT_EQ(b.targetGraphic->tint(), b.colors().pressedColor);
    engine.input().move(Input::kMouse, {360, 1100});
    frame();
    engine.input().release(Input::kMouse);
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b.state(), Selectable::State::Normal);
    EXPECT_EQ(areaClicks, 0);
}

TEST_F(Routing, ScriptedTapsFindTheCentreOfTheTopmostActiveObjectOfThatName) {
    auto& r = rect("Claim", home.sceneObject(), {1, 0}, {-100, 100}, {100, 50});
    auto centre = ui.findCenter("Claim");
    ASSERT_TRUE(centre);
    EXPECT_EQ(*centre, Vec2(620, 100));
    EXPECT_EQ(*ui.tapResolver()("Claim"), Vec2(620, 100));
    r.sceneObject().setActive(false);
    EXPECT_FALSE(ui.findCenter("Claim"));
    EXPECT_FALSE(ui.findCenter("Nothing"));
}

TEST_F(Routing, ASwipeThatStartsOnAButtonInsideAScrollSnapTurnsThePageWithoutAClick) {
    auto& viewport = rect("Pages", home.sceneObject(), {0.5f, 0.5f}, {0, 0}, {720, 600});
    auto& snap = viewport.sceneObject().addComponent<ScrollSnap>();
    viewport.sceneObject().addComponent<RectMask>();
    auto& content = rect("Content", viewport.sceneObject(), {0, 0}, {0, 0}, {0, 0});
    snap.content = &content;
    int clicks = 0;
    for (int i = 0; i < 3; ++i) {
        auto& page = rect("Page" + std::to_string(i), content.sceneObject(), {0, 0}, {0, 0}, {0, 0});
        // Taller than the viewport: the mask cuts it off.
        button("Item" + std::to_string(i), page.sceneObject(), {0, 0}, {200, 1000}).onClick.addListener(count(clicks));
    }
    int changes = 0;
    snap.onPageChanged.addListener(count(changes));
    frame();

    engine.input().press(Input::kMouse, {360, 640});
    frame();
    for (float x : {340.0f, 300.0f, 250.0f}) {
        engine.input().move(Input::kMouse, {x, 640});
        frame();
    }
    EXPECT_TRUE(snap.isDragging());
    EXPECT_TRUE(ui.touchTakenByUi(0));
    engine.input().release(Input::kMouse);
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(snap.targetPage(), 1);
    EXPECT_EQ(changes, 1);

    // The second page's button lies where the first one was, once the content has slid there.
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(snap.position(), 1.0f);
    EXPECT_EQ(ui.raycast({360, 900})->name(), "Item1");
    // Above the viewport (340..940) the item's rectangle goes on, but the mask has cut it off.
    EXPECT_EQ(ui.raycast({360, 1000}), &home.sceneObject());
}

TEST_F(Routing, AButtonDestroyedUnderAHeldFingerIsForgotten) {
    int clicks = 0;
    Button& b = button("Close", home.sceneObject(), {0, 0});
    b.onClick.addListener(count(clicks));
    engine.input().press(Input::kMouse, {360, 640});
    frame();
    EXPECT_TRUE(ui.touchTakenByUi(0));
    world.destroy(b.sceneObject());
    frame();
    engine.input().release(Input::kMouse);
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(areaClicks, 0);
}
