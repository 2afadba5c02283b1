/*
 * Derives a control's state from its flags whenever it is asked for, and fades the target graphic
 * towards that state's colour. The setters and pointer calls change a flag and then call
 * applyTint, which either snaps or starts a fade that update carries on. update also compares the
 * wanted tint with the fade's goal each frame, because a canvas group can change the state without
 * calling in here.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

void Selectable::setInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // Drops the press, so a control made interactable again does not come back looking held.
    if (!interactable) pressed_ = false;
    applyTint(false);
}

void Selectable::setUnavailable(bool unavailable) {
    if (unavailable_ == unavailable) return;
    unavailable_ = unavailable;
    applyTint(false);
}

bool Selectable::isInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    for (SceneObject* o = &sceneObject(); o; o = o->parent())
        if (auto* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

void Selectable::setColors(const ColorBlock& colors) {
    colors_ = colors;
    applyTint(false);
}

Selectable::State Selectable::state() const {
    if (!isInteractable() || unavailable_) return State::Disabled;
    if (pressed_) return State::Pressed;
    return State::Normal;
}

Vec4 Selectable::targetTint() const {
    Vec4 c = colors_.normalColor;
    switch (state()) {
    case State::Highlighted: c = colors_.highlightedColor; break;
    case State::Pressed: c = colors_.pressedColor; break;
    case State::Selected: c = colors_.selectedColor; break;
    case State::Disabled: c = colors_.disabledColor; break;
    case State::Normal: break;
    }
    return c * colors_.colorMultiplier;
}

void Selectable::applyTint(bool instant) {
    if (!targetGraphic) return;
    Vec4 to = targetTint();
    if (instant || colors_.fadeDuration <= 0.0f || !isActiveAndEnabled()) {
        targetGraphic->setTint(to);
        fadeTo_ = to;
        fading_ = false;
        return;
    }
    // A fade already heading for this colour runs on; restarting it would reset its elapsed time.
    // Otherwise the new fade starts from the tint shown now, so a change half way does not jump.
    if (fading_ && to == fadeTo_) return;
    fadeFrom_ = targetGraphic->tint();
    fadeTo_ = to;
    fadeElapsed_ = 0.0f;
    fading_ = true;
}

void Selectable::pointerDown(const PointerEvent&) {
    pressed_ = true;
    applyTint(false);
}

void Selectable::pointerUp(const PointerEvent&) {
    pressed_ = false;
    applyTint(false);
}

void Selectable::onEnable() { applyTint(true); }

void Selectable::onDisable() { pressed_ = false; }

void Selectable::update() {
    if (!targetGraphic) return;
    // A canvas group above may have changed what the state is.
    if (targetTint() != fadeTo_) applyTint(false);
    if (!fading_) return;
    fadeElapsed_ += deltaTime();
    // With a duration of 0.1 s, 0.025 s gives t = 0.25: a channel going from 1 to 0.78 shows
    // 0.945.
    float t = std::min(1.0f, fadeElapsed_ / colors_.fadeDuration);
    targetGraphic->setTint(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
    if (t >= 1.0f) fading_ = false;
}

} // namespace engine
