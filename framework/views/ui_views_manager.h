#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/template.h"
#include "framework/views/ui_view.h"

namespace GameFramework::Views {

// The sorting layer of every screen, and the animation parameter that opens and closes one.
inline constexpr std::string_view VIEWS_SORTING_LAYER = "Views";
inline constexpr std::string_view VIEW_OPEN_ANIMATION_PARAMETER = "Open";

// Opens and closes screens by key. A screen is made from its template the first time it is
// opened and kept afterwards: closing only hides it.
class UIViewsManager {
public:
    virtual ~UIViewsManager() = default;

    virtual void addView(std::string_view viewKey, engine::Template viewTemplate) = 0;
    // The screen made for the key, open or closed; null if it was never opened.
    virtual UIView* getView(std::string_view key) = 0;
    // Opens on the next automatic sorting order, above every screen opened that way before.
    virtual UIView* openView(std::string_view key, std::shared_ptr<UIViewData> data,
                             std::shared_ptr<UIViewCallback> callback) = 0;
    virtual UIView* openView(std::string_view key, std::shared_ptr<UIViewData> data,
                             std::shared_ptr<UIViewCallback> callback, int sortingLayerOrder) = 0;
    // Open after a wait in game time; the automatic order is taken when the wait is over.
    virtual void openViewDelayed(std::string_view key, std::shared_ptr<UIViewData> data,
                                 std::shared_ptr<UIViewCallback> callback, float waitTimeBeforeOpen) = 0;
    virtual void openViewDelayed(std::string_view key, std::shared_ptr<UIViewData> data,
                                 std::shared_ptr<UIViewCallback> callback, float waitTimeBeforeOpen,
                                 int sortingLayerOrder) = 0;
    // Plays the close animation and hides the screen once it has run.
    virtual void closeView(std::string_view key, float closeAnimationLength) = 0;
    virtual void closeViewDelayed(std::string_view key, float waitTimeBeforeClose, float closeAnimationLength) = 0;
    // Hands a back press to the open screens, the topmost first, until one takes it; false when
    // none does.
    virtual bool back() = 0;
};

} // namespace GameFramework::Views
