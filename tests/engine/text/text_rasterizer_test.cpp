/*
 * Checks how text is split into lines, measured, aligned and drawn to pixels. Measuring gives a
 * TextLayout whose lines are byte ranges into the text; rasterizing gives a bitmap together with
 * its layout, so the tests can hold the ink against the measured positions. Wrap widths are mostly
 * measured from pieces of the text or kept loose, so that few exact pixel numbers are needed.
 * Styles list script, size, wrap width and alignment, in that order.
 */
#include "engine/text/text_rasterizer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using engine::TextAlign;
using engine::TextLayout;
using engine::TextScript;
using engine::TextStyle;

class TextRasterizerTest : public ::testing::Test {
protected:
    // begin and end are byte offsets, end exclusive, so the text must be the same one that was
    // measured.
    static std::string_view lineText(std::string_view text, const engine::TextLine& line) {
        return text.substr(line.begin, line.end - line.begin);
    }

    // Every line within the wrap width, and the lines cover the text in order.
    static void expectWrapped(std::string_view text, const TextLayout& layout, int wrapWidth) {
        std::size_t previousEnd = 0;
        for (const engine::TextLine& line : layout.lines) {
            EXPECT_LE(line.width, wrapWidth) << lineText(text, line);
            EXPECT_GT(line.end, line.begin) << "an empty line inside a paragraph";
            // A gap between lines is allowed, because the space at a wrap belongs to neither line;
            // an overlap is not.
            EXPECT_GE(line.begin, previousEnd);
            previousEnd = line.end;
        }
    }

    engine::FontLibrary fonts;
    // Built from fonts, so it has to be declared after it.
    engine::TextRasterizer rasterizer{fonts};
};

TEST_F(TextRasterizerTest, BreaksLinesAtLineBreaksOnly) {
    const std::string_view text = "HOLD\nTO PLAY";
    TextLayout one = rasterizer.measure("HOLD", {});
    TextLayout two = rasterizer.measure(text, {});
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(lineText(text, two.lines[0]), "HOLD");
    EXPECT_EQ(lineText(text, two.lines[1]), "TO PLAY");
    // A second line adds exactly one line height.
    EXPECT_EQ(two.height - one.height, two.lineHeight);
    EXPECT_EQ(two.width, std::max(two.lines[0].width, two.lines[1].width));
    EXPECT_GT(two.lines[1].width, two.lines[0].width);

    // Thai words found by dictionary are places to wrap, not line breaks.
    const std::string_view thai = "กดค้างไว้\nเพื่อเล่น";
    TextLayout thaiLayout = rasterizer.measure(thai, {TextScript::Thai, 32});
    ASSERT_EQ(thaiLayout.lines.size(), 2u);
    EXPECT_EQ(lineText(thai, thaiLayout.lines[1]), "เพื่อเล่น");

    TextLayout trailing = rasterizer.measure("A\n", {});
    // A trailing line break opens a second, empty line, while the empty text below has no line at
    // all.
    ASSERT_EQ(trailing.lines.size(), 2u);
    EXPECT_EQ(trailing.lines[1].width, 0);

    TextLayout empty = rasterizer.measure("", {});
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
}

TEST_F(TextRasterizerTest, WrapsLatinBetweenWords) {
    const std::string_view text = "By using Rolvex you agree to the Terms of Use and Privacy Policy.";
    TextLayout layout = rasterizer.measure(text, {TextScript::Latin, 32, 300});
    ASSERT_GE(layout.lines.size(), 3u);
    expectWrapped(text, layout, 300);
    for (const engine::TextLine& line : layout.lines) {
        EXPECT_NE(text[line.begin], ' ');
        // Together with the check above: the space at a break is dropped from both sides, and no
        // word is cut.
        EXPECT_TRUE(line.end == text.size() || text[line.end] == ' ') << lineText(text, line);
    }
    // The last line reaches the end of the text, so nothing was lost.
    EXPECT_EQ(layout.lines.back().end, text.size());
}

