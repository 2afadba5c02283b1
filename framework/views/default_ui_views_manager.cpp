/*
 * Turns registered templates into screens on their first open, then shows and hides the same
 * instance afterwards. viewInstances keeps what has been built, while openViews lists the screens
 * that count as open; opening, closing and back presses consult that list. Delayed calls are
 * coroutines on taskHost that wait and then go through the ordinary openView or closeView, so the
 * state is judged when the wait is over. addView has to come before the first open of its key.
 */
#include "framework/views/default_ui_views_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "framework/helpers/helper.h"

namespace GameFramework::Views {

DefaultUIViewsManager::DefaultUIViewsManager(engine::Component& taskHost, engine::Camera* uiCamera)
    : DefaultUIViewsManager(taskHost, uiCamera, nullptr) {}

DefaultUIViewsManager::DefaultUIViewsManager(engine::Component& taskHost, engine::Camera* uiCamera,
                                             engine::Transform* viewsParent)
    : taskHost(taskHost), uiCamera(uiCamera), viewsParent(viewsParent) {
    taskHost.engine().system<engine::UiSystem>().sortingLayers().add(std::string(VIEWS_SORTING_LAYER));
}

DefaultUIViewsManager::~DefaultUIViewsManager() { *alive = false; }

void DefaultUIViewsManager::addView(std::string_view viewKey, engine::Template viewTemplate) {
    // emplace alone would silently keep the first template; the check turns a duplicate into an
    // error and leaves the first registration as it was.
    if (viewTemplates.count(viewKey))
        throw std::invalid_argument("View key '" + std::string(viewKey) + "' is registered already");
    viewTemplates.emplace(std::string(viewKey), std::move(viewTemplate));
}

UIView* DefaultUIViewsManager::getView(std::string_view key) {
    auto it = viewInstances.find(key);
    return it == viewInstances.end() ? nullptr : it->second;
}

bool DefaultUIViewsManager::isOpen(const UIView* view) const {
    return std::find(openViews.begin(), openViews.end(), view) != openViews.end();
}

UIView* DefaultUIViewsManager::openView(std::string_view key, std::shared_ptr<UIViewData> data,
                                        std::shared_ptr<UIViewCallback> callback) {
    // The order is used up even when nothing opens.
    return openView(key, std::move(data), std::move(callback), nextOrder());
}

UIView* DefaultUIViewsManager::createView(const std::string& key) {
    auto t = viewTemplates.find(key);
    if (t == viewTemplates.end() || !t->second.build) return nullptr;
    engine::World& world = taskHost.world();
    engine::SceneObject& root = world.instantiate(t->second, viewsParent);
    auto* view = root.getComponent<UIView>();
    auto* canvas = root.getComponent<engine::Canvas>();
    if (!view || !canvas) {
        Helper::Log("View '" + key + "': the root of template '" + t->second.name + "' has no " +
                    (view ? "Canvas" : "UIView"));
        // The instance is already in the world, so it is removed before giving up. Nothing went
        // into viewInstances, so the next open of the key tries again.
        world.destroyImmediate(root);
        return nullptr;
    }
    canvas->worldCamera = uiCamera;
    canvas->sortingLayerName = std::string(VIEWS_SORTING_LAYER);
    viewInstances.emplace(key, view);
    return view;
}

UIView* DefaultUIViewsManager::openView(std::string_view key, std::shared_ptr<UIViewData> data,
                                        std::shared_ptr<UIViewCallback> callback, int sortingLayerOrder) {
    UIView* view = getView(key);
    if (!view) view = createView(std::string(key));
    if (!view) return nullptr;

    // Set before the early return, so opening an open screen still moves it. With A opened at 1
    // and B at 2, opening A again gives it 3, and back() asks it first.
    view->getComponent<engine::Canvas>()->sortingOrder = sortingLayerOrder;
    if (isOpen(view)) return view;  // neither refreshed nor animated again

    // Content goes in before the screen is activated and listed. If refreshPresentation throws, as
    // UIViewOf does for data of another kind, the screen is not added to openViews.
    view->refreshPresentation(std::move(data), std::move(callback));
    view->sceneObject().setActive(true);
    openViews.push_back(view);
    if (auto* animator = view->getComponent<engine::Animator>())
        animator->setBool(VIEW_OPEN_ANIMATION_PARAMETER, true);
    return view;
}

void DefaultUIViewsManager::openViewDelayed(std::string_view key, std::shared_ptr<UIViewData> data,
                                            std::shared_ptr<UIViewCallback> callback, float waitTimeBeforeOpen) {
    // The key is copied into a string because the caller's characters may be gone when the
    // coroutine resumes; nullopt stands for the automatic order.
    taskHost.startTask(
        openViewDelayedTask(std::string(key), std::move(data), std::move(callback), waitTimeBeforeOpen, std::nullopt));
}

void DefaultUIViewsManager::openViewDelayed(std::string_view key, std::shared_ptr<UIViewData> data,
                                            std::shared_ptr<UIViewCallback> callback, float waitTimeBeforeOpen,
                                            int sortingLayerOrder) {
    taskHost.startTask(
        openViewDelayedTask(std::string(key), std::move(data), std::move(callback), waitTimeBeforeOpen, sortingLayerOrder));
}

void DefaultUIViewsManager::closeView(std::string_view key, float closeAnimationLength) {
    UIView* view = getView(key);
    if (!view || !isOpen(view)) return;
    if (auto* animator = view->getComponent<engine::Animator>()) {
        animator->setBool(VIEW_OPEN_ANIMATION_PARAMETER, false);
        taskHost.startTask(disableViewDelayedTask(view, closeAnimationLength));
    } else {
        view->sceneObject().setActive(false);
    }
    // Dropped from the list while the close animation may still be playing: back() no longer asks
    // the screen, and a new open refreshes and animates it again.
    std::erase(openViews, view);
}

void DefaultUIViewsManager::closeViewDelayed(std::string_view key, float waitTimeBeforeClose,
                                             float closeAnimationLength) {
    taskHost.startTask(closeViewDelayedTask(std::string(key), waitTimeBeforeClose, closeAnimationLength));
}

bool DefaultUIViewsManager::back() {
    // By sorting order, the way they are drawn; of two in one order the later opened is on top.
    std::vector<UIView*> byOrder(openViews.rbegin(), openViews.rend());
    // With A and B opened in turn on order 5, then C on 3, the reversed copy is C, B, A, and the
    // stable descending sort gives B, A, C. Sorting a copy also lets onBack close screens without
    // disturbing the loop below.
    std::stable_sort(byOrder.begin(), byOrder.end(), [](UIView* a, UIView* b) {
        // createView rejects a root without a Canvas, hence no null check here.
        return a->getComponent<engine::Canvas>()->sortingOrder > b->getComponent<engine::Canvas>()->sortingOrder;
    });
    for (UIView* view : byOrder)
        if (view->onBack()) return true;
    return false;
}

engine::Routine DefaultUIViewsManager::openViewDelayedTask(std::string key, std::shared_ptr<UIViewData> data,
                                                           std::shared_ptr<UIViewCallback> callback,
                                                           float waitTimeBeforeOpen,
                                                           std::optional<int> sortingLayerOrder) {
    // Copied before the wait: afterwards the manager may be destroyed, and its own member could no
    // longer be read.
    auto token = alive;
    co_await engine::WaitSeconds{waitTimeBeforeOpen};
    if (!*token) co_return;
    if (sortingLayerOrder) openView(key, std::move(data), std::move(callback), *sortingLayerOrder);
    else openView(key, std::move(data), std::move(callback));
}

engine::Routine DefaultUIViewsManager::disableViewDelayedTask(UIView* view, float closeAnimationLength) {
    auto token = alive;
    co_await engine::WaitSeconds{closeAnimationLength};
    if (!*token) co_return;
    // Opened again meanwhile: it stays.
    if (!isOpen(view)) view->sceneObject().setActive(false);
}

engine::Routine DefaultUIViewsManager::closeViewDelayedTask(std::string key, float waitTimeBeforeClose,
                                                            float closeAnimationLength) {
    auto token = alive;
    co_await engine::WaitSeconds{waitTimeBeforeClose};
    if (!*token) co_return;
    // The key is looked up only now, so a screen opened during the wait is closed and one closed
    // meanwhile is ignored.
    closeView(key, closeAnimationLength);
}

} // namespace GameFramework::Views
