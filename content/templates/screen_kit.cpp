/*
 * Builds interface widgets out of scene objects, each placed under a parent the caller passes in.
 * The widgets rest on node, which makes a placed rectangle on its parent's layer, and on small
 * helpers that put an image or a text on it; toggle starts from a finished button. Callers get
 * back references into the scene, to set texts and marks later. Two components keep working after
 * the build: RoundedButton moves and recolours its face and lip, and FitText shrinks text over
 * several updates. The root must be prepared first, since children copy its layer when they are
 * made.
 */
#include "content/templates/screen_kit.h"

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/view_animation.h"
#include "engine/ui/safe_area_fitter.h"
#include "framework/views/ui_views_manager.h"

namespace content::templates::kit {

namespace {

// Alpha is left alone, so a fully transparent button gets a transparent lip and outline too.
Vec4 darker(Vec4 c, float k = 0.72f) { return {c.x * k, c.y * k, c.z * k, c.w}; }

engine::Image& image(engine::SceneObject& o, Vec4 color, float radius, bool raycast) {
    auto& img = o.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.raycastTarget = raycast;
    return img;
}

} // namespace

// The face moves relative to where it stands, so sunk_ must let each move happen once: a pointerUp
// followed by onDisable would otherwise lift it twice. For the same reason depth must not change
// while the face is down.
void RoundedButton::sink(bool down) {
    if (!face || down == sunk_) return;
    sunk_ = down;
    engine::Vec3 p = face->transform().localPosition();
    face->transform().setLocalPosition(engine::Vec3(p.x, p.y + (down ? -depth : depth), p.z));
}

void RoundedButton::pointerDown(const engine::PointerEvent& e) {
    Button::pointerDown(e);
    sink(true);
}

void RoundedButton::pointerUp(const engine::PointerEvent& e) {
    Button::pointerUp(e);
    sink(false);
}

// A button disabled under a finger may get no pointerUp, so the face is raised here as well.
void RoundedButton::onDisable() {
    Button::onDisable();
    sink(false);
}

// Swaps the real colours of face and lip for grey ones and puts them back later. The colours are
// saved at the moment of greying, so a colour given to the face while it is grey is lost when the
// button is enabled again.
void RoundedButton::grey(bool greyed) {
    auto* faceImage = dynamic_cast<engine::Image*>(targetGraphic);
    // A text button (no face to be seen) and a check box keep their colours.
    if (!face || !faceImage || greyed == greyed_ || (!greyed_ && faceImage->color.w <= 0.0f)) return;
    greyed_ = greyed;
    if (greyed) {
        faceColor_ = faceImage->color;
        outlineColor_ = faceImage->outlineColor;
        faceImage->color = {kDisabled.x, kDisabled.y, kDisabled.z, faceColor_.w};
        faceImage->outlineColor = darker(kDisabled, 0.85f);
        if (lip) {
            lipColor_ = lip->color;
            lip->color = darker(kDisabled);
            // Only the lip's red, green and blue turn grey; its own alpha stays, as the face's
            // does above.
            lip->color.w = lipColor_.w;
        }
    } else {
        faceImage->color = faceColor_;
        faceImage->outlineColor = outlineColor_;
        if (lip) lip->color = lipColor_;
    }
}

void RoundedButton::update() {
    Button::update();
    grey(state() == State::Disabled);
    if (!targetGraphic) return;
    // Tint is separate from the colours that grey swaps, so both can apply at once. Comparing
    // first means setTint is called only when the tint differs.
    if (lip && lip->tint() != targetGraphic->tint()) lip->setTint(targetGraphic->tint());
    for (engine::Graphic* g : tintedWithFace)
        if (g->tint() != targetGraphic->tint()) g->setTint(targetGraphic->tint());
}

void screenRoot(engine::SceneObject& root, bool animated) {
    // Set before any child exists: node copies the parent's layer once, at creation.
    root.setLayer(engine::kUiLayer);
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.sortingLayerName = std::string(GameFramework::Views::VIEWS_SORTING_LAYER);
    root.addComponent<engine::RectTransform>().stretch();
    if (animated)
        engine::addOpenCloseAnimation(root, std::string(GameFramework::Views::VIEW_OPEN_ANIMATION_PARAMETER));
}

engine::SceneObject& node(engine::SceneObject& parent, std::string_view name, const Place& place) {
    engine::SceneObject& o = parent.world().createObject(std::string(name), &parent.transform());
    o.setLayer(parent.layer());
    o.addComponent<engine::RectTransform>().setAnchor(place.anchor).setPosition(place.position).setSize(place.size);
    return o;
}

engine::SceneObject& safeArea(engine::SceneObject& root) {
    engine::SceneObject& area = node(root, "SafeArea", {});
    // An empty Place means a centred 100 x 100 rectangle, which stretch then replaces with the
    // parent's full area.
    area.getComponent<engine::RectTransform>()->stretch();
    area.addComponent<engine::SafeAreaFitter>();
    return area;
}

engine::Image& shade(engine::SceneObject& root, Vec4 color) {
    engine::SceneObject& o = node(root, "Shade", {});
    o.getComponent<engine::RectTransform>()->stretch();
    // The image is a raycast target even though it has no action: that is what stops presses from
    // passing through.
    return image(o, color, 0.0f, true);
}

engine::Image& panel(engine::SceneObject& parent, std::string_view name, const Place& place, Vec4 color, float radius,
                     float outline, bool blocksPresses) {
    engine::Image& img = image(node(parent, name, place), color, radius, blocksPresses);
    img.outlineWidth = outline;
    img.outlineColor = kInk;
    return img;
}

void FitText::update() {
    if (!text) return;
    if (text->text != fitted_) {
        fitted_ = text->text;
        text->fontSize = designSize;
        // The bitmap may still show the old text or size, so measuring waits for a later update.
        return;
    }
    const auto& bitmap = text->bitmap();
    auto* rect = getComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!bitmap || !canvas || text->fontSize <= designSize * 0.5f) return;
    // The bitmap is measured in pixels and the rectangle in canvas units, so the rectangle is
    // scaled up before comparing. One pixel of slack absorbs rounding: 200 units at a scale of 1.5
    // allow 301 pixels.
    float k = canvas->scaleFactor(engine().input().screenSize());
    engine::UiRect r = rect->rect();
    bool over = text->wrap ? static_cast<float>(bitmap->height) > r.height * k + 1.0f
                           : static_cast<float>(bitmap->width) > r.width * k + 1.0f;
    if (over) text->fontSize = std::max(designSize * 0.5f, text->fontSize * 0.9f);
}