TEST_F(TextRasterizerTest, WrapsThaiBetweenDictionaryWords) {
    const std::string_view first = "กดค้างไว้";
    const std::string_view second = "เพื่อเล่น";
    const std::string text = std::string(first) + std::string(second);
    // Wide enough for either word alone but not for both, which the assertion below confirms. The
    // text has no space, so only the dictionary can place the break.
    const int wrap = std::max(rasterizer.measure(first, {TextScript::Thai, 40}).width,
                              rasterizer.measure(second, {TextScript::Thai, 40}).width) + 4;
    ASSERT_GT(rasterizer.measure(text, {TextScript::Thai, 40}).width, wrap);

    TextLayout layout = rasterizer.measure(text, {TextScript::Thai, 40, wrap});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(lineText(text, layout.lines[0]), first);
    EXPECT_EQ(lineText(text, layout.lines[1]), second);
}

TEST_F(TextRasterizerTest, WrapsChineseBetweenCharactersButNotBeforeClosingPunctuation) {
    const std::string_view text = "喜欢这款游戏吗？请给我们评分吧！";
    // Room for five characters and two pixels to spare. The text has sixteen, so plain filling
    // would give 5 + 5 + 5 + 1 and leave the closing "！" alone on a fourth line, the very case the
    // loop rules out.
    const int wrap = rasterizer.measure("喜欢这款游", {TextScript::Han, 40}).width + 2;
    TextLayout layout = rasterizer.measure(text, {TextScript::Han, 40, wrap});
    ASSERT_GE(layout.lines.size(), 3u);
    expectWrapped(text, layout, wrap);
    for (const engine::TextLine& line : layout.lines) {
        std::string_view content = lineText(text, line);
        EXPECT_FALSE(content.starts_with("？") || content.starts_with("！")) << content;
    }
}

TEST_F(TextRasterizerTest, SplitsAWordWiderThanTheLineBetweenClusters) {
    std::string text;
    // Three bytes per cluster: one for the letter, two for the mark.
    for (int i = 0; i < 24; ++i) text += "e\xcc\x81";  // e and a combining acute: one cluster
    TextLayout layout = rasterizer.measure(text, {TextScript::Latin, 32, 90});
    ASSERT_GE(layout.lines.size(), 3u);
    expectWrapped(text, layout, 90);
    // A line starting with any other byte would mean the break fell inside a cluster.
    for (const engine::TextLine& line : layout.lines) EXPECT_EQ(text[line.begin], 'e') << "a mark lost its letter";
    EXPECT_EQ(layout.lines.back().end, text.size());

    // A single cluster wider than the line still gets a line of its own.
    TextLayout narrow = rasterizer.measure("WW", {TextScript::Latin, 32, 1});
    // Each W is wider than one pixel, so the wrap width is exceeded rather than a character
    // dropped.
    EXPECT_EQ(narrow.lines.size(), 2u);
}

