#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Horizontal pages that the player swipes between, snapping to one page. The pages are the
// active children of `content`; the control lays them out side by side, each as large as its own
// rectangle (the viewport; add a RectMask to clip them to it), and slides `content` to show them.
//
// A swipe moves to the neighbouring page when it went further than `swipeThreshold` of a page or
// was released faster than `flickSpeed` pages a second; otherwise the nearest page is kept.
// `onPageChanged` fires whenever the target page changes (a swipe or goToPage), after the new
// target is set, so listeners can read targetPage().
class ScrollSnap : public Component, public PointerHandler {
public:
    RectTransform* content = nullptr;
    int startingPage = 0;
    float swipeThreshold = 0.15f;  // of a page
    float flickSpeed = 1.5f;       // pages a second
    float snapSpeed = 12.0f;       // per second: the share of the remaining way covered
    bool interactable = true;
    UiEvent<> onPageChanged;

    int pageCount() const;
    int targetPage() const { return targetPage_; }
    // The page nearest to what is shown now.
    int currentPage() const;
    // Where the content is, in pages (0 shows the first page exactly).
    float position() const { return position_; }
    bool isDragging() const { return dragging_; }

    // Slides to the page (clamped to the pages there are).
    void goToPage(int page);
    void nextPage() { goToPage(targetPage_ + 1); }
    void previousPage() { goToPage(targetPage_ - 1); }

    bool acceptsPress() const override { return interactable && isActiveAndEnabled(); }
    bool handlesDrag() const override { return true; }
    void beginDrag(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void endDrag(const PointerEvent& e) override;

    void start() override;
    void update() override;

private:
    float pageWidthPixels();
    void setTarget(int page);
    void arrange();

    int targetPage_ = 0;
    bool targetChosen_ = false;
    float position_ = 0.0f;
    bool dragging_ = false;
    float dragStartPosition_ = 0.0f;
    float dragVelocity_ = 0.0f;  // pages a second, smoothed
    double lastDragTime_ = 0.0;
};

} // namespace engine
