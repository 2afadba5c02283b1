#include "engine/ui/open_close_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

void OpenCloseAnimation::awake() {
    group_ = getComponent<CanvasGroup>();
    if (!group_) group_ = &sceneObject().addComponent<CanvasGroup>();
    apply();
}

void OpenCloseAnimation::setOpen(bool open) {
    open_ = open;
    // A closing screen lets presses through to what is beneath it.
    if (group_) group_->blocksRaycasts = open_;
}

void OpenCloseAnimation::onDisable() {
    if (!open_) {
        progress_ = 0.0f;
        apply();
    }
}

void OpenCloseAnimation::update() {
    float target = open_ ? 1.0f : 0.0f;
    if (progress_ == target) return;
    float step = duration > 0.0f ? deltaTime() / duration : 1.0f;
    progress_ = open_ ? std::min(1.0f, progress_ + step) : std::max(0.0f, progress_ - step);
    if (std::abs(progress_ - target) < 1e-4f) progress_ = target;  // no endless last sliver
    apply();
}

void OpenCloseAnimation::apply() {
    // Eased out: quick at first, settling gently into place.
    float p = progress_;
    float eased = 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p);
    float s = closedScale + (1.0f - closedScale) * eased;
    transform().setLocalScale(Vec3(s, s, 1.0f));
    if (group_) {
        group_->alpha = eased;
        group_->blocksRaycasts = open_;
    }
}

} // namespace engine
