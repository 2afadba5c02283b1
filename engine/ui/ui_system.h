#pragma once

#include "engine/core/function_ref.h"

#include <functional>
#include <utility>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine {

// The UI facility: sorting layers, the text rasteriser, layout, the routing of touches to the
// UI and the draw list. Get it with engine.system<UiSystem>(); every canvas makes sure it exists.
//
// Routing, once per frame: a finger that goes down is tested against everything that takes
// presses (graphics with raycastTarget, buttons, sliders, scroll-snap controls, press areas)
// from the top down, topmost first: highest sorting layer, then highest sorting order, then
// last in the hierarchy. Only the topmost element under the finger is hit; from it the press
// climbs the hierarchy to the first interactable control (button, slider, scroll-snap control),
// which takes it. Non-interactable controls let it climb on. When no control takes it, the first
// press area on the way gets it; otherwise nothing does. A finger that moves further than the
// drag threshold hands itself to the nearest control on the way that follows drags (a scroll
// snap under a shop item's button); the button then neither stays pressed nor clicks. Release
// over the element pressed, without a drag, clicks it.
//
// The rest of the game asks touchTakenByUi(fingerId) / anyTouchTakenByUi(): a finger counts as
// taken from the frame it went down on a control until it lifts. Presses on press areas and on
// plain graphics are not taken. Routing runs in the systems' step of the frame, or earlier, the
// first time in a frame that anyone asks whether a touch was taken, so an every-frame update can
// ask on the very frame a finger goes down.
class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    Engine& engine() const { return engine_; }

    SortingLayers& sortingLayers() { return sortingLayers_; }

    // The writing system of the texts on screen (the language's); picks the fonts.
    TextScript textScript = TextScript::Latin;
    // Our fonts (engine/text) unless replaced; null draws no text.
    void setTextRasterizer(UiTextRasterizer rasterizer);
    const UiTextRasterizer& textRasterizer() const { return rasterizer_; }
    std::uint64_t rasterizerGeneration() const { return rasterizerGeneration_; }

    // Pixels a finger may travel before a press becomes a drag.
    float dragThreshold = 10.0f;

    // Routes this frame's touches (once a frame; later calls in the same frame do nothing).
    void processInput();
    bool touchTakenByUi(int fingerId);
    bool anyTouchTakenByUi();

    // The topmost element under a screen point that presses would hit, if any.
    SceneObject* raycast(Vec2 screenPoint);

    // The centre in pixels of the topmost active UI object of that name, for scripted taps.
    std::optional<Vec2> findCenter(const std::string& name);
    ScriptedInput::TapResolver tapResolver();

    void buildDrawList(Vec2 screenSize, UiDrawList& out);

    void events() override;

    // Called by a pointer handler that goes away.
    void forget(PointerHandler& handler);
    // Called by canvases as they become active and inactive.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    struct Element {
        SceneObject* object;
        UiFrame frame;
        bool clipped;
        UiRect clip;
        bool shield = false;  // a shielding canvas's whole screen, beneath its own elements
    };
    struct Finger {
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
        PointerHandler* press = nullptr;       // gets up and click
        PointerHandler* dragger = nullptr;     // would follow a drag
        bool dragging = false;
        bool taken = false;
        bool ended = false;  // lifted this frame; forgotten at the next routing
    };

    // What a traversal of the canvases sees of each element, in drawing order.
    struct Visit {
        Canvas& canvas;
        SceneObject& object;
        const UiFrame& frame;
        float canvasScale;
        float alpha;
        bool raycasts;
        bool clipped;
        UiRect clip;
    };
    using CanvasVisitor = FunctionRef<void(Canvas&, int sortingLayerRank)>;
    using ElementVisitor = FunctionRef<void(const Visit&)>;

    // Root canvases of the loaded scenes in drawing order.
    void collectCanvases(std::vector<Canvas*>& out);
    // Lays out every active element of every canvas, back to front.
    void traverse(Vec2 screenSize, const CanvasVisitor& onCanvas, const ElementVisitor& onElement);
    void visit(Canvas& canvas, SceneObject& object, const UiFrame& frame, float canvasScale, float alpha,
               bool raycasts, bool clipped, UiRect clip, const ElementVisitor& onElement);
    void collectHits(Vec2 screenSize);
    const Element* topmostAt(Vec2 point) const;

    void press(const Touch& touch);
    void moveFinger(Finger& finger, const Touch& touch);
    void releaseFinger(Finger& finger, const Touch& touch, bool click);
    PointerEvent eventFor(const Finger& finger, const Touch& touch) const;
    bool alive(PointerHandler* handler) const;
    void track(PointerHandler* handler);

    Engine& engine_;
    SortingLayers sortingLayers_;
    UiTextRasterizer rasterizer_;
    std::uint64_t rasterizerGeneration_ = 1;
    std::uint64_t routedFrame_ = ~std::uint64_t{0};
    std::vector<Element> hits_;
    std::vector<Element> shields_;
    // Fingers down, by id; a flat list kept at its size so a press allocates nothing.
    std::vector<std::pair<int, Finger>> fingers_;
    std::vector<std::pair<int, Finger>>::iterator findFinger(int fingerId);
    std::set<PointerHandler*> tracked_;
    std::set<std::string> reportedLayers_;
    std::vector<Canvas*> canvasScratch_;
    std::vector<Canvas*> canvases_;  // enabled canvases, in no particular order
};

} // namespace engine
