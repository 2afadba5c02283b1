#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Animator;
}

// The few verbs every screen is built with, so that the screens are short and look alike: a
// screen's root, a safe area, panels, labels, big rounded buttons, toggles, a coin counter and a
// check mark. Sizes and positions are canvas units of the 720 x 1280 portrait layout; +y is up.
// Each verb names the object it makes: buttons keep their names for `T tap NAME` scripts.
namespace content::templates::kit {

using engine::Vec2;
using engine::Vec4;

// The palette: bright, flat, with a dark ink for outlines and text on light panels.
inline constexpr Vec4 kInk{0.13f, 0.17f, 0.30f, 1.0f};
inline constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vec4 kCard{1.0f, 1.0f, 1.0f, 0.97f};
inline constexpr Vec4 kGold{1.0f, 0.78f, 0.16f, 1.0f};
inline constexpr Vec4 kGreen{0.30f, 0.80f, 0.36f, 1.0f};
inline constexpr Vec4 kBlue{0.22f, 0.56f, 0.98f, 1.0f};
inline constexpr Vec4 kOrange{1.0f, 0.56f, 0.16f, 1.0f};
inline constexpr Vec4 kRed{0.95f, 0.30f, 0.32f, 1.0f};
inline constexpr Vec4 kGrey{0.62f, 0.66f, 0.74f, 1.0f};
inline constexpr Vec4 kQuietInk{0.40f, 0.45f, 0.55f, 1.0f};  // small print and captions on light cards, still readable
inline constexpr Vec4 kShade{0.05f, 0.07f, 0.15f, 0.62f};  // behind dialogs
inline constexpr Vec4 kDisabled{0.66f, 0.68f, 0.72f, 1.0f};  // the face of a button that cannot be pressed now

// Anchors.
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};
inline constexpr Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vec2 kBottomRight{1.0f, 0.0f};

// Where a widget goes inside its parent.
struct Place {
    Vec2 anchor = kCenter;
    Vec2 position{0.0f};
    Vec2 size{100.0f};
};

// A button that shows it is held: its face sinks onto the darker lip below it while a finger is
// down on it, and turns grey while it cannot be pressed (a tint alone leaves a green button a
// darker green, which still reads as pressable).
class RoundedButton : public engine::Button {
public:
    engine::RectTransform* face = nullptr;
    engine::Image* lip = nullptr;
    float depth = 10.0f;  // how far the face stands above the lip
    // Graphics that take the face's tint: a text button's label and icon, having no face to show.
    std::vector<engine::Graphic*> tintedWithFace;

    void pointerDown(const engine::PointerEvent& e) override;
    void pointerUp(const engine::PointerEvent& e) override;
    void onDisable() override;
    // The lip takes the face's tint, so a pressed button is darker all through; a face that can
    // be seen greys with its lip while the button cannot be pressed.
    void update() override;

private:
    void sink(bool down);
    void grey(bool greyed);
    bool sunk_ = false;
    bool greyed_ = false;
    Vec4 faceColor_{1.0f};
    Vec4 lipColor_{1.0f};
    Vec4 outlineColor_{1.0f};
};

// Shrinks a label's font until its text fits its rectangle (a one-line label across, a wrapped
// one down), to half its designed size at the least, so that the longest translation stays on
// its button or panel; a new text starts again from the designed size. Only drawn text is
// measured: headless runs leave the sizes as designed.
class FitText : public engine::Component {
public:
    engine::Text* text = nullptr;
    float designSize = 40.0f;

    void update() override;

private:
    std::string fitted_;  // the text the size was last set for
};

// The root of a screen: a canvas on the views' layer filling the window, the screen's view
// component and, when `animated`, the open and close animation on the bool "Open".
void screenRoot(engine::SceneObject& root, bool animated);
template <class View> View& screen(engine::SceneObject& root, bool animated = true) {
    screenRoot(root, animated);
    return root.addComponent<View>();
}

// A plain rectangle to group and place other widgets.
engine::SceneObject& node(engine::SceneObject& parent, std::string_view name, const Place& place);
// The part of the screen that keeps clear of notches and fits narrow windows (SafeAreaFitter):
// everything but a screen's backdrop goes inside it.
engine::SceneObject& safeArea(engine::SceneObject& root);
// A full-screen shade that dims the game behind a dialog and keeps presses from reaching it.
engine::Image& shade(engine::SceneObject& root, Vec4 color = kShade);
// A rounded panel; it only shows (presses go through it) unless `blocksPresses`.
engine::Image& panel(engine::SceneObject& parent, std::string_view name, const Place& place, Vec4 color,
                     float radius = 36.0f, float outline = 0.0f, bool blocksPresses = false);
// A label for texts from the language tables: bold, wrapped inside its rectangle, and smaller when
// a translation needs more lines than the rectangle holds (FitText).
engine::Text& label(engine::SceneObject& parent, std::string_view name, const Place& place, float fontSize,
                    Vec4 color = kWhite, engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
// A label that stays on one line (a button's, a title's) and gets smaller when a translation is
// wider than its rectangle, rather than breaking a word.
engine::Text& line(engine::SceneObject& parent, std::string_view name, const Place& place, float fontSize,
                   Vec4 color = kWhite, engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
// One of the procedural icons.
engine::Image& icon(engine::SceneObject& parent, std::string_view name, engine::UiIcon which, const Place& place,
                    Vec4 color = kWhite);

// A big rounded button: lip, face, and on the face an icon and/or a label (either may be left
// out: UiIcon::None, fontSize 0).
struct ButtonParts {
    RoundedButton& button;
    engine::Image& face;
    engine::Text* label = nullptr;
    engine::Image* icon = nullptr;
};
ButtonParts button(engine::SceneObject& parent, std::string_view name, const Place& place, Vec4 color,
                   engine::UiIcon which = engine::UiIcon::None, float fontSize = 52.0f);
// A round icon button with a mark shown while its setting is on (the view shows or hides it).
struct ToggleParts {
    RoundedButton& button;
    engine::Image& onMark;
};
ToggleParts toggle(engine::SceneObject& parent, std::string_view name, const Place& place, Vec4 color,
                   engine::UiIcon which);
// The coin balance: a pill with a coin and the number; `coin` is where flying coins land.
struct CoinCounterParts {
    engine::Text& number;
    engine::RectTransform& coin;
};
CoinCounterParts coinCounter(engine::SceneObject& parent, std::string_view name, const Place& place);
// A box the player ticks, with a label beside it; `check` is the tick, shown while ticked.
struct CheckMarkParts {
    RoundedButton& button;
    engine::Image& check;
    engine::Text& label;
};
CheckMarkParts checkMark(engine::SceneObject& parent, std::string_view name, const Place& place);

// An Animator on `object` with one bool parameter: true unrolls the object sideways from its
// pivot and fades it in, false rolls it back (the home screen's settings strip).
engine::Animator& unrollAnimation(engine::SceneObject& object, std::string_view parameter, float duration = 0.25f);

} // namespace content::templates::kit
