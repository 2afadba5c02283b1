#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/text/font_library.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    TextScript script = TextScript::Latin;
    int pixelSize = 32;  // em size in pixels
    int wrapWidth = 0;   // in pixels; 0 breaks lines only at line breaks in the text
    TextAlign align = TextAlign::Left;
};

struct TextLine {
    std::size_t begin = 0;  // byte range of the line in the text, without the line break and
    std::size_t end = 0;    // the blanks that end it
    int x = 0;              // left edge within the block, after alignment
    int width = 0;
};

struct TextLayout {
    int width = 0;       // the widest line
    int height = 0;      // from the top of the first line to the bottom of the last
    int ascent = 0;      // from the top to the first baseline
    int lineHeight = 0;  // from one baseline to the next
    std::vector<TextLine> lines;
};

enum class TextPixelFormat { A8, RGBA8 };

struct TextBitmap {
    TextPixelFormat format = TextPixelFormat::A8;
    int width = 0;
    int height = 0;
    // Rows top down without padding: coverage for A8; the colour with straight alpha for RGBA8.
    std::vector<std::uint8_t> pixels;
    TextLayout layout;

    int bytesPerPixel() const { return format == TextPixelFormat::A8 ? 1 : 4; }
};

// Shapes UTF-8 text with HarfBuzz (through SDL_ttf), breaks it into lines and draws it into a
// bitmap. Lines break at '\n' and, with a wrap width, where the language allows: between words,
// between Thai words (found by dictionary) and between Chinese characters; a word wider than the
// line is split between grapheme clusters. Control characters are not drawn. All calls throw
// TextError for invalid UTF-8, a bad size or missing fonts. One thread only.
class TextRasterizer {
public:
    explicit TextRasterizer(FontLibrary& fonts);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    TextLayout measure(std::string_view utf8, const TextStyle& style);
    TextBitmap rasterize(std::string_view utf8, const TextStyle& style);
    TextBitmap rasterizeRgba(std::string_view utf8, const TextStyle& style, std::array<std::uint8_t, 4> rgba);

private:
    struct Breakers;
    FontLibrary& fonts_;
    std::unique_ptr<Breakers> breakers_;
};

} // namespace engine
