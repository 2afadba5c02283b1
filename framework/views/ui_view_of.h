#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/scene_object.h"
#include "framework/views/ui_views_manager.h"

namespace GameFramework::Views {

// A screen that shows one kind of data and reports to one kind of callback. The view manager
// hands every screen the plain UIViewData and UIViewCallback; this is the one place where they
// become the screen's own types, so no screen casts them itself.
template <class Data, class Callback> class UIViewOf : public UIView {
    static_assert(std::is_base_of_v<UIViewData, Data>);
    static_assert(std::is_base_of_v<UIViewCallback, Callback>);

public:
    using DataType = Data;
    using CallbackType = Callback;

    // Data of another kind, or a callback of another kind, is a programming error:
    // std::invalid_argument naming the screen. Null stays null for either.
    void refreshPresentation(std::shared_ptr<UIViewData> data, std::shared_ptr<UIViewCallback> callback) final {
        auto typedData = std::dynamic_pointer_cast<Data>(data);
        if (data && !typedData) refuse("data", typeid(*data).name());
        auto typedCallback = std::dynamic_pointer_cast<Callback>(callback);
        if (callback && !typedCallback) refuse("callback", typeid(*callback).name());
        present(std::move(typedData), std::move(typedCallback));
    }

    // The typed form, for callers that hold the screen itself.
    virtual void present(std::shared_ptr<Data> data, std::shared_ptr<Callback> callback) = 0;

private:
    [[noreturn]] void refuse(const char* what, const char* got) const {
        throw std::invalid_argument("screen '" + sceneObject().name() + "' cannot show " + what + " of type " + got);
    }
};

// A screen whose template left one of its fields empty cannot show itself: std::logic_error
// naming the screen's object and the field.
inline void requireField(const UIView& view, const void* field, std::string_view name) {
    if (!field)
        throw std::logic_error("screen '" + view.sceneObject().name() + "': " + std::string(name) + " is not set");
}

// The typed open path: the data and callback types come from the screen's class, so a handler
// cannot hand a screen the wrong ones, and gets the screen back as its own class.
template <class View> View* asView(UIView* view) {
    if (!view) return nullptr;
    auto* typed = dynamic_cast<View*>(view);
    if (!typed)
        throw std::logic_error("screen '" + view->sceneObject().name() + "' is not a " + typeid(View).name());
    return typed;
}

template <class View> View* getView(UIViewsManager& views, std::string_view key) {
    return asView<View>(views.getView(key));
}

template <class View>
View* openView(UIViewsManager& views, std::string_view key, std::shared_ptr<typename View::DataType> data,
               std::shared_ptr<typename View::CallbackType> callback, std::optional<int> sortingLayerOrder = {}) {
    UIView* view = sortingLayerOrder ? views.openView(key, std::move(data), std::move(callback), *sortingLayerOrder)
                                     : views.openView(key, std::move(data), std::move(callback));
    return asView<View>(view);
}

template <class View>
void openViewDelayed(UIViewsManager& views, std::string_view key, std::shared_ptr<typename View::DataType> data,
                     std::shared_ptr<typename View::CallbackType> callback, float waitTimeBeforeOpen,
                     std::optional<int> sortingLayerOrder = {}) {
    if (sortingLayerOrder)
        views.openViewDelayed(key, std::move(data), std::move(callback), waitTimeBeforeOpen, *sortingLayerOrder);
    else
        views.openViewDelayed(key, std::move(data), std::move(callback), waitTimeBeforeOpen);
}

} // namespace GameFramework::Views
