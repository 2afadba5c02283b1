/*
 * Paints icons into square RGBA buffers in memory and judges the pixels by numbers instead of by
 * stored reference images. One test walks the icon values from 1 to the last, checking size,
 * coverage, corners and edges, then compares the buffers pair by pair. Another measures how far
 * apart the colour channels lie, for built-in symbols and for a red disc painted on the spot. The
 * last one writes a contact sheet, and only when an environment variable names a folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/png_writer.h"
#include "engine/render/ui_icons.h"
#include "engine/ui/icon_painter.h"

namespace engine {
namespace {

constexpr int kSize = 64;
// The loops run from 1 up to this value, so an icon declared after Music is left out until this
// line follows it.
constexpr int kLast = static_cast<int>(UiIcon::Music);

struct Painted {
    std::vector<std::uint8_t> rgba;
    // Rows lie one after another at four bytes a pixel with alpha last: pixel (1, 0) reads byte 7.
    float alphaAt(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * kSize + x) * 4 + 3] / 255.0f; }
    float coverage() const {
        float sum = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) sum += alphaAt(x, y);
        return sum / (kSize * kSize);
    }
};

Painted paint(UiIcon icon) {
    Painted p;
    paintUiIcon(icon, kSize, p.rgba);
    return p;
}

// Every icon paints a shape of its own inside its square, with soft edges.
TEST(UiIcons, EveryIconIsADistinctShapeInsideItsSquare) {
    std::vector<Painted> all;
    for (int i = 1; i <= kLast; ++i) {
        SCOPED_TRACE(std::string(uiIconName(static_cast<UiIcon>(i))));
        Painted p = paint(static_cast<UiIcon>(i));
        // This stops the test on a wrong size, because the reads below index the buffer without a
        // bounds check.
        ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(kSize * kSize * 4));
        float c = p.coverage();
        EXPECT_GT(c, 0.08f);
        EXPECT_LT(c, 0.9f);
        EXPECT_LT(p.alphaAt(0, 0) + p.alphaAt(kSize - 1, kSize - 1), 0.05f) << "corners stay clear";
        bool soft = false;
        // One alpha strictly between 20 and 235 is enough; a hard-edged shape would hold only
        // values near 0 or 255.
        for (std::size_t k = 3; k < p.rgba.size(); k += 4) soft |= p.rgba[k] > 20 && p.rgba[k] < 235;
        EXPECT_TRUE(soft) << "anti-aliased edges";
        all.push_back(std::move(p));
    }
    // Index 0 holds icon 1, hence the + 1 in the message.
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b) EXPECT_NE(all[a].rgba, all[b].rgba) << a + 1 << " and " << b + 1;
}

// Symbols are white so an image's colour tints them; an art painted in colours keeps them.
TEST(UiIcons, SymbolsAreWhiteAndArtsKeepTheirColours) {
    // Gives the widest gap between the channels of one pixel: 0 for white or grey, 1 for pure red.
    // Pixels with alpha under 250 are skipped, so edges and empty space don't count.
    auto colourfulness = [](const Painted& p) {
        float most = 0;
        for (std::size_t k = 0; k < p.rgba.size(); k += 4) {
            if (p.rgba[k + 3] < 250) continue;
            int lo = std::min({p.rgba[k], p.rgba[k + 1], p.rgba[k + 2]});
            int hi = std::max({p.rgba[k], p.rgba[k + 1], p.rgba[k + 2]});
            most = std::max(most, (hi - lo) / 255.0f);
        }
        return most;
    };
    for (UiIcon icon : {UiIcon::Coin, UiIcon::Check, UiIcon::Star, UiIcon::Gear}) EXPECT_LT(colourfulness(paint(icon)), 0.02f);
    UiIconArt art{"RedDisc", true, [](IconPainter& p) {
                      p.fill([](Vec2 q) { return icon_shapes::circle(q, Vec2(0), 0.5f); }, Vec3(1, 0, 0));
                  }};
    Painted red;
    paintUiIconArt(art, kSize, red.rgba);
    EXPECT_GT(colourfulness(red), 0.9f);
    // Radius 0.5 comes out as a quarter of the side, so the area is about 0.196 of the square. The
    // disc's left edge is then at x = 16, and the pixel read next, x = 14 in the middle row, is
    // just outside it.
    EXPECT_NEAR(red.coverage(), 3.14159f * 0.25f * 0.25f, 0.01f);
    // Empty pixels next to a coloured shape take its colour, so filtering leaves no white fringe.
    EXPECT_EQ(red.rgba[(static_cast<std::size_t>(kSize / 2) * kSize + kSize / 4 - 2) * 4 + 1], 0);
    EXPECT_TRUE(paint(UiIcon::None).coverage() == 0.0f);
}

// A sheet of every icon, to look at: ROLVEX_KEEP_SHOTS=DIR writes DIR/ui_icons.png.
TEST(UiIcons, SheetForTheEye) {
    const char* keep = std::getenv("ROLVEX_KEEP_SHOTS");
    if (!keep) GTEST_SKIP() << "set ROLVEX_KEEP_SHOTS to a folder to get the sheet";
    // The division rounds up, so a part-filled last row still gets its space: 15 icons would take
    // 3 rows.
    constexpr int cell = 128, columns = 7, rows = (kLast + columns - 1) / columns;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(cell * columns) * cell * rows * 3, 60);
    for (int i = 1; i <= kLast; ++i) {
        std::vector<std::uint8_t> rgba;
        paintUiIcon(static_cast<UiIcon>(i), cell, rgba);
        int cx = (i - 1) % columns, cy = (i - 1) / columns;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const std::uint8_t* s = &rgba[(static_cast<std::size_t>(y) * cell + x) * 4];
                // Icon 2 has cx = 1, so its top row starts at pixel 128, byte 384 of the sheet.
                std::size_t at = ((static_cast<std::size_t>(cy) * cell + y) * cell * columns + cx * cell + x) * 3;
                // Blends over the grey 60 by alpha, in signed int because s[k] - 60 may be
                // negative. White at alpha 128 gives 60 + 97 = 157.
                for (int k = 0; k < 3; ++k) sheet[at + k] = static_cast<std::uint8_t>(60 + (s[k] - 60) * s[3] / 255);
            }
    }
    EXPECT_TRUE(writePng(std::string(keep) + "/ui_icons.png", cell * columns, cell * rows, sheet, true));
}

} // namespace
} // namespace engine
