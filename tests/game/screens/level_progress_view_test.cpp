/*
 * Tests the in-level progress view on its own, with a small template built in code instead of the
 * full screen. open() creates the view through the views manager, and redraw() hands it fresh data
 * made from the model. The view shows model changes only when it is given data, so the tests
 * change the model first and redraw afterwards. The last test checks that wrong data, a wrong
 * callback and an unset field are refused with an exception.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "framework/views/default_ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/screens/progress/level_progress_view_data.h"
#include "game/screens/progress/level_progress_view_script.h"

using namespace RolvexGame::Screens;
using RolvexGame::Model::GameModel;
using RolvexGame::Model::LevelState;

namespace {

// Carries nothing; the views manager just needs a component to be built on.
struct Host : engine::Component {};

// Enough of the screen's template for the view: two labels and a slider.
engine::Template progressTemplate() {
    return {"LevelProgressView", [](engine::SceneObject& root) {
                root.addComponent<engine::Canvas>();
                root.addComponent<engine::RectTransform>();
                auto& view = root.addComponent<LevelProgressViewScript>();
                engine::World& w = root.world();
                // The fields are wired by hand, and each must be set: drawing with an empty one
                // throws, as the last test shows.
                view.levelTextLeft = &w.createObject("Left", &root.transform()).addComponent<engine::Text>();
                view.levelTextRight = &w.createObject("Right", &root.transform()).addComponent<engine::Text>();
                auto& bar = w.createObject("Progress", &root.transform());
                bar.addComponent<engine::RectTransform>();
                view.progressSlider = &bar.addComponent<engine::Slider>();
                // The bar only displays progress, so the player must not be able to drag it.
                view.progressSlider->setInteractable(false);
            }};
}

struct ProgressView : ::testing::Test {
    // Members are built in this order and need it: host and camera are made in the engine's world,
    // and views takes both. At the end views is destroyed before the engine it relies on.
    engine::Engine engine;
    Host& host = engine.world().createObject("Game Manager").addComponent<Host>();
    engine::Camera& camera = engine.world().createObject("UI Camera").addComponent<engine::Camera>();
    GameFramework::Views::DefaultUIViewsManager views{host, &camera, &camera.transform()};
    GameModel model;

    // The template has to be registered under this name before open() can ask for it.
    ProgressView() { views.addView(GameConstants::LEVEL_PROGRESS_VIEW, progressTemplate()); }
    LevelProgressViewScript* open() {
        return GameFramework::Views::openView<LevelProgressViewScript>(
            views, GameConstants::LEVEL_PROGRESS_VIEW, std::make_shared<LevelProgressViewData>(model), nullptr);
    }
    void redraw(LevelProgressViewScript& view) {
        view.refreshPresentation(std::make_shared<LevelProgressViewData>(model), nullptr);
    }
};

} // namespace

TEST_F(ProgressView, ShowsTheDisplayedLevelTheNextOneAndTheShareOfThePath) {
    // The right label is levelDisplay + 1 and the bar is the percentage divided by 100. With level
    // 1 shown as 31 the labels read 31 and 32, so neither may come from level.
    struct {
        int level, levelDisplay;
        float percent;
        const char *left, *right;
        float bar;
    } cases[] = {
        {1, 1, 0.0f, "1", "2", 0.0f},              // the start of a level: empty
        {7, 7, 41.9f, "7", "8", 41.9f / 100.0f},   // proportional, not rounded
        {5, 5, 63.0f, "5", "6", 0.63f},            // a bonus level reads like any other
        {30, 30, 100.0f, "30", "31", 1.0f},        // the end: full, and 31 follows 30
        {1, 31, 12.5f, "31", "32", 0.125f},        // after the wrap the display keeps counting
    };
    model.gameSettings.level = 1;
    model.gameSettings.levelDisplay = 1;
    LevelProgressViewScript* view = open();
    ASSERT_NE(view, nullptr);
    for (auto c : cases) {
        model.gameSettings.level = c.level;
        model.gameSettings.levelDisplay = c.levelDisplay;
        model.playerBall.distanceTravelledPercentage = c.percent;
        redraw(*view);
        EXPECT_EQ(view->levelTextLeft->text, c.left);
        EXPECT_EQ(view->levelTextRight->text, c.right);
        // An exact comparison, unlike the EXPECT_FLOAT_EQ in the next test. The view has to do the
        // same float division as the table; multiplying by 0.01f could differ in the last bit.
        EXPECT_EQ(view->progressSlider->value(), c.bar) << c.percent;
    }
}

TEST_F(ProgressView, OpeningDrawsItOnceAndTheBarResumesFromWhereTheBallStopped) {
    model.gameSettings.levelDisplay = 12;
    model.playerBall.distanceTravelledPercentage = 20.0f;
    LevelProgressViewScript* view = open();
    ASSERT_NE(view, nullptr);
    // No redraw() has run yet, so these values come from the opening itself.
    EXPECT_EQ(view->levelTextLeft->text, "12");
    EXPECT_FLOAT_EQ(view->progressSlider->value(), 0.2f);

    // A failed level leaves it where it was; after a continue the ball rolls on from there.
    model.playerBall.distanceTravelledPercentage = 55.0f;
    model.levelState = LevelState::LevelFailed;
    // The model already says 55, but the view was given no new data and keeps showing 20 percent.
    EXPECT_FLOAT_EQ(view->progressSlider->value(), 0.2f);
    model.levelState = LevelState::LevelPlaying;
    model.playerBall.distanceTravelledPercentage = 56.0f;
    redraw(*view);
    EXPECT_FLOAT_EQ(view->progressSlider->value(), 0.56f);
}

TEST_F(ProgressView, RefusesOtherDataAndATemplateThatLeftAFieldEmpty) {
    LevelProgressViewScript* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_THROW(view->refreshPresentation(nullptr, nullptr), std::invalid_argument);
    // The plain base class is valid view data but of the wrong kind, and is refused just like
    // null.
    EXPECT_THROW(view->refreshPresentation(std::make_shared<GameFramework::Views::UIViewData>(), nullptr),
                 std::invalid_argument);
    // A callback of another screen's kind is refused by the same one check.
    struct Other : GameFramework::Views::UIViewCallback {};
    EXPECT_THROW(view->refreshPresentation(std::make_shared<LevelProgressViewData>(model), std::make_shared<Other>()),
                 std::invalid_argument);
    view->progressSlider = nullptr;
    // std::invalid_argument is itself a std::logic_error, so the type alone would not tell an
    // empty field from refused data. The message decides: it has to name the field and the view.
    try {
        redraw(*view);
        FAIL() << "no error for the empty field";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("progressSlider"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("LevelProgressView"), std::string::npos);
    }
}