namespace {

engine::Text& fittedText(engine::SceneObject& parent, std::string_view name, const Place& place, float fontSize,
                         Vec4 color, engine::TextAlignment alignment, bool wrap) {
    engine::SceneObject& o = node(parent, name, place);
    auto& text = o.addComponent<engine::Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = alignment;
    text.wrap = wrap;
    text.raycastTarget = false;
    auto& fit = o.addComponent<FitText>();
    fit.text = &text;
    // The same size as the text starts with; FitText returns to it for each new text and takes
    // half of it as the floor.
    fit.designSize = fontSize;
    return text;
}

} // namespace

engine::Text& label(engine::SceneObject& parent, std::string_view name, const Place& place, float fontSize, Vec4 color,
                    engine::TextAlignment alignment) {
    return fittedText(parent, name, place, fontSize, color, alignment, true);
}

engine::Text& line(engine::SceneObject& parent, std::string_view name, const Place& place, float fontSize, Vec4 color,
                   engine::TextAlignment alignment) {
    return fittedText(parent, name, place, fontSize, color, alignment, false);
}

engine::Image& icon(engine::SceneObject& parent, std::string_view name, engine::UiIcon which, const Place& place,
                    Vec4 color) {
    engine::Image& img = image(node(parent, name, place), color, 0.0f, false);
    img.icon = which;
    img.preserveAspect = true;
    return img;
}

