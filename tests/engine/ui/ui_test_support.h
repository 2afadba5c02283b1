/*
 * Gives UI tests a running engine and short helpers that build canvases, rectangles and buttons in
 * its world. A test inherits or creates the struct, builds its hierarchy, then steps frames and
 * simulates mouse presses. The helpers return references to the new components so that tests can
 * adjust them afterwards.
 */
#pragma once

#include <ostream>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/press_area.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
// googletest finds this through argument-dependent lookup, so it must stay in the namespace of
// UiRect.
inline void PrintTo(const UiRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
} // namespace engine

namespace uitest {

// An engine with a 720x1280 screen and helpers that build UI the way templates do.
struct UiWorld {
    // Must be declared before the two references below, which are initialised from it.
    engine::Engine engine;
    engine::World& world = engine.world();
    engine::UiSystem& ui = engine.system<engine::UiSystem>();

    UiWorld() { engine.input().setScreenSize({720, 1280}); }

    engine::Canvas& canvas(const std::string& name, int order = 0, const std::string& layer = "Default") {
        auto& o = world.createObject(name);
        auto& c = o.addComponent<engine::Canvas>();
        c.sortingOrder = order;
        c.sortingLayerName = layer;
        o.addComponent<engine::RectTransform>();
        return c;
    }
    // One anchor point is given; stretched elements change anchorMax afterwards. Anchor {1, 0}
    // with position {-100, 100} centres an element at (620, 100) on the default screen.
    engine::RectTransform& rect(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size) {
        auto& o = world.createObject(name, &parent.transform());
        auto& r = o.addComponent<engine::RectTransform>();
        r.setAnchor(anchor).setPosition(position).setSize(size);
        return r;
    }
    engine::Button& button(const std::string& name, engine::SceneObject& parent, engine::Vec2 position,
                           engine::Vec2 size = {200, 100}) {
        auto& r = rect(name, parent, {0.5f, 0.5f}, position, size);
        auto& image = r.sceneObject().addComponent<engine::Image>();
        auto& b = r.sceneObject().addComponent<engine::Button>();
        b.targetGraphic = &image;
        return b;
    }

    void frame() { engine.step(1.0f / 60.0f); }
    // A press and release at a pixel, a frame each, as a finger would.
    void tap(engine::Vec2 at) {
        // The frame in between lets the press be routed before the release arrives.
        engine.input().press(engine::Input::kMouse, at);
        frame();
        engine.input().release(engine::Input::kMouse);
        frame();
    }
};

} // namespace uitest
