/*
 * Walks the UI tree to lay it out, and derives from that one walk both what is drawn and what a
 * finger hits. traverse puts the root canvases in paint order and visit descends through each,
 * handing the inherited frame, alpha and clip to a callback; buildDrawList, collectHits and
 * findCenter supply such callbacks. Touches are routed once a frame, by whichever of events or the
 * two touch queries runs first: hits_ is rebuilt, then each touch is matched with its entry in
 * fingers_. Fingers hold handlers by raw pointer, so tracked_ and forget must stay in step with
 * them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>

#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace engine {

namespace {

UiRect intersect(const UiRect& a, const UiRect& b) {
    Vec2 lo = glm::max(a.min(), b.min());
    Vec2 hi = glm::min(a.max(), b.max());
    Vec2 size = glm::max(hi - lo, Vec2(0.0f));
    return {lo.x, lo.y, size.x, size.y};
}

// What a component is to the UI, worked out once per type: layout walks every component of every
// element each frame, and a dynamic_cast per question would cost more than the layout itself.
enum UiKind : std::uint8_t { kGraphic = 1, kHandler = 2, kGroup = 4, kMask = 8, kRect = 16 };

// The result is a set of bits, since one component can be several kinds at once: a graphic that
// also handles presses returns kGraphic | kHandler, which is 3.
std::uint8_t kindOf(const Component& c) {
    auto workOut = [&c] {
        auto* p = const_cast<Component*>(&c);
        return static_cast<std::uint8_t>((dynamic_cast<Graphic*>(p) ? kGraphic : 0) |
                                         (dynamic_cast<PointerHandler*>(p) ? kHandler : 0) |
                                         (dynamic_cast<CanvasGroup*>(p) ? kGroup : 0) |
                                         (dynamic_cast<RectMask*>(p) ? kMask : 0) |
                                         (dynamic_cast<RectTransform*>(p) ? kRect : 0));
    };
    // An open-addressed table keyed by the type's identity, of a fixed size so that the first
    // sight of a type mid-level allocates nothing: a scene has a few dozen component types,
    // asked about thousands of times a frame. A type that finds no room is worked out each time.
    struct Slot {
        const std::type_info* type = nullptr;
        std::uint8_t kind = 0;
    };
    constexpr std::size_t kSlots = 256, kProbes = 16;
    static std::array<Slot, kSlots> table;  // main thread only
    const std::type_info* type = &typeid(c);
    const std::size_t home = reinterpret_cast<std::uintptr_t>(type) >> 4;
    // Probing wraps round the table: a home slot of 250 looks at 250..255 and then 0..9. Entries
    // are not removed, so an empty slot proves that the type has not been stored yet and can be
    // filled at once.
    for (std::size_t probe = 0; probe < kProbes; ++probe) {
        Slot& slot = table[(home + probe) % kSlots];
        if (slot.type == type) return slot.kind;
        if (!slot.type) {
            slot = {type, workOut()};
            return slot.kind;
        }
    }
    return workOut();
}

// `kind` must be the bit that stands for T, because the static_cast is not checked. Destroyed
// components are skipped but disabled ones are returned, so callers test enabled() themselves.
template <class T> T* firstOfKind(const SceneObject& o, std::uint8_t kind) {
    for (auto& c : o.components())
        if ((kindOf(*c) & kind) && !c->isDestroyed()) return static_cast<T*>(c.get());
    return nullptr;
}

// Graphics that take presses, or handlers of presses, make an element something presses hit.
bool takesRaycasts(const SceneObject& o) {
    for (auto& c : o.components()) {
        std::uint8_t k = kindOf(*c);
        if (!(k & (kGraphic | kHandler)) || c->isDestroyed() || !c->enabled()) continue;
        // A handler counts whatever its raycastTarget says. Past this line the component must be a
        // graphic, which is what makes the static_cast below valid.
        if (k & kHandler) return true;
        if (static_cast<Graphic*>(c.get())->raycastTarget) return true;
    }
    return false;
}

// PointerHandler and Component are unrelated bases, so getting from one to the other takes a
// dynamic_cast through the complete object.
Component* componentOf(PointerHandler* h) { return dynamic_cast<Component*>(h); }

} // namespace

// More fingers than a hand has, and more elements that take presses than a screen shows; a
// further one only grows the list.
constexpr std::size_t kFingersReserved = 10;
constexpr std::size_t kHitsReserved = 64;

UiSystem::UiSystem(Engine& engine) : engine_(engine), rasterizer_(makeFontTextRasterizer()) {
    fingers_.reserve(kFingersReserved);
    hits_.reserve(kHitsReserved);
}

// A linear search, as there are only a few fingers. The iterator is good until fingers_ next grows
// or is erased from.
std::vector<std::pair<int, UiSystem::Finger>>::iterator UiSystem::findFinger(int fingerId) {
    return std::find_if(fingers_.begin(), fingers_.end(), [fingerId](const auto& f) { return f.first == fingerId; });
}

UiSystem::~UiSystem() {
    // Handlers may outlive the system, so their way back to it is cut here.
    for (PointerHandler* h : tracked_) h->tracker_ = nullptr;
}

void UiSystem::setTextRasterizer(UiTextRasterizer rasterizer) {
    rasterizer_ = std::move(rasterizer);
    ++rasterizerGeneration_;
}

// ---------------------------------------------------------------- layout

void UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
    // Room to sort every canvas, taken now rather than at the first press mid-level.
    if (canvasScratch_.capacity() < canvases_.capacity()) canvasScratch_.reserve(canvases_.capacity());
}

void UiSystem::removeCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

namespace {

// Root first: the chain of objects from a scene root down to `o`.
void chainOf(const SceneObject* o, std::vector<const SceneObject*>& out) {
    out.clear();
    for (; o; o = o->parent()) out.push_back(o);
    std::reverse(out.begin(), out.end());
}

// An object that is not in the list gets the list's size, which places it after all listed ones.
template <class List> std::size_t indexIn(const List& list, const SceneObject* o) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o) return i;
    return list.size();
}

// Whether `a` comes before `b` in a depth-first walk of the loaded scenes.
bool earlierInHierarchy(const World& world, const SceneObject& a, const SceneObject& b) {
    std::vector<const SceneObject*> ca, cb;
    chainOf(&a, ca);
    chainOf(&b, cb);
    if (ca[0] != cb[0]) {
        const Scene* sa = ca[0]->scene();
        const Scene* sb = cb[0]->scene();
        if (sa != sb) {
            // A scene missing from the world's list keeps the index one past the end and so sorts
            // last.
            std::size_t ia = world.scenes().size(), ib = ia;
            for (std::size_t i = 0; i < world.scenes().size(); ++i) {
                if (world.scenes()[i].get() == sa) ia = i;
                if (world.scenes()[i].get() == sb) ib = i;
            }
            return ia < ib;
        }
        return sa && indexIn(sa->roots(), ca[0]) < indexIn(sa->roots(), cb[0]);
    }
    // Finds where the two chains part. For root/x/y and root/x/z the loop stops at depth 2, and y
    // and z are compared by their places among the children of x.
    std::size_t depth = 1;
    while (depth < ca.size() && depth < cb.size() && ca[depth] == cb[depth]) ++depth;
    if (depth == ca.size()) return true;   // a is an ancestor of b
    if (depth == cb.size()) return false;
    const auto& siblings = ca[depth - 1]->children();
    return indexIn(siblings, ca[depth]) < indexIn(siblings, cb[depth]);
}

} // namespace

// Fills `out` with the root canvases from bottom to top. A canvas inside another is left out
// because the outer one's walk already reaches it; listing it too would visit its elements twice.
void UiSystem::collectCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled() || c->isDestroyed()) continue;
        SceneObject* parent = c->sceneObject().parent();
        if (parent && parent->getComponentInParent<Canvas>()) continue;  // part of an outer canvas
        out.push_back(c);
    }
    // insert reports whether the name is new, so a missing layer is logged once rather than every
    // frame.
    for (Canvas* c : out)
        if (sortingLayers_.rank(c->sortingLayerName) < 0 && reportedLayers_.insert(c->sortingLayerName).second)
            Log::write("Canvas '" + c->sceneObject().name() + "': no sorting layer named '" + c->sortingLayerName +
                       "'; drawn on 'Default'");
    auto rankOf = [this](const Canvas* c) { return std::max(0, sortingLayers_.rank(c->sortingLayerName)); };
    const World& world = engine_.world();
    // Layer decides first, then sorting order, then place in the hierarchy. The hierarchy test
    // builds two parent chains, so it is left for canvases that tie on the other two.
    std::sort(out.begin(), out.end(), [&](const Canvas* a, const Canvas* b) {
        int ra = rankOf(a), rb = rankOf(b);
        if (ra != rb) return ra < rb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return earlierInHierarchy(world, a->sceneObject(), b->sceneObject());
    });
}

// Elements arrive in paint order, parents before children and lower canvases before higher ones,
// so a later element lies on top. `onCanvas` may be empty, `onElement` may not. A callback must
// not start another traversal: it would refill canvasScratch_ while this loop is reading it.
void UiSystem::traverse(Vec2 screenSize, const CanvasVisitor& onCanvas, const ElementVisitor& onElement) {
    collectCanvases(canvasScratch_);
    for (Canvas* canvas : canvasScratch_) {
        int rank = std::max(0, sortingLayers_.rank(canvas->sortingLayerName));
        if (onCanvas) onCanvas(*canvas, rank);
        UiFrame root = canvas->rootFrame(screenSize);
        visit(*canvas, canvas->sceneObject(), root, canvas->scaleFactor(screenSize), 1.0f, true, false, UiRect{},
              onElement);
    }
}

void UiSystem::visit(Canvas& canvas, SceneObject& object, const UiFrame& frame, float canvasScale, float alpha,
                     bool raycasts, bool clipped, UiRect clip, const ElementVisitor& onElement) {
    // Alpha, raycasts and clip are passed by value, so what a group or mask changes here reaches
    // this object and its descendants but not its siblings. Alphas multiply: a 0.5 group inside a
    // 0.5 group draws at 0.25.
    if (auto* group = firstOfKind<CanvasGroup>(object, kGroup); group && group->enabled()) {
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        raycasts = raycasts && group->blocksRaycasts;
    }
    if (auto* mask = firstOfKind<RectMask>(object, kMask); mask && mask->enabled()) {
        UiRect r = frame.screenRect();
        // A negative scale gives a mirrored rectangle. It is turned round so that the intersection
        // works: x 100 with width -40 becomes x 60 with width 40.
        if (r.width < 0) { r.x += r.width; r.width = -r.width; }
        if (r.height < 0) { r.y += r.height; r.height = -r.height; }
        // The first mask is taken as it is, because the clip passed in before any mask is an empty
        // rectangle and intersecting with it would hide everything.
        clip = clipped ? intersect(clip, r) : r;
        clipped = true;
    }
    onElement(Visit{canvas, object, frame, canvasScale, alpha, raycasts, clipped, clip});
    for (auto& child : object.children()) {
        if (!child->activeInHierarchy() || child->isDestroyed()) continue;
        auto* rect = firstOfKind<RectTransform>(*child, kRect);
        if (rect) {
            // Parents have to be laid out first, since a child's frame is computed from its
            // parent's. This call also syncs the child's transform position, so every traversal
            // updates the layout, not just the one for drawing.
            UiFrame childFrame = rect->layoutIn(frame);
            visit(canvas, *child, childFrame, canvasScale, alpha, raycasts, clipped, clip, onElement);
        } else {
            // An object without a rectangle passes its parent's on to its children.
            visit(canvas, *child, frame, canvasScale, alpha, raycasts, clipped, clip, onElement);
        }
    }
}

void UiSystem::buildDrawList(Vec2 screenSize, UiDrawList& out) {
    out.screenSize = screenSize;
    // Entries and their command lists are reused from frame to frame.
    std::size_t used = 0;
    UiCanvasDraw* current = nullptr;
    traverse(
        screenSize,
        [&](Canvas& canvas, int rank) {
            if (used == out.canvases.size()) out.canvases.emplace_back();
            UiCanvasDraw& entry = out.canvases[used++];
            entry.commands.clear();
            // Points into out.canvases, which may move when the next canvas adds an entry; by then
            // `current` is set anew, before any element of that canvas is visited.
            current = &entry;
            entry.canvas = &canvas;
            // A camera set directly wins, then one looked up by name; with neither the entry's
            // camera is null.
            entry.camera = canvas.worldCamera ? canvas.worldCamera : (canvas.worldCameraName.empty() ? nullptr : canvas.camera());
            entry.sortingLayer = canvas.sortingLayerName;
            entry.sortingLayerRank = rank;
            entry.sortingOrder = canvas.sortingOrder;
            entry.planeDistance = canvas.planeDistance;
            entry.overlay = canvas.overlay;
        },
        [&](const Visit& v) {
            std::vector<UiDrawCommand>& commands = current->commands;
            for (auto& c : v.object.components()) {
                if (!(kindOf(*c) & kGraphic) || c->isDestroyed() || !c->enabled()) continue;
                static_cast<Graphic*>(c.get())->draw(UiDrawContext{*this, v.frame, v.canvasScale, v.alpha, v.clipped, v.clip, commands});
            }
        });
    // Drops entries left from an earlier frame that had more canvases.
    out.canvases.resize(used);
}

void buildUiDrawList(World& world, Vec2 screenSize, UiDrawList& out) {
    world.engine().system<UiSystem>().buildDrawList(screenSize, out);
}

// ---------------------------------------------------------------- hits

void UiSystem::collectHits(Vec2 screenSize) {
    hits_.clear();
    // A screen that is opening or closing shields what lies beneath the places its elements take
    // at full size (it grows about its pivot), even while its own buttons take no presses.
    Canvas* shielding = nullptr;
    std::size_t canvasStart = 0;
    Vec2 pivot{0.0f};
    float shrink = 1.0f;
    auto placeShields = [&] {
        if (!shielding) return;
        const std::size_t own = hits_.size();
        // Shields go beneath their own canvas's elements but above all earlier canvases. With hits
        // A B from below, own hits c d and shields s t, the list A B c d s t is rotated to A B s t
        // c d. Searched from the back, c and d are still found before the shields.
        hits_.insert(hits_.end(), shields_.begin(), shields_.end());
        std::rotate(hits_.begin() + static_cast<std::ptrdiff_t>(canvasStart), hits_.begin() + static_cast<std::ptrdiff_t>(own),
                    hits_.end());
        shields_.clear();
        shielding = nullptr;
    };
    auto onCanvas = [&](Canvas& canvas, int) {
        // There is no callback for the end of a canvas, so the previous canvas's shields are
        // placed when the next one begins, and the last one's after the traversal.
        placeShields();
        if (!canvas.shieldsBelow) return;
        shielding = &canvas;
        canvasStart = hits_.size();
        pivot = canvas.rootFrame(screenSize).pivot;
        const float scale = canvas.transform().localScale().x;
        // The floor keeps the divisions below finite when the canvas is scaled down to nothing.
        shrink = scale > 1e-3f ? scale : 1e-3f;
    };
    traverse(screenSize, onCanvas, [&](const Visit& v) {
        if (!takesRaycasts(v.object)) return;
        if (v.raycasts) hits_.push_back({&v.object, v.frame, v.clipped, v.clip});
        // Recorded even when a group blocks raycasts, unlike the ordinary hit above. Undoing the
        // scale moves the element away from the canvas pivot: with shrink 0.85 and the pivot at
        // 500, an element at 585 is shielded at 500 + 85 / 0.85 = 600, and its scale of 0.85
        // becomes 1.
        if (shielding == &v.canvas) {
            UiFrame full = v.frame;
            full.pivot = pivot + (v.frame.pivot - pivot) / shrink;
            full.scale = v.frame.scale / shrink;
            shields_.push_back({&v.object, full, false, UiRect{}, true});
        }
    });
    placeShields();
}

// Searches from the last drawn element back. The result points into hits_ and goes stale at the
// next collectHits.
const UiSystem::Element* UiSystem::topmostAt(Vec2 point) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        if (it->clipped && !it->clip.contains(point)) continue;
        if (it->frame.contains(point)) return &*it;
    }
    return nullptr;
}

SceneObject* UiSystem::raycast(Vec2 screenPoint) {
    collectHits(engine_.input().screenSize());
    const Element* e = topmostAt(screenPoint);
    return e ? e->object : nullptr;
}

// Finds elements that are active on an active canvas, and returns nothing when none has the name.
std::optional<Vec2> UiSystem::findCenter(const std::string& name) {
    std::optional<Vec2> found;
    traverse(engine_.input().screenSize(), nullptr, [&](const Visit& v) {
        if (v.object.name() == name) found = v.frame.center();  // the last drawn is the topmost
    });
    return found;
}

ScriptedInput::TapResolver UiSystem::tapResolver() {
    // The name is looked up when the resolver is called, so it follows the current layout. It
    // captures `this` and must not be used after the system is gone.
    return [this](const std::string& name) { return findCenter(name); };
}

// ---------------------------------------------------------------- routing

void UiSystem::events() { processInput(); }

bool UiSystem::touchTakenByUi(int fingerId) {
    // Routing first makes the answer hold for this frame's touches, even if the caller runs before
    // events().
    processInput();
    auto it = findFinger(fingerId);
    return it != fingers_.end() && it->second.taken;
}

bool UiSystem::anyTouchTakenByUi() {
    processInput();
    return std::any_of(fingers_.begin(), fingers_.end(), [](const auto& f) { return f.second.taken; });
}

void UiSystem::processInput() {
    std::uint64_t frame = engine_.time().frameCount();
    // The frame is marked before any handler is called. A handler that asks touchTakenByUi from
    // within its callback therefore returns here, instead of routing again and changing fingers_
    // while references into it are in use.
    if (routedFrame_ == frame) return;
    routedFrame_ = frame;
    // A released finger is kept for the rest of its frame, so that game code can still ask whether
    // the UI took it; it goes when the next frame is routed.
    std::erase_if(fingers_, [](const auto& f) { return f.second.ended; });

    const auto& touches = engine_.input().touches();
    if (touches.empty() && fingers_.empty()) return;
    collectHits(engine_.input().screenSize());
    for (const Touch& touch : touches) {
        auto it = findFinger(touch.fingerId);
        switch (touch.phase) {
        case TouchPhase::Began:
            press(touch);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (it != fingers_.end()) moveFinger(it->second, touch);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            // A cancelled touch still gets its pointerUp or endDrag, but no click.
            if (it != fingers_.end()) releaseFinger(it->second, touch, touch.phase == TouchPhase::Ended);
            break;
        }
    }
}

PointerEvent UiSystem::eventFor(const Finger& finger, const Touch& touch) const {
    PointerEvent e;
    e.fingerId = touch.fingerId;
    e.position = touch.position;
    e.pressPosition = finger.pressPosition;
    // Measured from lastPosition, so the event has to be built before moveFinger updates that
    // field. On a press the two are equal and the delta is zero.
    e.delta = touch.position - finger.lastPosition;
    return e;
}

void UiSystem::track(PointerHandler* handler) {
    if (!handler) return;
    handler->tracker_ = this;
    tracked_.insert(handler);
}

// Clears the handler from every finger that holds it, as press target, dragger or both. Releasing
// a finger does not untrack its handlers; that happens here.
void UiSystem::forget(PointerHandler& handler) {
    tracked_.erase(&handler);
    for (auto& [id, f] : fingers_) {
        if (f.press == &handler) f.press = nullptr;
        if (f.dragger == &handler) f.dragger = nullptr;
    }
}

bool UiSystem::alive(PointerHandler* handler) const {
    // The set is asked first, because the pointer may belong to a handler that no longer exists;
    // it is compared there and dereferenced only once found.
    if (!handler || !tracked_.count(handler)) return false;
    Component* c = componentOf(handler);
    return c && !c->isDestroyed() && c->isActiveAndEnabled();
}

void UiSystem::press(const Touch& touch) {
    Finger finger;
    finger.pressPosition = finger.lastPosition = touch.position;
    PointerHandler* control = nullptr;
    PointerHandler* area = nullptr;
    PointerHandler* dragger = nullptr;
    const Element* hit = topmostAt(touch.position);
    // A press stopped by a screen that is opening or closing is the UI's, and goes nowhere.
    if (hit && hit->shield) finger.taken = true;
    else if (hit) {
        // Climbs from the element hit to the root, so the nearest handler of each role wins. For a
        // button on a scroll-snap page the button becomes the control and the ScrollSnap the
        // dragger; a slider is both.
        for (SceneObject* o = hit->object; o; o = o->parent()) {
            for (auto& c : o->components()) {
                if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
                auto* h = dynamic_cast<PointerHandler*>(c.get());
                if (!h || !h->acceptsPress()) continue;
                if (h->isControl()) {
                    if (!control) control = h;
                    if (!dragger && h->handlesDrag()) dragger = h;
                } else if (!area) {
                    area = h;
                }
            }
        }
    }
    // An area gets the press only if the whole climb met no control, even when the area is nearer.
    // A press that reaches just an area leaves `taken` false.
    finger.press = control ? control : area;
    finger.taken = finger.taken || control != nullptr;
    finger.dragger = dragger;
    track(finger.press);
    track(finger.dragger);
    auto it = findFinger(touch.fingerId);
    if (it == fingers_.end()) it = fingers_.insert(fingers_.end(), {touch.fingerId, Finger{}});
    // Stored before pointerDown is called, so that forget can clear the entry if the handler goes
    // away during the call, and a query made from it already sees this finger.
    auto& stored = it->second = finger;
    if (stored.press) stored.press->pointerDown(eventFor(stored, touch));
}

void UiSystem::moveFinger(Finger& finger, const Touch& touch) {
    if (finger.ended) return;
    PointerEvent e = eventFor(finger, touch);
    // Distance is measured from the press, so slow movement adds up: with a threshold of 10
    // pixels, steps of 4 start the drag at the third, 12 pixels out.
    if (!finger.dragging && alive(finger.dragger) && glm::length(touch.position - finger.pressPosition) > dragThreshold) {
        finger.dragging = true;
        if (finger.press != finger.dragger && alive(finger.press)) finger.press->pointerUp(e);  // no click now
        // From here the dragger holds the press too, so at release it receives both endDrag and
        // pointerUp.
        finger.press = finger.dragger;
        finger.taken = true;
        finger.dragger->beginDrag(e);
    }
    // Also runs in the frame the drag begins, so beginDrag is followed by a drag with the same
    // event. A finger that rests sends nothing.
    if (finger.dragging && alive(finger.dragger) && e.delta != Vec2(0.0f)) finger.dragger->drag(e);
    finger.lastPosition = touch.position;
}

void UiSystem::releaseFinger(Finger& finger, const Touch& touch, bool click) {
    if (finger.ended) return;
    finger.ended = true;
    PointerEvent e = eventFor(finger, touch);
    if (finger.dragging) {
        if (alive(finger.dragger)) finger.dragger->endDrag(e);
        if (alive(finger.press)) finger.press->pointerUp(e);
        return;
    }
    if (!alive(finger.press)) return;
    PointerHandler* pressed = finger.press;
    pressed->pointerUp(e);
    // Checked again because pointerUp may have disabled or removed the handler. The local copy is
    // needed since forget may have set finger.press to null, and alive then rejects the copy as
    // untracked.
    if (!click || !alive(pressed) || !pressed->acceptsPress()) return;
    // A click needs the finger to come up over what it went down on.
    bool over = false;
    // Climbing the parents lets a release over a button's label count as over the button. Another
    // element on top of the handler that is not its descendant prevents the click.
    if (const Element* hit = topmostAt(touch.position))
        for (SceneObject* o = hit->object; o && !over; o = o->parent())
            for (auto& c : o->components())
                if (dynamic_cast<PointerHandler*>(c.get()) == pressed) over = true;
    if (over) pressed->pointerClick(e);
}

} // namespace engine