// The first and last column with ink in the rows of one line.
std::pair<int, int> inkColumns(const engine::TextBitmap& bitmap, int firstRow, int endRow) {
    // Without ink these starting values come back unchanged, so left is greater than right.
    int left = bitmap.width, right = -1;
    for (int y = std::max(firstRow, 0); y < std::min(endRow, bitmap.height); ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Expects one byte of coverage per pixel; the threshold ignores faint edge pixels.
            if (bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x] > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST_F(TextRasterizerTest, AlignsEachLineInTheBlock) {
    struct Case {
        TextAlign align;
        double position;  // of the short line's centre across the room it has
    };
    for (Case c : {Case{TextAlign::Left, 0.0}, Case{TextAlign::Center, 0.5}, Case{TextAlign::Right, 1.0}}) {
        engine::TextBitmap bitmap = rasterizer.rasterize("I\nWWWWW", {TextScript::Latin, 40, 0, c.align});
        const engine::TextLine& shortLine = bitmap.layout.lines[0];
        // What the short line leaves free in the block. With 100 pixels of room it starts at 0, 50
        // or 100 for left, centre and right.
        const int room = bitmap.width - shortLine.width;
        EXPECT_NEAR(shortLine.x, room * c.position, 1.0);
        // Rows down to the first baseline hold only the "I", so the wide second line does not
        // count.
        auto [left, right] = inkColumns(bitmap, 0, bitmap.layout.ascent);
        const double inkCentre = (left + right) / 2.0;
        // The tolerance is wider than for x because the glyph's ink need not sit exactly in the
        // middle of its advance.
        EXPECT_NEAR(inkCentre, room * c.position + shortLine.width / 2.0, 4.0);
    }
}

TEST_F(TextRasterizerTest, DrawsCoverageAndColouredPixels) {
    const TextStyle style{TextScript::Latin, 40};
    engine::TextBitmap coverage = rasterizer.rasterize("CLAIM", style);
    ASSERT_EQ(coverage.format, engine::TextPixelFormat::A8);
    ASSERT_EQ(coverage.width, coverage.layout.width);
    ASSERT_EQ(coverage.height, coverage.layout.height);
    ASSERT_EQ(coverage.pixels.size(), static_cast<std::size_t>(coverage.width) * coverage.height);
    const auto solid = std::count(coverage.pixels.begin(), coverage.pixels.end(), std::uint8_t{255});
    // More than two fully covered pixels per column on average.
    EXPECT_GT(solid, coverage.width * 2) << "bold letters have solid strokes";
    EXPECT_GT(std::count(coverage.pixels.begin(), coverage.pixels.end(), std::uint8_t{0}), solid);

    engine::TextBitmap coloured = rasterizer.rasterizeRgba("CLAIM", style, {250, 200, 10, 128});
    ASSERT_EQ(coloured.format, engine::TextPixelFormat::RGBA8);
    ASSERT_EQ(coloured.pixels.size(), coverage.pixels.size() * 4);
    // Both bitmaps come from the same text and style, so pixels match one to one. The colour is
    // the same even where alpha is 0, so it is not multiplied by alpha; only alpha carries the
    // shape: full coverage gives 128, coverage 100 gives about 50.
    for (std::size_t i = 0; i < coverage.pixels.size(); ++i) {
        ASSERT_EQ(coloured.pixels[i * 4 + 0], 250);
        ASSERT_EQ(coloured.pixels[i * 4 + 2], 10);
        ASSERT_NEAR(coloured.pixels[i * 4 + 3], coverage.pixels[i] * 128 / 255.0, 1.0);
    }
}

TEST_F(TextRasterizerTest, DrawsWhatTheThaiFaceLacksWithNotoSans) {
    const int digitInThai = rasterizer.measure("5", {TextScript::Thai, 40}).width;
    // Equal widths under both scripts fit a digit drawn from the same face.
    EXPECT_EQ(digitInThai, rasterizer.measure("5", {TextScript::Latin, 40}).width);
    engine::TextBitmap level = rasterizer.rasterize("ด่าน 5", {TextScript::Thai, 40});
    // Includes the trailing space, so ink to the right of this width can only be the digit.
    const int wordWidth = rasterizer.measure("ด่าน ", {TextScript::Thai, 40}).width;
    auto [left, right] = inkColumns(level, 0, level.height);
    EXPECT_GT(right, wordWidth) << "the digit was drawn";
}

TEST_F(TextRasterizerTest, LeavesControlCharactersUndrawn) {
    // The literal is split because a hex escape takes every hex digit after it: "\x01B" would be
    // one character, not two.
    EXPECT_EQ(rasterizer.measure("A\x01" "B\x7f", {}).width, rasterizer.measure("AB", {}).width);
}

TEST_F(TextRasterizerTest, RejectsBadInput) {
    EXPECT_THROW(rasterizer.measure("A\xff", {}), engine::TextError);
    // Size 0 and a negative wrap width are errors, whereas a wrap width of 0 is valid and means no
    // wrapping.
    EXPECT_THROW(rasterizer.rasterize("A", {TextScript::Latin, 0}), engine::TextError);
    EXPECT_THROW(rasterizer.rasterize("A", {TextScript::Latin, 32, -1}), engine::TextError);
}

} // namespace
