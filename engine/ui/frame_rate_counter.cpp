/*
 * Builds a canvas with a backdrop and a label, then reports real frame times on it. show() creates
 * the objects and gives the counter its label; update() turns successive clock readings into frame
 * lengths; addFrame() gathers them until a window is full, rewrites the label and starts afresh.
 * Windows do not overlap, so the text holds still in between.
 */
#include "engine/ui/frame_rate_counter.h"

#include <algorithm>
#include <cstdio>

#include "engine/engine.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

FrameRateCounter& FrameRateCounter::show(World& world) {
    if (SceneObject* existing = world.findObject(kRootName))
        if (auto* counter = existing->getComponent<FrameRateCounter>()) return *counter;
    // A new layer is appended, so it ranks above those present now; one added or raised later
    // ranks above it.
    world.engine().system<UiSystem>().sortingLayers().add(kSortingLayer);
    SceneObject& root = world.createObject(kRootName);
    root.setLayer(kUiLayer);
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingLayerName = kSortingLayer;
    canvas.sortingOrder = 32767;
    root.addComponent<RectTransform>().stretch();

    SceneObject& panel = world.createObject("FrameRateCounterPanel", &root.transform());
    panel.setLayer(kUiLayer);
    panel.addComponent<RectTransform>().setAnchor({0.0f, 0.0f}).setPivot({0.0f, 0.0f}).setPosition({12, 12}).setSize({560, 52});
    auto& backdrop = panel.addComponent<Image>();
    backdrop.color = {0.0f, 0.0f, 0.0f, 0.55f};
    backdrop.cornerRadius = 12;
    backdrop.raycastTarget = false;

    SceneObject& label = world.createObject("FrameRateCounterText", &panel.transform());
    label.setLayer(kUiLayer);
    label.addComponent<RectTransform>().stretch();
    auto& text = label.addComponent<Text>();
    text.fontSize = 28;
    text.bold = false;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    text.raycastTarget = false;
    text.text = "-- fps";

    auto& counter = root.addComponent<FrameRateCounter>();
    // Not owned: the label sits below the same root that is kept across loads.
    counter.text_ = &text;
    world.keepAcrossLoads(root);
    return counter;
}

void FrameRateCounter::update() {
    // Wall-clock time, not game time: a fixed-step run still shows what the machine manages.
    auto now = std::chrono::steady_clock::now();
    // The first update has no earlier reading to subtract, so it only stores the time.
    if (started_) addFrame(std::chrono::duration<double>(now - last_).count());
    started_ = true;
    last_ = now;
}

void FrameRateCounter::addFrame(double seconds) {
    ++frames_;
    windowSeconds_ += seconds;
    slowest_ = std::max(slowest_, seconds);
    // The tolerance absorbs rounding in the sum, which could otherwise leave a full window just
    // short and wait for one more frame.
    if (windowSeconds_ + 1e-9 < kWindowSeconds) return;  // thirty 1/60 s frames fill it
    char line[96];
    // Thirty frames in 0.5 s print 60 fps and 16.7 ms. The count is at least 1 here, so the
    // division holds.
    std::snprintf(line, sizeof line, "%.0f fps %.1f ms, slowest %.1f ms", frames_ / windowSeconds_,
                  windowSeconds_ * 1000.0 / frames_, slowest_ * 1000.0);
    label_ = line;
    if (text_) text_->text = label_;
    frames_ = 0;
    windowSeconds_ = 0.0;
    slowest_ = 0.0;
}

} // namespace engine
