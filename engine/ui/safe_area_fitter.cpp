#include "engine/ui/safe_area_fitter.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void SafeAreaFitter::fitNow() {
    Input& input = engine().input();
    Input::SafeAreaInsets in = input.safeAreaInsets();
    fit(input.screenSize(), in.left, in.right, in.top, in.bottom);
}

void SafeAreaFitter::fit(Vec2 screen, float left, float right, float top, float bottom) {
    auto* rect = getComponent<RectTransform>();
    if (!rect || screen.x <= 0.0f || screen.y <= 0.0f) return;
    // Insets larger than the screen leave a sliver, never a negative rectangle.
    auto fraction = [](float v, float extent) { return std::clamp(v / extent, 0.0f, 1.0f); };
    float l = (edges & Left) ? fraction(left, screen.x) : 0.0f;
    float r = (edges & Right) ? 1.0f - fraction(right, screen.x) : 1.0f;
    float b = (edges & Bottom) ? fraction(bottom, screen.y) : 0.0f;
    float t = (edges & Top) ? 1.0f - fraction(top, screen.y) : 1.0f;
    r = std::max(r, l);
    t = std::max(t, b);

    // The area's size in canvas units: the canvas is as tall as its reference, as wide as the
    // window's shape allows.
    Vec2 units = screen;
    if (Canvas* canvas = rect->canvas()) units = canvas->size(screen);
    Vec2 area{(r - l) * units.x, (t - b) * units.y};

    float scale = 1.0f;
    if (designWidth > 0.0f && area.x > 0.0f && area.x < designWidth) scale = area.x / designWidth;
    fittedScale_ = scale;

    rect->setAnchors({l, b}, {r, t});
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, 0.0f};
    // Scaled down, the panel lays out in a larger rectangle that covers the area once scaled.
    rect->sizeDelta = {area.x / scale - area.x, area.y / scale - area.y};
    Vec3 s = transform().localScale();
    if (s.x != scale || s.y != scale) transform().setLocalScale(Vec3(scale, scale, 1.0f));
}

} // namespace engine
