#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "engine/ui/draw_list.h"

namespace engine {

class Canvas;

// Where a UI element lies on the screen after layout.
struct UiFrame {
    Vec2 pivot{0.0f};        // the element's pivot in screen pixels (bottom-left origin)
    Vec2 scale{1.0f};        // screen pixels per canvas unit along the element's own axes
    float rotation = 0.0f;   // degrees counter-clockwise, accumulated from the canvas down
    UiRect local;            // the element's rectangle in canvas units, relative to its pivot

    // The rectangle scaled into pixels, before rotation about `pivot`.
    UiRect screenRect() const;
    // A point of the element's local space (canvas units from the pivot) in screen pixels.
    Vec2 toScreen(Vec2 localPoint) const;
    Vec2 center() const { return toScreen(local.center()); }
    bool contains(Vec2 screenPoint) const;
};

// The rectangle of a UI element inside its parent's rectangle, as anchors, pivot, position and
// size in canvas units (the canvas's reference resolution, scaled to the window's height).
//
// The anchors are fractions of the parent's rectangle; when they coincide the element keeps
// `sizeDelta` as its size, when they differ it stretches with the parent and `sizeDelta` is
// added. `anchoredPosition` places the pivot relative to the anchor point.
//
// The object's own transform carries the element's scale and its rotation about z, both applied
// about the pivot. Its local position mirrors the layout: the pivot's position relative to the
// parent's pivot, in canvas units. Layout keeps that position up to date, and a local position
// written by code (say, to slide a highlight) moves the element: it is read back into
// `anchoredPosition` at the next layout. Until the first layout `anchoredPosition` is what
// counts, so templates and scene files place elements with it.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    // Fills the parent: anchors at the corners, no offset, no extra size.
    RectTransform& stretch();
    RectTransform& setAnchors(Vec2 min, Vec2 max);
    RectTransform& setAnchor(Vec2 anchor) { return setAnchors(anchor, anchor); }
    RectTransform& setPivot(Vec2 p) { pivot = p; return *this; }
    RectTransform& setPosition(Vec2 p) { anchoredPosition = p; return *this; }
    RectTransform& setSize(Vec2 s) { sizeDelta = s; return *this; }

    // Laid out now for the engine's current screen size.
    UiFrame frame();
    UiRect rect() { return frame().local; }  // canvas units, relative to the pivot
    UiRect screenRect() { return frame().screenRect(); }
    // The pivot in the world, on its canvas's plane in front of the canvas's camera (where coins
    // flying to a counter on the screen should head).
    Vec3 worldPosition();

    // The root canvas this element belongs to, if any.
    Canvas* canvas() const;
    // The nearest ancestor's rectangle, if any.
    RectTransform* parentRect() const;

    void awake() override;

    // The element's frame inside its parent's frame; also brings the transform's local
    // position and `anchoredPosition` into agreement (see above).
    UiFrame layoutIn(const UiFrame& parent);

private:
    std::optional<Vec2> writtenPosition_;
};

} // namespace engine
