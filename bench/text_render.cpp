// Rasterizing button labels and the consent text in the three kinds of script the game draws.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/app/system_language.h"
#include "engine/text/font_library.h"
#include "engine/text/text_rasterizer.h"
#include "game/i18n/language_tables.h"

namespace {

using engine::SystemLanguage;
using RolvexGame::Localization::languageTableFor;

constexpr int LABEL_PIXELS = 48;
// The consent text's wrap width; labels pass 0 in that field.
constexpr int PANEL_WIDTH = 620;

// Maps the benchmark's argument to a language: 1 is Thai, 2 is Chinese, and other values give
// English. It can be used only in benchmarks registered with Arg().
SystemLanguage languageOf(const benchmark::State& state) {
    switch (state.range(0)) {
    case 1: return SystemLanguage::Thai;
    case 2: return SystemLanguage::ChineseSimplified;
    default: return SystemLanguage::English;
    }
}

// The text is copied within the expression that creates the table object, so the result does not
// depend on that object afterwards.
std::string restartLabel(SystemLanguage language) {
    return std::string(languageTableFor(language).create()->restart_key());
}

engine::TextStyle labelStyle(SystemLanguage language) {
    return {languageTableFor(language).script, LABEL_PIXELS, 0, engine::TextAlign::Center};
}

void setLanguageLabel(benchmark::State& state) {
    state.SetLabel(std::string(engine::systemLanguageName(languageOf(state))));
}

// fontconfig's configuration, the lookup and opening of Noto Sans, and the first label.
void BM_StartUpAndFirstLatinLabel(benchmark::State& state) {
    const std::string text = restartLabel(SystemLanguage::English);
    for (auto _ : state) {
        // Built anew in each iteration, so no face is carried over from the last one. The
        // rasterizer is declared after the library it uses and so is destroyed first; both
        // destructions are part of the time.
        engine::FontLibrary fonts;
        engine::TextRasterizer rasterizer(fonts);
        benchmark::DoNotOptimize(rasterizer.rasterize(text, labelStyle(SystemLanguage::English)));
    }
    // Set by hand, because this benchmark has no argument for languageOf() to read.
    state.SetLabel("English");
}
BENCHMARK(BM_StartUpAndFirstLatinLabel)->Unit(benchmark::kMillisecond);

// The first label in a script whose face is not open yet, after the Latin start-up.
void BM_FirstLabelOpeningTheFace(benchmark::State& state) {
    const SystemLanguage language = languageOf(state);
    const std::string text = restartLabel(language);
    const std::string latin = restartLabel(SystemLanguage::English);
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointers so that they can be destroyed below while the timer is paused, which a
        // plain local's destructor at the end of the body would not allow.
        auto fonts = std::make_unique<engine::FontLibrary>();
        auto rasterizer = std::make_unique<engine::TextRasterizer>(*fonts);
        // Does the Latin start-up outside the timing. It draws at 49 pixels while the timed label
        // asks for 48, so the two do not share a size.
        rasterizer->rasterize(latin, {engine::TextScript::Latin, LABEL_PIXELS + 1});
        state.ResumeTiming();
        benchmark::DoNotOptimize(rasterizer->rasterize(text, labelStyle(language)));
        state.PauseTiming();
        // The rasterizer was built on the font library, so it goes first.
        rasterizer.reset();
        fonts.reset();
        // Each pass must end with the timer running, because the next one begins by pausing it.
        state.ResumeTiming();
    }
    setLanguageLabel(state);
}
// English is left out: its script is already used in the untimed set-up.
BENCHMARK(BM_FirstLabelOpeningTheFace)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A label once its face is open: what every new or changed text costs.
void BM_ButtonLabel(benchmark::State& state) {
    const SystemLanguage language = languageOf(state);
    const std::string text = restartLabel(language);
    engine::FontLibrary fonts;
    engine::TextRasterizer rasterizer(fonts);
    // An untimed first call opens the face, so the loop measures repeated work.
    rasterizer.rasterize(text, labelStyle(language));
    for (auto _ : state) benchmark::DoNotOptimize(rasterizer.rasterize(text, labelStyle(language)));
    setLanguageLabel(state);
}
BENCHMARK(BM_ButtonLabel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same text, style and set-up as BM_ButtonLabel, with measure() in place of rasterize(). The
// difference between the two results shows what producing the pixels adds.
void BM_MeasureButtonLabel(benchmark::State& state) {
    const SystemLanguage language = languageOf(state);
    const std::string text = restartLabel(language);
    engine::FontLibrary fonts;
    engine::TextRasterizer rasterizer(fonts);
    rasterizer.measure(text, labelStyle(language));
    for (auto _ : state) benchmark::DoNotOptimize(rasterizer.measure(text, labelStyle(language)));
    setLanguageLabel(state);
}
BENCHMARK(BM_MeasureButtonLabel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The longest text: the consent body wrapped on a phone-wide panel.
void BM_ConsentBody(benchmark::State& state) {
    const SystemLanguage language = languageOf(state);
    const auto& table = languageTableFor(language);
    // The translated text is itself the format string and is known only at run time, hence
    // fmt::runtime. A malformed one makes fmt throw here, before any timing.
    const std::string text = fmt::format(fmt::runtime(table.create()->gdpr_body_key()), "Rolvex");
    // Smaller than a label, at 28 pixels, and wrapped at 620, so line breaking is part of what is
    // measured.
    const engine::TextStyle style{table.script, 28, PANEL_WIDTH, engine::TextAlign::Center};
    engine::FontLibrary fonts;
    engine::TextRasterizer rasterizer(fonts);
    rasterizer.rasterize(text, style);
    for (auto _ : state) benchmark::DoNotOptimize(rasterizer.rasterize(text, style));
    setLanguageLabel(state);
}
// One result for each script, so the cost of wrapping can be compared between them.
BENCHMARK(BM_ConsentBody)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
