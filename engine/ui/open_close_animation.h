#pragma once

#include "engine/scene/component.h"

namespace engine {

class CanvasGroup;

// A screen's open and close animation driven by one bool: opening scales the object up from
// `closedScale` to 1 and fades its canvas group in over `duration` seconds; closing plays the
// same backwards. Reversing half way continues from where it is. A canvas group is added to the
// object if it has none.
class OpenCloseAnimation : public Component {
public:
    float duration = 0.4f;
    float closedScale = 0.85f;

    void setOpen(bool open);
    bool isOpen() const { return open_; }
    // 0 fully closed, 1 fully open.
    float progress() const { return progress_; }

    void awake() override;
    void onDisable() override;
    void update() override;

private:
    void apply();

    bool open_ = false;
    float progress_ = 0.0f;
    CanvasGroup* group_ = nullptr;
};

} // namespace engine
