#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "ui_test_support.h"

using namespace engine;

namespace {

struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    UiRect tall;    // 720x1280: the reference itself
    UiRect large;   // 1080x1920: the same shape, 1.5 times the pixels
    UiRect square;  // 1280x1280: wider than the reference, same height
};

const Case kCases[] = {
    {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100},
     {500, 1160, 200, 100}, {750, 1740, 300, 150}, {1060, 1160, 200, 100}},
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 80},
     {210, 700, 300, 80}, {315, 1050, 450, 120}, {490, 700, 300, 80}},
    {"bar stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 100},
     {20, 30, 680, 100}, {30, 45, 1020, 150}, {20, 30, 1240, 100}},
    {"fills the screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
     {0, 0, 720, 1280}, {0, 0, 1080, 1920}, {0, 0, 1280, 1280}},
};

void expectRect(const UiRect& actual, const UiRect& expected, const char* what, Vec2 screen) {
    SCOPED_TRACE(std::string(what) + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

} // namespace

TEST(UiLayout, AnchoredRectanglesFollowTheWindowHeight) {
    uitest::UiWorld w;
    auto& canvas = w.canvas("Canvas");
    std::vector<RectTransform*> rects;
    for (const Case& c : kCases) {
        auto& r = w.rect(c.what, canvas.sceneObject(), c.anchorMin, c.position, c.size);
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        rects.push_back(&r);
    }
    for (auto [screen, pick] : {std::pair{Vec2(720, 1280), &Case::tall}, std::pair{Vec2(1080, 1920), &Case::large},
                                std::pair{Vec2(1280, 1280), &Case::square}}) {
        w.engine.input().setScreenSize(screen);
        for (std::size_t i = 0; i < std::size(kCases); ++i)
            expectRect(rects[i]->screenRect(), kCases[i].*pick, kCases[i].what, screen);
    }
}

TEST(UiLayout, ChildrenFollowTheScaleAndTurnOfTheirParents) {
    uitest::UiWorld w;
    auto& canvas = w.canvas("Canvas");
    auto& panel = w.rect("Panel", canvas.sceneObject(), {0.5f, 0.5f}, {0, 0}, {400, 400});
    panel.transform().setLocalScale(Vec3(1.5f));
    auto& corner = w.rect("Corner", panel.sceneObject(), {0, 0}, {0, 0}, {100, 100});
    corner.pivot = {0, 0};
    // The panel grows about its centre (360, 640): its corner moves from (160, 440) to (60, 340).
    expectRect(corner.screenRect(), {60, 340, 150, 150}, "scaled", {720, 1280});

    panel.transform().setLocalScale(Vec3(1.0f));
    panel.transform().setLocalEulerAngles({0, 0, 90});
    // A quarter turn counter-clockwise takes the lower left corner to the lower right.
    Vec2 c = corner.frame().center();
    EXPECT_NEAR(c.x, 360 + 150, 1e-3f);
    EXPECT_NEAR(c.y, 640 - 150, 1e-3f);
    EXPECT_TRUE(corner.frame().contains({360 + 150, 640 - 150}));
    EXPECT_FALSE(corner.frame().contains({360 - 150, 640 - 150}));
}

TEST(UiLayout, LocalPositionMirrorsTheLayoutAndMovesTheElementWhenWritten) {
    uitest::UiWorld w;
    auto& canvas = w.canvas("Canvas");
    auto& header = w.rect("Header", canvas.sceneObject(), {0, 1}, {100, -50}, {200, 100});
    // The pivot's place relative to the canvas centre, in canvas units: (-360 + 100, 640 - 50).
    header.frame();
    EXPECT_EQ(Vec2(header.transform().localPosition()), Vec2(-260, 590));

    // Code that slides an element by its local position moves it, and the anchored position follows.
    header.transform().setLocalPosition({-200, 590, 0});
    EXPECT_NEAR(header.screenRect().x, 60, 1e-3f);
    EXPECT_EQ(header.anchoredPosition, Vec2(160, -50));

    // A wider window keeps the anchored position and moves the local one with the anchor.
    w.engine.input().setScreenSize({1280, 1280});
    header.frame();
    EXPECT_EQ(Vec2(header.transform().localPosition()), Vec2(-640 + 160, 590));
}

TEST(UiLayout, WorldPositionsLieOnTheCanvasPlaneInFrontOfItsCamera) {
    uitest::UiWorld w;
    auto& canvas = w.canvas("Canvas");
    auto& top = w.rect("Top", canvas.sceneObject(), {0.5f, 1.0f}, {0, 0}, {10, 10});
    // No camera yet: one at the origin looking along +z with a 60-degree view.
    float half = 100.0f * std::tan(glm::radians(30.0f));
    Vec3 p = top.worldPosition();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, half, 1e-4f);
    EXPECT_NEAR(p.z, 100.0f, 1e-4f);

    auto& cameraObject = w.world.createObject("UI Camera");
    auto& camera = cameraObject.addComponent<Camera>();
    camera.uiCamera = true;
    camera.fieldOfView = 90.0f;
    cameraObject.transform().setPosition({5, 0, 0});
    cameraObject.transform().setEulerAngles({0, 90, 0});  // looking along +x
    EXPECT_EQ(canvas.camera(), &camera);
    p = top.worldPosition();
    EXPECT_NEAR(p.x, 105.0f, 1e-3f);
    EXPECT_NEAR(p.y, 100.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}
