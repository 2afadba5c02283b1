#pragma once

#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine {

// The tints a control applies to its target graphic in each state; each is multiplied by
// `colorMultiplier` and reached over `fadeDuration` seconds.
struct ColorBlock {
    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

// A control the player operates: interactable or not, tinting its target graphic by state.
class Selectable : public Component, public PointerHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Graphic* targetGraphic = nullptr;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Looks disabled while it has nothing to give (a video button with no video loaded), yet
    // takes presses and clicks, so that a press can still be answered.
    bool unavailable() const { return unavailable_; }
    void setUnavailable(bool unavailable);
    // Interactable, active, enabled and not inside a non-interactable canvas group.
    bool isInteractable() const;

    const ColorBlock& colors() const { return colors_; }
    void setColors(const ColorBlock& colors);

    State state() const;
    bool isPressed() const { return pressed_; }

    bool acceptsPress() const override { return isInteractable(); }
    void pointerDown(const PointerEvent&) override;
    void pointerUp(const PointerEvent&) override;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    Vec4 targetTint() const;
    void applyTint(bool instant);

    bool interactable_ = true;
    bool unavailable_ = false;
    bool pressed_ = false;
    ColorBlock colors_;
    Vec4 fadeFrom_{1.0f};
    Vec4 fadeTo_{1.0f};
    float fadeElapsed_ = 0.0f;
    bool fading_ = false;
};

} // namespace engine