ButtonParts button(engine::SceneObject& parent, std::string_view name, const Place& place, Vec4 color,
                   engine::UiIcon which, float fontSize) {
    engine::SceneObject& root = node(parent, name, place);
    // Half the shorter side gives fully round ends: a 300 x 100 button gets a radius of 50, a
    // square one becomes a circle.
    float radius = std::min(place.size.x, place.size.y) * 0.5f;
    auto& rounded = root.addComponent<RoundedButton>();
    rounded.lip = &image(root, darker(color), radius, true);

    engine::SceneObject& faceObject = node(root, "Face", {});
    auto& faceRect = *faceObject.getComponent<engine::RectTransform>();
    faceRect.stretch();
    // The face is shorter than the root by depth and raised by half of it, so its top edges meet
    // and the lip shows below. With a height of 100 and a depth of 10 the face covers 10 to 100,
    // and 0 to 90 when sunk.
    faceRect.sizeDelta = {0.0f, -rounded.depth};
    faceRect.anchoredPosition = {0.0f, rounded.depth * 0.5f};
    engine::Image& face = image(faceObject, color, radius, true);
    face.outlineWidth = 4.0f;
    face.outlineColor = darker(color, 0.85f);
    rounded.face = &faceRect;
    rounded.targetGraphic = &face;
    engine::ColorBlock colors;
    colors.pressedColor = {0.86f, 0.86f, 0.86f, 1.0f};
    colors.disabledColor = {1.0f, 1.0f, 1.0f, 1.0f};  // the face turns grey instead (RoundedButton::grey)
    rounded.setColors(colors);

    ButtonParts parts{rounded, face};
    bool hasLabel = fontSize > 0.0f;
    if (which != engine::UiIcon::None) {
        float side = place.size.y * 0.62f;
        // Beside a label the icon sits 26 units in from the left edge; alone it is centred. At a
        // height of 100 its side is 62, so it covers 26 to 88.
        Place at{hasLabel ? Vec2{0.0f, 0.5f} : kCenter, {hasLabel ? side * 0.5f + 26.0f : 0.0f, 0.0f}, {side, side}};
        parts.icon = &icon(faceObject, "Icon", which, at);
    }
    if (hasLabel) {
        float left = parts.icon ? place.size.y * 0.62f + 30.0f : 24.0f;
        // The label fills what the icon leaves, with 24 units free on the right, and its centre
        // shifts by half the difference of the margins. On a 400 x 100 button with an icon, left
        // is 92, the width 284 and the shift 34, so it covers 92 to 376.
        Place at{kCenter, {(left - 24.0f) * 0.5f, 0.0f}, {place.size.x - left - 24.0f, place.size.y - 8.0f}};
        parts.label = &line(faceObject, "Label", at, fontSize);
    }
    if (color.w <= 0.0f) {
        // A text button: its text and icon show the press, deeper than a face's tint would.
        colors.pressedColor = {0.55f, 0.55f, 0.55f, 1.0f};
        rounded.setColors(colors);
        if (parts.label) rounded.tintedWithFace.push_back(parts.label);
        if (parts.icon) rounded.tintedWithFace.push_back(parts.icon);
    }
    return parts;
}

ToggleParts toggle(engine::SceneObject& parent, std::string_view name, const Place& place, Vec4 color,
                   engine::UiIcon which) {
    // A font size of 0 leaves out the label, which also centres the icon.
    ButtonParts b = button(parent, name, place, color, which, 0.0f);
    // Off: the icon is crossed out; the view shows the "on" mark while the setting is on, which
    // hides the cross under a clean icon.
    engine::SceneObject& faceObject = b.face.sceneObject();
    float side = place.size.y * 0.62f;
    engine::Image& cross = icon(faceObject, "Off", engine::UiIcon::Close, {kCenter, {0, 0}, {side, side}}, kRed);
    cross.color.w = 0.9f;
    // Made after the cross so that it lies over it, and given the face's colour and corners so
    // that it looks like the bare face. As a child of the face it sinks along with it.
    engine::Image& on = panel(faceObject, "On", {}, b.face.color, b.face.cornerRadius);
    on.sceneObject().getComponent<engine::RectTransform>()->stretch();
    on.outlineWidth = b.face.outlineWidth;
    on.outlineColor = b.face.outlineColor;
    icon(on.sceneObject(), "Icon", which, {kCenter, {0, 0}, {side, side}});
    return {b.button, on};
}

CoinCounterParts coinCounter(engine::SceneObject& parent, std::string_view name, const Place& place) {
    // Dark enough that the white digits stay legible over the palest scene behind them.
    engine::Image& pill = panel(parent, name, place, {0.07f, 0.09f, 0.14f, 0.72f}, place.size.y * 0.5f);
    engine::SceneObject& o = pill.sceneObject();
    float side = place.size.y + 16.0f;
    // The coin is larger than the pill and overhangs its left end. At a height of 64 its side is
    // 80 and its centre 28, so it covers -12 to 68; left below is that same right edge, 68, where
    // the number's rectangle begins.
    engine::Image& coin = icon(o, "Coin", engine::UiIcon::Coin, {{0.0f, 0.5f}, {side * 0.35f, 0.0f}, {side, side}}, kGold);
    float left = side * 0.85f;
    engine::Text& number = line(o, "Number", {kCenter, {left * 0.5f - 10.0f, 0.0f}, {place.size.x - left - 20.0f, place.size.y}},
                                 place.size.y * 0.62f, kWhite, engine::TextAlignment::MiddleRight);
    return {number, *coin.sceneObject().getComponent<engine::RectTransform>()};
}

