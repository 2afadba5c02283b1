#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace GameFramework::Views {

// What a screen shows; each screen defines its own.
class UIViewData {
public:
    virtual ~UIViewData() = default;
};

// Whom a screen tells about its buttons; each screen defines its own.
class UIViewCallback {
public:
    virtual ~UIViewCallback() = default;
};

// A screen. Its root object also carries a Canvas and, optionally, an Animator with the bool
// "Open" playing its open and close animation. The view holds on to the data and the callback it
// was last given (either may be null) for as long as it needs them.
class UIView : public engine::Component {
public:
    virtual void refreshPresentation(std::shared_ptr<UIViewData> data, std::shared_ptr<UIViewCallback> callback) = 0;
    // A back press (Escape, a pad's B, a phone's back key): does what the screen's close or back
    // button does and answers true, or false when it has none.
    virtual bool onBack() { return false; }
};

} // namespace GameFramework::Views
