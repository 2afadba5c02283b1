#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "framework/views/ui_views_manager.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace GameFramework::Views {

// Puts every screen on the "Views" sorting layer, rendered by the UI camera, under `viewsParent`
// when given. Delayed opens and closes are tasks of `taskHost`: they end with its scene, and with
// this manager. Unregistered keys, empty templates and closes of screens that are not open are
// ignored without a word; a template whose root lacks a UIView or a Canvas is a designer's error,
// logged with the key and opened as none.
class DefaultUIViewsManager : public UIViewsManager {
public:
    DefaultUIViewsManager(engine::Component& taskHost, engine::Camera* uiCamera);
    DefaultUIViewsManager(engine::Component& taskHost, engine::Camera* uiCamera, engine::Transform* viewsParent);
    ~DefaultUIViewsManager() override;
    DefaultUIViewsManager(const DefaultUIViewsManager&) = delete;
    DefaultUIViewsManager& operator=(const DefaultUIViewsManager&) = delete;

    // Registering a key twice is a caller's error: std::invalid_argument.
    void addView(std::string_view viewKey, engine::Template viewTemplate) override;
    UIView* getView(std::string_view key) override;
    UIView* openView(std::string_view key, std::shared_ptr<UIViewData> data,
                     std::shared_ptr<UIViewCallback> callback) override;
    UIView* openView(std::string_view key, std::shared_ptr<UIViewData> data, std::shared_ptr<UIViewCallback> callback,
                     int sortingLayerOrder) override;
    void openViewDelayed(std::string_view key, std::shared_ptr<UIViewData> data,
                         std::shared_ptr<UIViewCallback> callback, float waitTimeBeforeOpen) override;
    void openViewDelayed(std::string_view key, std::shared_ptr<UIViewData> data,
                         std::shared_ptr<UIViewCallback> callback, float waitTimeBeforeOpen,
                         int sortingLayerOrder) override;
    void closeView(std::string_view key, float closeAnimationLength) override;
    void closeViewDelayed(std::string_view key, float waitTimeBeforeClose, float closeAnimationLength) override;
    bool back() override;

    // The screens open now, in the order they were opened.
    const std::vector<UIView*>& getOpenViews() const { return openViews; }
    int getLastOrderInSortingLayer() const { return lastOrderInSortingLayer; }

private:
    engine::Routine openViewDelayedTask(std::string key, std::shared_ptr<UIViewData> data,
                                        std::shared_ptr<UIViewCallback> callback, float waitTimeBeforeOpen,
                                        std::optional<int> sortingLayerOrder);
    engine::Routine disableViewDelayedTask(UIView* view, float closeAnimationLength);
    engine::Routine closeViewDelayedTask(std::string key, float waitTimeBeforeClose, float closeAnimationLength);
    int nextOrder() { return ++lastOrderInSortingLayer; }
    UIView* createView(const std::string& key);
    bool isOpen(const UIView* view) const;

    std::map<std::string, engine::Template, std::less<>> viewTemplates;
    std::map<std::string, UIView*, std::less<>> viewInstances;
    std::vector<UIView*> openViews;
    engine::Component& taskHost;
    engine::Camera* uiCamera;
    engine::Transform* viewsParent;
    int lastOrderInSortingLayer = 0;
    // Pending tasks check it after their wait: they may outlive the manager on a host that lives on.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace GameFramework::Views
