#include "engine/input/input.h"

#include <algorithm>

namespace engine {

Input::Input() {
    pointers_.reserve(16);
    touches_.reserve(16);
}

Input::Pointer* Input::find(int source) {
    for (auto& p : pointers_)
        if (p.source == source && !p.released && !p.cancelled) return &p;
    return nullptr;
}

void Input::press(int source, Vec2 position) {
    if (find(source)) return;  // already held: a repeat (key auto-repeat) is not a new touch
    int id = 0;
    // The lowest free finger id, as touch screens number fingers.
    while (std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.fingerId == id; })) ++id;
    pointers_.push_back(Pointer{source, id, position, position});
}

void Input::move(int source, Vec2 position) {
    if (Pointer* p = find(source)) p->position = position;
}

void Input::release(int source) {
    if (Pointer* p = find(source)) p->released = true;
}

void Input::cancel(int source) {
    if (Pointer* p = find(source)) p->cancelled = true;
}

void Input::cancelAll() {
    for (auto& p : pointers_)
        if (!p.released && p.source != kScript && p.source != kScriptTap) p.cancelled = true;
}

void Input::pressKey(KeyAction action) { pendingKeys_ |= bit(action); }

bool Input::consumeKey(KeyAction action) {
    if (!(keys_ & bit(action))) return false;
    keys_ &= ~bit(action);
    return true;
}

void Input::beginFrame() {
    keys_ = pendingKeys_;
    pendingKeys_ = 0;
    touches_.clear();
    // A touch never begins in the frame in which another ends: it begins on the next one. A finger
    // lifted and put down again within one frame would otherwise show as a finished first touch
    // with the new one behind it, and whoever reads the first touch would miss the press.
    const bool anotherEnds = std::any_of(pointers_.begin(), pointers_.end(),
                                         [](const Pointer& p) { return !p.began && (p.released || p.cancelled); });
    for (auto& p : pointers_) {
        if (p.began && anotherEnds) continue;
        Touch t;
        t.fingerId = p.fingerId;
        t.position = p.position;
        t.deltaPosition = p.position - p.lastPosition;
        if (p.began) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = Vec2(0.0f);
            p.began = false;
        } else if (p.cancelled) {
            t.phase = TouchPhase::Cancelled;
            p.reportedEnd = true;
        } else if (p.released) {
            t.phase = TouchPhase::Ended;
            p.reportedEnd = true;
        } else {
            t.phase = (t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f) ? TouchPhase::Moved
                                                                               : TouchPhase::Stationary;
        }
        p.lastPosition = p.position;
        touches_.push_back(t);
    }
    std::erase_if(pointers_, [](const Pointer& p) { return p.reportedEnd; });
}

} // namespace engine
