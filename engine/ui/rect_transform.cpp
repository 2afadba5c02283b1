/*
 * Computes where UI elements lie on the screen, on demand and without a cache. Asking for a frame
 * recurses through the ancestors' rectangles to the root canvas; on the way back each element
 * resolves its anchors in its parent's local rectangle and hands down its pivot, scale and
 * rotation. Asking is not read-only: layout also brings local positions and `anchoredPosition`
 * into agreement along that path.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    float r = glm::radians(degrees);
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The z angle of a rotation that turns only about z (UI elements turn in the screen's plane).
float screenAngle(const Quat& q) {
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
    return eulerFromQuat(q).z;
}

} // namespace

UiRect UiFrame::screenRect() const {
    return {pivot.x + local.x * scale.x, pivot.y + local.y * scale.y, local.width * scale.x, local.height * scale.y};
}

Vec2 UiFrame::toScreen(Vec2 localPoint) const { return pivot + rotate(localPoint * scale, rotation); }

bool UiFrame::contains(Vec2 screenPoint) const {
    // An element scaled to nothing has no inverse mapping, and the division below would fail.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    // Undoes toScreen in reverse order: shift, turn back, then divide by the scale.
    Vec2 p = rotate(screenPoint - pivot, -rotation) / scale;
    return local.contains(p);
}

RectTransform& RectTransform::stretch() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    anchoredPosition = Vec2(0.0f);
    sizeDelta = Vec2(0.0f);
    return *this;
}

RectTransform& RectTransform::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
}

Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    for (SceneObject* o = &sceneObject(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) root = c;
    return root;
}

RectTransform* RectTransform::parentRect() const {
    for (SceneObject* o = sceneObject().parent(); o; o = o->parent())
        if (auto* r = o->getComponent<RectTransform>()) return r;
    return nullptr;
}

void RectTransform::awake() {
    // Give code that reads local positions right after instantiation the laid-out value.
    if (canvas()) frame();
}

UiFrame RectTransform::frame() {
    Canvas* root = canvas();
    Vec2 screen = engine().input().screenSize();
    if (!root) {
        // Outside any canvas: a rectangle of its own size around its position, in pixels.
        UiFrame f;
        f.local = {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
        f.pivot = anchoredPosition;
        return f;
    }
    // The canvas's own object takes its frame from the canvas, which also ends the recursion
    // started by its children.
    if (&root->sceneObject() == &sceneObject()) return root->rootFrame(screen);
    RectTransform* parent = parentRect();
    UiFrame parentFrame = parent ? parent->frame() : root->rootFrame(screen);
    return layoutIn(parentFrame);
}

Vec3 RectTransform::worldPosition() {
    UiFrame f = frame();
    Canvas* root = canvas();
    if (!root) return transform().position();
    return root->screenToWorld(f.pivot, engine().input().screenSize());
}

UiFrame RectTransform::layoutIn(const UiFrame& parent) {
    const UiRect& p = parent.local;
    Vec2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // With a parent 1000 wide, anchors at 0 and 1 and a `sizeDelta` of -40, the width is 960; with
    // equal anchors the span is 0 and `sizeDelta` alone remains.
    Vec2 size = aMax - aMin + sizeDelta;
    Vec2 reference = aMin + (aMax - aMin) * pivot;

    // A local position written since the last layout moves the element.
    Transform& t = transform();
    Vec3 local = t.localPosition();
    // On the first layout nothing has been recorded yet, so `anchoredPosition` wins over the
    // transform.
    if (writtenPosition_ && (local.x != writtenPosition_->x || local.y != writtenPosition_->y))
        anchoredPosition = Vec2(local.x, local.y) - reference;
    Vec2 pivotInParent = reference + anchoredPosition;
    if (local.x != pivotInParent.x || local.y != pivotInParent.y)
        t.setLocalPosition(Vec3(pivotInParent, local.z));
    // Remembered so that the next layout can tell a position written by other code from its own.
    writtenPosition_ = pivotInParent;

    UiFrame f;
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    f.pivot = parent.toScreen(pivotInParent);
    Vec3 s = t.localScale();
    f.scale = parent.scale * Vec2(s.x, s.y);
    f.rotation = parent.rotation + screenAngle(t.localRotation());
    return f;
}

} // namespace engine
