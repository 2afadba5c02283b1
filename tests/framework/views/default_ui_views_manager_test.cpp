/*
 * Drives a views manager inside a real engine and checks what opening, closing and delaying
 * screens do to their data, drawing order and visibility. The fixture registers five templates
 * under string keys; a test opens them by key, steps the engine in frames of 1/60 s to let delays
 * and animations run, then looks at the view. RecordingView keeps the data and callback it was
 * handed, which tells a fresh presentation apart from a mere change of order.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/view_animation.h"
#include "framework/views/default_ui_views_manager.h"

using namespace GameFramework::Views;
using engine::SceneObject;

namespace {

struct Host : engine::Component {};

struct Data : UIViewData {
    int value;
    explicit Data(int v) : value(v) {}
};
struct Callback : UIViewCallback {};

// Remembers what it was shown.
struct RecordingView : UIView {
    int refreshes = 0;
    std::shared_ptr<UIViewData> data;
    std::shared_ptr<UIViewCallback> callback;
    void refreshPresentation(std::shared_ptr<UIViewData> d, std::shared_ptr<UIViewCallback> c) override {
        ++refreshes;
        data = std::move(d);
        callback = std::move(c);
    }
    // Casts without a check, so screens here must be opened with a Data or null; null reads as -1.
    int shown() const { return data ? static_cast<Data&>(*data).value : -1; }
};

// The builder puts the Canvas and the view on the root itself, where the tests look them up. The
// 0.4 s of the "Open" animation matches the close time the tests pass to closeView.
engine::Template screen(std::string name, bool animated) {
    return {std::move(name), [animated](SceneObject& root) {
                root.addComponent<engine::Canvas>();
                root.addComponent<RecordingView>();
                root.transform().setLocalPosition({0, 0, 100});
                if (animated) engine::addOpenCloseAnimation(root, "Open", 0.4f);
            }};
}

// Member order matters: world comes from engine, the host and camera from world, and the manager
// takes both. Destruction runs backwards, so the manager goes before the engine that its host and
// camera live in.
struct ViewsManager : ::testing::Test {
    engine::Engine engine;
    engine::World& world = engine.world();
    Host& host = world.createObject("Game Manager").addComponent<Host>();
    SceneObject& cameraObject = world.createObject("UI Camera");
    engine::Camera& camera = cameraObject.addComponent<engine::Camera>();
    DefaultUIViewsManager manager{host, &camera, &cameraObject.transform()};

    ViewsManager() {
        // Moved off the origin so that local and world placement differ: a screen that kept its
        // world position (0, 0, 100) under this camera would read (0, -50, 100) locally.
        cameraObject.transform().setPosition({0, 50, 0});
        manager.addView("home_view", screen("HomeView", false));
        manager.addView("completed_view", screen("CompletedView", true));
        manager.addView("score_view", screen("ScoreView", true));
        manager.addView("empty_view", engine::Template{"Nothing", {}});
        manager.addView("broken_view", engine::Template{"Broken", [](SceneObject& root) {
                                                            root.addComponent<engine::Canvas>();
                                                        }});
    }
    // Leaves out the order argument, which makes it an automatic open. A failed open gives null
    // through the cast too, so callers can compare with nullptr.
    RecordingView* open(std::string_view key, int value) {
        return static_cast<RecordingView*>(manager.openView(key, std::make_shared<Data>(value), nullptr));
    }
    static int order(UIView* view) { return view->getComponent<engine::Canvas>()->sortingOrder; }
    // Adding 0.5 rounds to the nearest whole frame, so a product just below a whole number does
    // not lose one: 0.7 s is 42 frames, 0.1 s is 6.
    void seconds(float s) {
        for (int frames = static_cast<int>(s * 60.0f + 0.5f); frames > 0; --frames) engine.step(1.0f / 60.0f);
    }
};

} // namespace

TEST_F(ViewsManager, FirstOpenMakesTheScreenUnderTheCameraOnTheViewsLayerAndShowsTheData) {
    EXPECT_EQ(manager.getView("home_view"), nullptr);  // registered, never opened
    EXPECT_EQ(manager.getView("unknown"), nullptr);
    auto callback = std::make_shared<Callback>();
    auto* view = static_cast<RecordingView*>(manager.openView("home_view", std::make_shared<Data>(7), callback));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->refreshes, 1);
    EXPECT_EQ(view->shown(), 7);
    EXPECT_EQ(view->callback, callback);
    EXPECT_TRUE(view->sceneObject().activeInHierarchy());
    // Placed under the camera with the template's own local layout.
    EXPECT_EQ(view->transform().parent(), &cameraObject.transform());
    EXPECT_EQ(view->transform().localPosition(), engine::Vec3(0, 0, 100));
    auto* canvas = view->getComponent<engine::Canvas>();
    EXPECT_EQ(canvas->worldCamera, &camera);
    EXPECT_EQ(canvas->sortingLayerName, "Views");
    EXPECT_EQ(canvas->sortingOrder, 1);
    EXPECT_EQ(manager.getOpenViews(), std::vector<UIView*>{view});
    EXPECT_EQ(manager.getView("home_view"), view);
}

TEST_F(ViewsManager, AutomaticOrdersCountUpEvenForKeysThatOpenNothing) {
    EXPECT_EQ(order(open("home_view", 1)), 1);
    EXPECT_EQ(open("unknown", 0), nullptr);      // uses up 2
    EXPECT_EQ(open("empty_view", 0), nullptr);   // uses up 3
    EXPECT_EQ(order(open("completed_view", 2)), 4);
    // Explicit orders stay as given and leave the count alone.
    EXPECT_EQ(order(manager.openView("score_view", nullptr, nullptr, 800)), 800);
    // home_view took 1, the two failures 2 and 3, completed_view 4; the explicit 800 did not
    // become the last order.
    EXPECT_EQ(manager.getLastOrderInSortingLayer(), 4);
    EXPECT_EQ(manager.getView("empty_view"), nullptr);
    EXPECT_EQ(world.findObject("Nothing"), nullptr);
}

TEST_F(ViewsManager, OpeningAnOpenScreenAgainChangesOnlyItsOrder) {
    RecordingView* view = open("home_view", 1);
    auto* again = static_cast<RecordingView*>(manager.openView("home_view", std::make_shared<Data>(2), nullptr, 55));
    EXPECT_EQ(again, view);
    EXPECT_EQ(order(view), 55);
    // The second Data(2) is dropped because the screen is already open. To show new data it has to
    // be closed first, as the reopening of completed_view below does.
    EXPECT_EQ(view->refreshes, 1);
    EXPECT_EQ(view->shown(), 1);
    EXPECT_EQ(manager.getOpenViews().size(), 1u);
    // An automatic open of the open screen takes the next order, 2, and still shows nothing new.
    EXPECT_EQ(order(open("home_view", 3)), 2);
    EXPECT_EQ(view->refreshes, 1);
}

TEST_F(ViewsManager, ADelayedAutomaticOpenTakesItsOrderWhenItFires) {
    manager.openViewDelayed("completed_view", std::make_shared<Data>(5), nullptr, 0.8f);
    manager.openViewDelayed("score_view", nullptr, nullptr, 0.8f, 800);
    RecordingView* home = open("home_view", 1);
    EXPECT_EQ(order(home), 1);
    seconds(0.7f);
    EXPECT_EQ(manager.getView("completed_view"), nullptr);
    seconds(0.1f);
    auto* completed = static_cast<RecordingView*>(manager.getView("completed_view"));
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(order(completed), 2);  // drawn above the screen opened while it waited
    EXPECT_EQ(completed->shown(), 5);
    EXPECT_EQ(order(manager.getView("score_view")), 800);
    EXPECT_EQ(manager.getOpenViews().size(), 3u);
}

TEST_F(ViewsManager, AnimatedScreensStayUpForTheirCloseAnimationAndReopeningKeepsThemUp) {
    RecordingView* view = open("completed_view", 1);
    auto* animator = view->getComponent<engine::Animator>();
    EXPECT_TRUE(animator->getBool("Open"));
    seconds(0.5f);
    // Closing does two things at different times: it drops the screen from the open list and
    // clears the animator's flag now, and hides the object 0.4 s later.
    manager.closeView("completed_view", 0.4f);
    EXPECT_FALSE(animator->getBool("Open"));
    EXPECT_TRUE(manager.getOpenViews().empty());
    seconds(0.2f);
    EXPECT_TRUE(view->sceneObject().activeSelf());  // closing
    // Open again half way through: the pending hiding leaves it alone.
    EXPECT_EQ(open("completed_view", 2), view);
    // A closing screen counts as closed, so this open presents its data again, unlike an open of a
    // screen that is still up.
    EXPECT_EQ(view->refreshes, 2);
    EXPECT_EQ(view->shown(), 2);
    // Together with the 0.2 s before, this runs past the 0.4 s at which the first close would have
    // hidden the object.
    seconds(0.5f);
    EXPECT_TRUE(view->sceneObject().activeSelf());
    EXPECT_TRUE(animator->getBool("Open"));

    manager.closeView("completed_view", 0.4f);
    seconds(0.4f);
    EXPECT_FALSE(view->sceneObject().activeSelf());
    EXPECT_EQ(manager.getView("completed_view"), view);  // kept for the next opening
}

TEST_F(ViewsManager, AScreenWithoutAnimationHidesAtOnce) {
    RecordingView* view = open("home_view", 1);
    // The 0.4 s is ignored here, since there is no close animation to wait for: the object is
    // hidden without a single frame being stepped.
    manager.closeView("home_view", 0.4f);
    EXPECT_FALSE(view->sceneObject().activeSelf());
    EXPECT_TRUE(manager.getOpenViews().empty());
}

TEST_F(ViewsManager, ClosingWhatIsNotOpenDoesNothingAndSaysNothing) {
    engine::Log::setQuiet(true);
    engine::Log::clearRecent();
    manager.closeView("home_view", 0.4f);  // registered, never opened
    manager.closeView("unknown", 0.4f);
    RecordingView* view = open("home_view", 1);
    manager.closeView("home_view", 0.4f);
    view->sceneObject().setActive(true);   // shown by hand: still not open for the manager
    // The manager goes by its own list of open screens and not by the active flag, so the object
    // stays up.
    manager.closeView("home_view", 0.4f);
    EXPECT_TRUE(view->sceneObject().activeSelf());
    EXPECT_TRUE(engine::Log::recent().empty());
    engine::Log::setQuiet(false);
}

TEST_F(ViewsManager, DelayedCloseWaitsThenPlaysTheCloseAnimation) {
    RecordingView* view = open("completed_view", 1);
    // Two waits follow each other: 48 frames until the close starts, then 24 for the animation,
    // during which the screen is off the open list but still active.
    manager.closeViewDelayed("completed_view", 0.8f, 0.4f);
    seconds(0.7f);
    EXPECT_EQ(manager.getOpenViews().size(), 1u);
    seconds(0.1f);
    EXPECT_TRUE(manager.getOpenViews().empty());
    EXPECT_TRUE(view->sceneObject().activeSelf());
    seconds(0.4f);
    EXPECT_FALSE(view->sceneObject().activeSelf());
}

TEST_F(ViewsManager, ATemplateWithoutAViewIsLoggedAndOpensNothing) {
    engine::Log::setQuiet(true);
    engine::Log::clearRecent();
    EXPECT_EQ(open("broken_view", 1), nullptr);
    EXPECT_EQ(manager.getView("broken_view"), nullptr);
    EXPECT_EQ(world.findObject("Broken"), nullptr);
    auto lines = engine::Log::recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("broken_view"), std::string::npos);
    EXPECT_NE(lines[0].find("UIView"), std::string::npos);
    engine::Log::setQuiet(false);
}

TEST_F(ViewsManager, RegisteringAKeyTwiceIsRefused) {
    EXPECT_THROW(manager.addView("home_view", screen("Other", false)), std::invalid_argument);
}

TEST_F(ViewsManager, PendingTasksEndWithTheManagerAndWithTheScene) {
    {
        // Its host outlives this block, so the delayed open can only be stopped by the manager's
        // own end, which comes before the 0.2 s are over.
        DefaultUIViewsManager shortLived(host, &camera);
        shortLived.addView("home_view", screen("Transient", false));
        shortLived.openViewDelayed("home_view", nullptr, nullptr, 0.2f);
    }
    seconds(0.5f);
    EXPECT_EQ(world.findObject("Transient"), nullptr);

    // Now the manager lives on and the scene is what goes. One step carries out the requested
    // load, long before the delayed open is due.
    manager.openViewDelayed("home_view", nullptr, nullptr, 0.2f);
    world.registerScene("Next", [](engine::World&, engine::Scene&) {});
    world.loadScene("Next");
    engine.step(1.0f / 60.0f);
    seconds(0.5f);
    EXPECT_EQ(world.findObject("HomeView"), nullptr);
}
