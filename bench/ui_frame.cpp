// The UI's share of a frame: laying out eight screens of about twenty elements each into the draw
// list, and finding what a press lands on.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "support/allocation_counter.h"
#include "support/allocation_counter.cpp.inc"

namespace {

// Builds the same tree eight times. A panel holds two buttons with a label each and one icon,
// which makes 6 graphics; four panels give 24 a screen and 192 in all.
void buildScreens(engine::Engine& e) {
    auto& ui = e.system<engine::UiSystem>();
    // Fonts are measured by the text benchmark; here one shared bitmap stands for every label.
    auto bitmap = std::make_shared<engine::UiTextBitmap>();
    bitmap->width = 120;
    bitmap->height = 40;
    // One coverage value for each pixel, 120 * 40 = 4800, to match the width and height above.
    bitmap->coverage.assign(120 * 40, 255);
    // The lambda holds its own shared pointer, so the bitmap outlives this function for as long as
    // the rasterizer is set.
    ui.setTextRasterizer([bitmap](const engine::UiTextRequest&) { return bitmap; });
    ui.sortingLayers().add("Views");
    for (int s = 0; s < 8; ++s) {
        auto& root = e.world().createObject("Screen" + std::to_string(s));
        auto& canvas = root.addComponent<engine::Canvas>();
        canvas.sortingLayerName = "Views";
        // A different order for each screen, so their stacking within the shared layer is defined.
        canvas.sortingOrder = s;
        root.addComponent<engine::RectTransform>();
        root.addComponent<engine::CanvasGroup>();
        for (int p = 0; p < 4; ++p) {
            auto& panel = e.world().createObject("Panel", &root.transform());
            // The four panels are anchored at heights 0.2, 0.4, 0.6 and 0.8.
            panel.addComponent<engine::RectTransform>().setAnchor({0.5f, 0.2f + 0.2f * p}).setSize({600, 200});
            panel.addComponent<engine::Image>().cornerRadius = 30;
            for (int b = 0; b < 2; ++b) {
                auto& button = e.world().createObject("Button", &panel.transform());
                // The buttons sit at x -150 and 150. Being 300 apart and 250 wide, they leave a
                // gap of 50 and do not overlap.
                button.addComponent<engine::RectTransform>().setPosition({-150.0f + 300.0f * b, 0}).setSize({250, 120});
                auto& image = button.addComponent<engine::Image>();
                image.cornerRadius = 40;
                button.addComponent<engine::Button>().targetGraphic = &image;
                auto& label = e.world().createObject("Label", &button.transform());
                label.addComponent<engine::RectTransform>().stretch();
                label.addComponent<engine::Text>().text = "PLAY";
            }
            auto& icon = e.world().createObject("Icon", &panel.transform());
            icon.addComponent<engine::RectTransform>().setAnchor({0, 1}).setSize({60, 60});
            icon.addComponent<engine::Image>().icon = engine::UiIcon::Coin;
        }
    }
}

void BM_UiDrawListEightScreens(benchmark::State& state) {
    engine::Engine e;
    buildScreens(e);
    engine::UiDrawList list;
    // The timed frames reuse this list. The allocation baseline is read after this call, so what
    // the first build allocates is not counted.
    engine::buildUiDrawList(e.world(), {720, 1280}, list);  // texts rasterised once
    std::size_t before = bench::allocations();
    std::size_t frames = 0;
    for (auto _ : state) {
        engine::buildUiDrawList(e.world(), {720, 1280}, list);
        benchmark::DoNotOptimize(list.canvases.data());
        ++frames;
    }
    // Summed after the loop from the list as the last frame left it, so this is the size of one
    // frame, not a running total.
    std::size_t commands = 0;
    for (auto& c : list.canvases) commands += c.commands.size();
    state.counters["commands"] = static_cast<double>(commands);
    // An average over the timed frames: 50 allocations in 100 frames give 0.5.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_UiDrawListEightScreens)->Unit(benchmark::kMicrosecond);

void BM_UiRaycastEightScreens(benchmark::State& state) {
    engine::Engine e;
    buildScreens(e);
    auto& ui = e.system<engine::UiSystem>();
    // On a 720x1280 screen the first panel's anchor is at 360, 256, since 0.2 * 1280 = 256, and
    // its first button is offset by -150, which gives 210, 256. All eight screens have a button at
    // that place, so the press has overlapping candidates.
    for (auto _ : state) benchmark::DoNotOptimize(ui.raycast({210, 256}));
}
BENCHMARK(BM_UiRaycastEightScreens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
