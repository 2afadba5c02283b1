/*
 * Shows one page at a time from a row of pages and slides between them. The position is a fraction
 * counted in pages, so 1.5 lies half way between the second and third. A drag sets it directly and
 * its end picks a target page; while no finger drags, update eases the position towards that
 * target. Each step ends by arranging the content and pages from the position.
 */
#include "engine/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace engine {

int ScrollSnap::pageCount() const {
    if (!content) return 0;
    int n = 0;
    for (auto& child : content->sceneObject().children())
        if (child->activeSelf()) ++n;
    return n;
}

int ScrollSnap::currentPage() const {
    int last = std::max(0, pageCount() - 1);
    return std::clamp(static_cast<int>(std::lround(position_)), 0, last);
}

void ScrollSnap::goToPage(int page) {
    int last = std::max(0, pageCount() - 1);
    setTarget(std::clamp(page, 0, last));
}

void ScrollSnap::setTarget(int page) {
    // Set even when the page is unchanged, so that start keeps an early request for page 0 instead
    // of `startingPage`.
    targetChosen_ = true;
    if (page == targetPage_) return;
    targetPage_ = page;
    onPageChanged.invoke();
}

float ScrollSnap::pageWidthPixels() {
    auto* own = getComponent<RectTransform>();
    return own ? std::abs(own->screenRect().width) : 0.0f;
}

void ScrollSnap::arrange() {
    auto* own = getComponent<RectTransform>();
    if (!content || !own) return;
    float width = own->rect().width;
    content->stretch();
    content->anchoredPosition.x = -position_ * width;
    int i = 0;
    for (auto& child : content->sceneObject().children()) {
        // Inactive pages take no slot, matching pageCount, so the row has no gaps.
        if (!child->activeSelf()) continue;
        if (auto* page = child->getComponent<RectTransform>()) {
            page->stretch();
            page->anchoredPosition.x = static_cast<float>(i) * width;
        }
        ++i;
    }
}

void ScrollSnap::start() {
    // A page asked for before the first frame (a screen refreshed as it opens) wins.
    if (!targetChosen_) targetPage_ = std::clamp(startingPage, 0, std::max(0, pageCount() - 1));
    position_ = static_cast<float>(targetPage_);
    arrange();
}

void ScrollSnap::update() {
    if (!dragging_) {
        float target = static_cast<float>(targetPage_);
        // Capped at 1 so that a long frame lands on the target instead of overshooting it.
        float step = std::min(1.0f, deltaTime() * snapSpeed);
        position_ += (target - position_) * step;
        if (std::abs(target - position_) < 0.001f) position_ = target;
    }
    arrange();
}

void ScrollSnap::beginDrag(const PointerEvent&) {
    dragging_ = true;
    dragStartPosition_ = position_;
    dragVelocity_ = 0.0f;
    lastDragTime_ = engine().time().time();
}

void ScrollSnap::drag(const PointerEvent& e) {
    float width = pageWidthPixels();
    if (width <= 0.0f) return;
    // A little give past the first and the last page.
    float last = static_cast<float>(std::max(0, pageCount() - 1));
    // Moving the finger left advances: on a page 1000 pixels wide, going from 800 to 500 adds 0.3.
    float p = dragStartPosition_ - (e.position.x - e.pressPosition.x) / width;
    p = std::clamp(p, -0.3f, last + 0.3f);
    double now = engine().time().time();
    float dt = static_cast<float>(now - lastDragTime_);
    // Events at the same clock time would divide by zero, so the velocity, in pages per second, is
    // left alone.
    if (dt > 0.0f) {
        float v = (p - position_) / dt;
        dragVelocity_ = dragVelocity_ * 0.3f + v * 0.7f;
        lastDragTime_ = now;
    }
    position_ = p;
    arrange();
}

void ScrollSnap::endDrag(const PointerEvent& e) {
    if (e.delta != Vec2(0.0f)) drag(e);
    // A finger that rested before lifting does not flick.
    if (engine().time().time() - lastDragTime_ > 0.1) dragVelocity_ = 0.0f;
    dragging_ = false;
    int base = targetPage_;
    int page = static_cast<int>(std::lround(position_));
    // A drag past the half-way point has already rounded to another page. A shorter one moves a
    // single page if it went far or fast enough, and otherwise returns to the page it came from;
    // goToPage clamps the result at both ends.
    if (page == base) {
        float moved = position_ - static_cast<float>(base);
        if (moved > swipeThreshold || dragVelocity_ > flickSpeed) page = base + 1;
        else if (moved < -swipeThreshold || dragVelocity_ < -flickSpeed) page = base - 1;
    }
    goToPage(page);
}

} // namespace engine