CheckMarkParts checkMark(engine::SceneObject& parent, std::string_view name, const Place& place) {
    engine::SceneObject& row = node(parent, name, place);
    auto& rounded = row.addComponent<RoundedButton>();
    rounded.depth = 0.0f;  // a box on a row: it tints, it does not sink
    // Alpha 0 keeps it unseen while it still catches presses; the box, the tick and the label let
    // them through.
    engine::Image& hit = image(row, {1.0f, 1.0f, 1.0f, 0.0f}, 0.0f, true);  // the whole row takes the press
    (void)hit;
    float side = place.size.y;
    engine::Image& box = panel(row, "Box", {{0.0f, 0.5f}, {side * 0.5f, 0.0f}, {side, side}}, kWhite, 16.0f, 5.0f);
    rounded.targetGraphic = &box;
    engine::Image& check = icon(box.sceneObject(), "Check", engine::UiIcon::Check, {kCenter, {0, 4}, {side * 0.9f, side * 0.9f}}, kGreen);
    // Starts 20 units past the box and ends at the row's right edge: in a 400 x 60 row it covers
    // 80 to 400.
    engine::Text& text = line(row, "Label", {kCenter, {side * 0.5f + 10.0f, 0.0f}, {place.size.x - side - 20.0f, place.size.y}},
                               place.size.y * 0.55f, kInk, engine::TextAlignment::MiddleLeft);
    return {rounded, check, text};
}

engine::Animator& unrollAnimation(engine::SceneObject& object, std::string_view parameter, float duration) {
    auto controller = std::make_shared<engine::AnimatorController>(object.name() + "Unroll");
    std::string p(parameter);
    controller->addBool(p, false);
    // Unrolled `shown` of the way from its pivot, faded in, pressable only when fully out.
    auto pose = [](engine::SceneObject& o, float shown, bool showing) {
        // Eases out, fast at first and slow at the end: half of the way in time is already 0.75 of
        // the width and alpha. The scale stops at 0.001 because a zero scale cannot be inverted.
        float e = 1.0f - (1.0f - shown) * (1.0f - shown);
        o.transform().setLocalScale(engine::Vec3(std::max(e, 0.001f), 1.0f, 1.0f));
        if (auto* g = o.getComponent<engine::CanvasGroup>()) {
            g->alpha = e;
            // Both conditions matter: Hide also begins fully shown, but must refuse presses from
            // its first moment.
            g->blocksRaycasts = showing && shown >= 1.0f;
            g->interactable = g->blocksRaycasts;
        }
    };
    engine::AnimatorLayer& layer = controller->addLayer("Base");
    layer.addState("Hidden", {"Hidden", 1.0f, true, [pose](float, float, engine::SceneObject& o) { pose(o, 0, false); }});
    layer.addState("Show", {"Show", duration, false, [pose](float, float n, engine::SceneObject& o) { pose(o, n, true); }});
    // Runs the same pose backwards and ends in the look of Hidden, so no transition back to Hidden
    // is needed; Show can follow directly from here.
    layer.addState("Hide",
                   {"Hide", duration, false, [pose](float, float n, engine::SceneObject& o) { pose(o, 1.0f - n, false); }});
    layer.setDefaultState("Hidden");
    layer.addTransition("Hidden", "Show").when(p, true);
    layer.addTransition("Show", "Hide").when(p, false);
    layer.addTransition("Hide", "Show").when(p, true);
    if (!object.getComponent<engine::CanvasGroup>()) object.addComponent<engine::CanvasGroup>();
    // Comes after the CanvasGroup is there, as pose skips the fade without one. It hides the
    // object at once rather than leaving it at full size until the animator first runs.
    pose(object, 0.0f, false);
    return object.addComponent<engine::Animator>(std::move(controller));
}

} // namespace content::templates::kit
