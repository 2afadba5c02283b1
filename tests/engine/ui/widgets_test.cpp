#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/view_animation.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/slider.h"
#include "ui_test_support.h"

using namespace engine;

namespace {

struct Widgets : ::testing::Test, uitest::UiWorld {
    Canvas& screen = canvas("Screen");
};

// A slider 400 units wide across the middle of the screen with a fill and a handle.
struct SliderParts {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
};
SliderParts makeSlider(uitest::UiWorld& w, SceneObject& parent) {
    auto& root = w.rect("Progress", parent, {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto& slider = root.sceneObject().addComponent<Slider>();
    auto& fillArea = w.rect("Fill Area", root.sceneObject(), {0, 0}, {0, 0}, {0, 0});
    fillArea.stretch();
    auto& fill = w.rect("Fill", fillArea.sceneObject(), {0, 0}, {0, 0}, {0, 0});
    fill.sizeDelta = Vec2(0.0f);
    auto& handle = w.rect("Handle", fillArea.sceneObject(), {0, 0}, {0, 0}, {40, 0});
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.setValue(0.0f);
    return {&slider, &fill, &handle};
}

} // namespace

TEST_F(Widgets, SliderValuesAreClampedToTheRangeAndMoveFillAndHandle) {
    auto [slider, fill, handle] = makeSlider(*this, screen.sceneObject());
    std::vector<float> heard;
    slider->onValueChanged.addListener([&](float v) { heard.push_back(v); });
    struct {
        float set, expected;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {std::nanf(""), 0.0f}, {1.7f, 1.0f}, {0.999f, 0.999f}};
    for (auto c : cases) {
        slider->setValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
        EXPECT_EQ(fill->anchorMax.x, c.expected);
        EXPECT_EQ(handle->anchorMin.x, c.expected);
    }
    // Listeners hear changes only: 0 after NaN repeats the 0 before it.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.0f, 1.0f, 0.999f}));
    // 0.5 fills the left half of the 400-unit track.
    slider->setValueWithoutNotify(0.5f);
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_NEAR(fill->screenRect().width, 200.0f, 1e-3f);
    EXPECT_NEAR(fill->screenRect().x, 160.0f, 1e-3f);

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->setValue(3.6f);
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
}

TEST_F(Widgets, DraggingASliderSetsItsValueOnlyWhileInteractable) {
    auto [slider, fill, handle] = makeSlider(*this, screen.sceneObject());
    frame();
    engine.input().press(Input::kMouse, {260, 640});  // a quarter along the track (160..560)
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    engine.input().move(Input::kMouse, {900, 640});  // past its end
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    engine.input().release(Input::kMouse);
    frame();

    slider->setInteractable(false);
    tap({260, 640});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(Widgets, ScrollSnapPagesClampAndReportTargetChanges) {
    auto& viewport = rect("Pages", screen.sceneObject(), {0.5f, 0.5f}, {0, 0}, {600, 800});
    auto& snap = viewport.sceneObject().addComponent<ScrollSnap>();
    auto& content = rect("Content", viewport.sceneObject(), {0, 0}, {0, 0}, {0, 0});
    snap.content = &content;
    snap.startingPage = 1;
    std::vector<RectTransform*> pages;
    for (int i = 0; i < 3; ++i) pages.push_back(&rect("Page", content.sceneObject(), {0, 0}, {0, 0}, {0, 0}));
    std::vector<int> targets;
    snap.onPageChanged.addListener([&] { targets.push_back(snap.targetPage()); });
    frame();
    EXPECT_EQ(snap.targetPage(), 1);
    EXPECT_EQ(snap.position(), 1.0f);
    // Pages lie side by side, each as wide as the viewport; the second one shows.
    EXPECT_NEAR(pages[1]->screenRect().x, 60.0f, 1e-3f);
    EXPECT_NEAR(pages[2]->screenRect().x, 660.0f, 1e-3f);

    snap.goToPage(0);
    snap.goToPage(0);   // no change, no report
    snap.goToPage(-3);  // clamped to the first page
    snap.goToPage(9);   // clamped to the last
    EXPECT_EQ(targets, (std::vector<int>{0, 2}));
    EXPECT_EQ(snap.currentPage(), 1);  // it has not moved yet
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(snap.position(), 2.0f);
    EXPECT_EQ(snap.currentPage(), 2);
    EXPECT_NEAR(pages[2]->screenRect().x, 60.0f, 1e-3f);
}

TEST_F(Widgets, ScrollSnapKeepsAPageAskedForBeforeItsFirstFrame) {
    auto& viewport = rect("Pages", screen.sceneObject(), {0.5f, 0.5f}, {0, 0}, {600, 800});
    auto& snap = viewport.sceneObject().addComponent<ScrollSnap>();
    snap.content = &rect("Content", viewport.sceneObject(), {0, 0}, {0, 0}, {0, 0});
    for (int i = 0; i < 3; ++i) rect("Page", snap.content->sceneObject(), {0, 0}, {0, 0}, {0, 0});
    snap.startingPage = 2;
    snap.goToPage(0);  // a screen refreshed as it opens, before the control's first frame
    frame();
    EXPECT_EQ(snap.targetPage(), 0);
    EXPECT_EQ(snap.position(), 0.0f);
}

TEST_F(Widgets, ScrollSnapSwipesMoveOnePageWhenFarOrFastEnough) {
    auto& viewport = rect("Pages", screen.sceneObject(), {0.5f, 0.5f}, {0, 0}, {600, 800});
    auto& snap = viewport.sceneObject().addComponent<ScrollSnap>();
    auto& content = rect("Content", viewport.sceneObject(), {0, 0}, {0, 0}, {0, 0});
    snap.content = &content;
    for (int i = 0; i < 3; ++i) rect("Page", content.sceneObject(), {0, 0}, {0, 0}, {0, 0});
    frame();
    // Drags of the finger from x = 400 along the given points, a frame apart.
    auto swipe = [&](std::vector<float> xs) {
        engine.input().press(Input::kMouse, {400, 640});
        frame();
        for (float x : xs) {
            engine.input().move(Input::kMouse, {x, 640});
            frame();
        }
        engine.input().release(Input::kMouse);
        frame();
        for (int i = 0; i < 120; ++i) frame();
        return snap.targetPage();
    };
    // Slowly, a tenth of a page: it springs back.
    EXPECT_EQ(swipe({395, 390, 385, 380, 375, 370, 365, 360, 355, 350, 345, 340}), 0);
    // A fifth of a page, slowly: on to the next page.
    std::vector<float> slow;
    for (float x = 395; x >= 280; x -= 5) slow.push_back(x);
    EXPECT_EQ(swipe(slow), 1);
    // A short quick flick back.
    EXPECT_EQ(swipe({380, 350, 440, 470}), 0);
    // Past the first page there is nothing: it stays.
    EXPECT_EQ(swipe({450, 550, 650}), 0);
}

TEST_F(Widgets, OpenCloseAnimationScalesAndFadesOverItsDuration) {
    Animator& animator = addOpenCloseAnimation(screen.sceneObject(), "Open", 0.4f);
    auto* group = screen.getComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.0f);  // hidden from the start
    frame();
    EXPECT_EQ(group->alpha, 0.0f);  // resting closed
    animator.setBool("Open", true);
    for (int i = 0; i < 12; ++i) frame();  // 0.2 s: on the way
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_GT(screen.transform().localScale().x, 0.85f);
    EXPECT_LT(screen.transform().localScale().x, 1.0f);
    for (int i = 0; i < 13; ++i) frame();  // past 0.4 s
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(screen.transform().localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(group->blocksRaycasts);

    animator.setBool("Open", false);
    frame();
    EXPECT_FALSE(group->blocksRaycasts);  // a closing screen lets presses through
    for (int i = 0; i < 25; ++i) frame();
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(animator.currentStateName(), "Close");
}
