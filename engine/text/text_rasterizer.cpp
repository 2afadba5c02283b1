/*
 * Breaks UTF-8 text into lines, measures them and draws them into a coverage bitmap, which can
 * then be coloured. Each call checks the text, takes the script's fonts at the wanted size and
 * hands both to a Layouter, which finds line ends with ICU and splits each line into runs of one
 * font and one script. Measuring and drawing build their runs with the same code, so drawn
 * positions agree with the layout. The fonts and break iterators are shared between calls: the
 * script is set on a font before each use, and an iterator is pointed at the current text before
 * it is asked for boundaries.
 */
#include "engine/text/text_rasterizer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include "engine/text/font_library_impl.h"

namespace engine {

namespace {

struct ScriptTraits {
    const char* shapingTag;   // ISO 15924, for runs of digits and signs only
    const char* breakLocale;  // line breaking rules
};

ScriptTraits traitsOf(TextScript script) {
    switch (script) {
    case TextScript::Latin: return {"Latn", "en"};
    case TextScript::Greek: return {"Grek", "el"};
    case TextScript::Cyrillic: return {"Cyrl", "ru"};
    case TextScript::Thai: return {"Thai", "th"};
    case TextScript::Han: return {"Hani", "zh"};
    }
    return {"Latn", "en"};
}

// U_FAILURE is false for ICU's warnings, so only real errors throw.
void requireIcu(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) throw TextError(fmt::format("{}: {}", what, u_errorName(status)));
}

// ICU's view of the text; its indexes are byte offsets.
class Utf8Text {
public:
    // ICU reads the caller's bytes in place, so the text must outlive this object.
    explicit Utf8Text(std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        text_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        requireIcu(status, "cannot read the text for line breaking");
    }
    ~Utf8Text() { utext_close(text_); }
    Utf8Text(const Utf8Text&) = delete;
    Utf8Text& operator=(const Utf8Text&) = delete;
    UText* get() const { return text_; }

private:
    UText* text_ = nullptr;
};

// A stretch of text drawn with one font and shaped as one script.
struct Run {
    TTF_Font* font = nullptr;
    std::string shapingTag;
    std::string text;  // without control characters
};

// u_isWhitespace leaves out no-break spaces, so those keep their width at the end of a line.
bool isTrailingBlank(UChar32 c) { return u_isWhitespace(c) || u_charType(c) == U_CONTROL_CHAR; }

// The script is a setting of the font, and one font can serve runs of different scripts, so it is
// set again before each measurement and each drawing.
void setScript(const Run& run) { TTF_SetFontScriptName(run.font, run.shapingTag.c_str()); }

int runWidth(const Run& run) {
    setScript(run);
    int width = 0, height = 0;
    // The run's text holds no control characters, hence no NUL that would cut the C string short.
    if (TTF_SizeUTF8(run.font, run.text.c_str(), &width, &height) != 0) {
        throw TextError(fmt::format("cannot shape text: {}", TTF_GetError()));
    }
    return width;
}

} // namespace

// Break iterators are made at first use and kept for later texts: one for lines per script,
// because the breaking rules depend on the locale, and one for clusters shared by all scripts.
struct TextRasterizer::Breakers {
    std::map<TextScript, std::unique_ptr<icu::BreakIterator>> lines;
    std::unique_ptr<icu::BreakIterator> clusters;

    icu::BreakIterator& lineBreaker(TextScript script) {
        auto& breaker = lines[script];
        if (!breaker) {
            UErrorCode status = U_ZERO_ERROR;
            breaker.reset(icu::BreakIterator::createLineInstance(icu::Locale(traitsOf(script).breakLocale), status));
            requireIcu(status, "cannot create the line breaker");
        }
        return *breaker;
    }

    icu::BreakIterator& clusterBreaker() {
        if (!clusters) {
            UErrorCode status = U_ZERO_ERROR;
            clusters.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            requireIcu(status, "cannot create the cluster breaker");
        }
        return *clusters;
    }
};

namespace {

// Lays out one text in one style.
class Layouter {
public:
    Layouter(std::string_view text, const TextStyle& style, std::vector<TTF_Font*> fonts,
             icu::BreakIterator& lineBreaker, icu::BreakIterator& clusterBreaker)
        : text_(text), style_(style), fonts_(std::move(fonts)), lineBreaker_(lineBreaker),
          clusterBreaker_(clusterBreaker), icuText_(text) {
        // Takes the largest metrics over the whole chain, used or not, so that line spacing does
        // not change when a character comes from a fallback face. SDL_ttf gives the descent as a
        // negative number, hence the sign change.
        for (TTF_Font* font : fonts_) {
            ascent_ = std::max(ascent_, TTF_FontAscent(font));
            descent_ = std::max(descent_, -TTF_FontDescent(font));
            lineHeight_ = std::max(lineHeight_, TTF_FontLineSkip(font));
        }
    }

    // Collects possible line ends until a paragraph closes, wraps that paragraph, and places the
    // lines once the widest is known. An empty text gets its metrics but no lines.
    TextLayout layout() {
        TextLayout layout;
        layout.ascent = ascent_;
        layout.lineHeight = lineHeight_;
        if (text_.empty()) return layout;

        UErrorCode status = U_ZERO_ERROR;
        lineBreaker_.setText(icuText_.get(), status);
        requireIcu(status, "cannot break the text into lines");
        std::size_t paragraphStart = 0;
        std::vector<std::size_t> breaks;
        bool endsWithLineBreak = false;
        // For "ab\ncd" the boundaries are 3 and 5: 3 follows a line feed and closes the first
        // paragraph, 5 is the end of the text and closes the second.
        for (int32_t at = lineBreaker_.next(); at != icu::BreakIterator::DONE; at = lineBreaker_.next()) {
            breaks.push_back(static_cast<std::size_t>(at));
            const bool hard = endsInLineBreak(breaks.back());
            if (hard || breaks.back() == text_.size()) {
                breakParagraph(paragraphStart, breaks, layout.lines);
                paragraphStart = breaks.back();
                breaks.clear();
                endsWithLineBreak = hard;
            }
        }
        // A final line break opens one more, empty line: "ab\n" gives the line "ab" and a line
        // that begins and ends at 3.
        if (endsWithLineBreak) layout.lines.push_back(line(text_.size(), text_.size()));

        for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
        for (TextLine& line : layout.lines) {
            // Never negative, since the layout is as wide as its widest line. An odd remainder
            // leans left when centred: a room of 5 px gives x = 2.
            const int room = layout.width - line.width;
            line.x = style_.align == TextAlign::Left ? 0 : style_.align == TextAlign::Center ? room / 2 : room;
        }
        const int count = static_cast<int>(layout.lines.size());
        // The last line needs only its ascent and descent, not a full line step: 3 lines with a
        // step of 40, ascent 32 and descent 9 take 2 * 40 + 41 = 121 px.
        layout.height = (count - 1) * lineHeight_ + ascent_ + descent_;
        return layout;
    }

    void draw(const TextLayout& layout, std::vector<std::uint8_t>& coverage) const {
        for (std::size_t index = 0; index < layout.lines.size(); ++index) {
            const TextLine& line = layout.lines[index];
            const int baseline = layout.ascent + static_cast<int>(index) * layout.lineHeight;
            int x = line.x;
            for (const Run& run : runs(line.begin, line.end)) {
                const int width = runWidth(run);
                // SDL_ttf reports an error when asked to render text of zero width, so such a run
                // is skipped.
                if (width <= 0) continue;
                // Each run is placed by its own font's ascent so that mixed fonts share a
                // baseline: with the baseline at 32, a font of ascent 28 starts at row 4.
                drawRun(run, x, baseline - TTF_FontAscent(run.font), layout, coverage);
                x += width;
            }
        }
    }

private:
    // ICU's rule status cannot tell: boundaries it finds by dictionary (Thai) carry the status
    // of the break that ends their stretch, so the character before the boundary decides.
    bool endsInLineBreak(std::size_t boundary) const {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text_.data());
        auto offset = static_cast<int32_t>(boundary);
        UChar32 c;
        // Steps back one character, so `boundary` must be above 0, as every boundary returned by
        // next() is. For CR LF the boundary lies after the pair and the line feed is what is read.
        U8_PREV(bytes, 0, offset, c);
        return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
    }

    // Splits at fonts first (the first face that has a character draws it, and a run keeps its
    // face while it can), then at scripts; digits, signs and marks join the run they are in.
    std::vector<Run> runs(std::size_t begin, std::size_t end) const {
        std::vector<Run> result;
        std::optional<std::size_t> runFont;
        std::optional<UScriptCode> runScript;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text_.data());
        auto offset = static_cast<int32_t>(begin);
        while (offset < static_cast<int32_t>(end)) {
            const int32_t start = offset;
            UChar32 c;
            U8_NEXT(bytes, offset, static_cast<int32_t>(end), c);
            // Control characters are dropped without ending the run, so the text on both sides of
            // one is shaped together.
            if (c < 0 || u_charType(c) == U_CONTROL_CHAR) continue;
            UErrorCode status = U_ZERO_ERROR;
            const UScriptCode script = uscript_getScript(c, &status);
            const bool inherited = script == USCRIPT_INHERITED;
            // Digits, punctuation and combining marks have no script of their own, so they never
            // start a run because of script.
            const bool ownScript = U_SUCCESS(status) && !inherited && script != USCRIPT_COMMON &&
                                   script != USCRIPT_UNKNOWN;
            // A combining mark stays with the font of the run, even if another face has it, so
            // that it is shaped together with its base letter.
            const std::size_t font = (inherited && runFont) ? *runFont : fontFor(c, runFont);
            // In "A1я" with one font, A sets the run to Latin, 1 joins it, and я starts a second
            // run because its script differs.
            if (!runFont || font != *runFont || (ownScript && runScript && script != *runScript)) {
                result.push_back({fonts_[font], {}, {}});
                runFont = font;
                runScript.reset();
            }
            // The first character with a script of its own names the run, even after others: "12
            // я" in one font is a single run tagged "Cyrl".
            if (ownScript && !runScript) {
                runScript = script;
                result.back().shapingTag = uscript_getShortName(script);
            }
            result.back().text.append(text_.substr(start, offset - start));
        }
        // What is left untagged holds only characters without a script, such as "2024", and is
        // shaped as the style's script.
        for (Run& run : result) {
            if (run.shapingTag.empty()) run.shapingTag = traitsOf(style_.script).shapingTag;
        }
        return result;
    }

    // Prefers the current font, then the chain's order. If Thai letters are only in font 0 and
    // digits only in font 1, "ก1ข" uses fonts 0, 1, 0. A character that no font has stays with the
    // current font, or the first one, and is drawn with its missing-glyph shape.
    std::size_t fontFor(UChar32 c, std::optional<std::size_t> current) const {
        if (current && TTF_GlyphIsProvided32(fonts_[*current], c)) return *current;
        for (std::size_t index = 0; index < fonts_.size(); ++index) {
            if (TTF_GlyphIsProvided32(fonts_[index], c)) return index;
        }
        return current.value_or(0);
    }

    // Shapes the whole range anew on each call, because kerning and joining make the width of a
    // text differ from the sum of its pieces.
    int width(std::size_t begin, std::size_t end) const {
        int total = 0;
        for (const Run& run : runs(begin, end)) total += runWidth(run);
        return total;
    }

    std::size_t withoutTrailingBlanks(std::size_t begin, std::size_t end) const {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text_.data());
        auto offset = static_cast<int32_t>(end);
        while (offset > static_cast<int32_t>(begin)) {
            // U8_PREV moves the index it is given, so a copy is used and `offset` changes only
            // once the character proves blank. A range of blanks shrinks to `begin`.
            int32_t previous = offset;
            UChar32 c;
            U8_PREV(bytes, static_cast<int32_t>(begin), previous, c);
            if (!isTrailingBlank(c)) break;
            offset = previous;
        }
        return static_cast<std::size_t>(offset);
    }

    // Stores the end without trailing blanks, so the next line may begin after this one's end: "ab
    // cd" broken at 3 gives 0..2 and 3..5. The x of 0 is replaced by layout() later.
    TextLine line(std::size_t begin, std::size_t end) const {
        const std::size_t visibleEnd = withoutTrailingBlanks(begin, end);
        return {begin, visibleEnd, 0, width(begin, visibleEnd)};
    }

    bool fits(std::size_t begin, std::size_t end) const {
        return width(begin, withoutTrailingBlanks(begin, end)) <= style_.wrapWidth;
    }

    // A paragraph ends at a line break or at the end of the text; `breaks` are the places where
    // a line may end, the last being the paragraph's end.
    void breakParagraph(std::size_t start, const std::vector<std::size_t>& breaks, std::vector<TextLine>& lines) {
        const std::size_t end = breaks.back();
        // A wrap width of 0 means no wrapping: the paragraph becomes one line.
        if (style_.wrapWidth <= 0) {
            lines.push_back(line(start, end));
            return;
        }
        std::size_t lineStart = start;
        std::size_t next = 0;  // the first break after lineStart
        while (true) {
            while (next + 1 < breaks.size() && breaks[next] <= lineStart) ++next;
            std::optional<std::size_t> longest = lastFitting(lineStart, breaks, next);
            // With breaks {3, 9} and a word 3..9 that is too wide, the word is cut between
            // clusters, say at 7; `next` still points at 9, so the rest 7..9 is tried as the start
            // of the following line. Both choices end beyond lineStart, which guarantees that the
            // loop finishes.
            const std::size_t lineEnd = longest ? breaks[*longest] : splitBetweenClusters(lineStart, breaks[next]);
            lines.push_back(line(lineStart, lineEnd));
            if (lineEnd >= end) return;
            lineStart = lineEnd;
        }
    }

    // The last of ends[first..] that still fits a line from `begin`. A line only grows with its
    // end, so a galloping search needs few measurements even where every character is a
    // possible end (Chinese).
    std::optional<std::size_t> lastFitting(std::size_t begin, const std::vector<std::size_t>& ends,
                                           std::size_t first) const {
        if (first >= ends.size() || !fits(begin, ends[first])) return std::nullopt;
        std::size_t good = first;
        std::size_t bad = ends.size();
        // Throughout, `good` fits and `bad` does not or is past the end. With 10 ends of which
        // index 5 is the last to fit, the gallop tests 1, 3 and 7, and the bisection then tests 5
        // and 6.
        for (std::size_t step = 1; good + step < bad; step *= 2) {
            if (!fits(begin, ends[good + step])) {
                bad = good + step;
                break;
            }
            good += step;
        }
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            (fits(begin, ends[middle]) ? good : bad) = middle;
        }
        return good;
    }

    // The longest run of whole clusters from `begin` that fits, but at least one cluster.
    std::size_t splitBetweenClusters(std::size_t begin, std::size_t limit) {
        // Done at the first word that has to be cut, then once per Layouter. The iterator is
        // shared between calls, so without this it would still walk an earlier text.
        if (!clustersSet_) {
            UErrorCode status = U_ZERO_ERROR;
            clusterBreaker_.setText(icuText_.get(), status);
            requireIcu(status, "cannot split the text into clusters");
            clustersSet_ = true;
        }
        std::vector<std::size_t> ends;
        // `limit` is left out of the candidates because the caller has already found that a line
        // up to it does not fit.
        for (int32_t at = clusterBreaker_.following(static_cast<int32_t>(begin));
             at != icu::BreakIterator::DONE && static_cast<std::size_t>(at) < limit; at = clusterBreaker_.next()) {
            ends.push_back(static_cast<std::size_t>(at));
        }
        // No boundary before the limit means that a single cluster fills the stretch; it is
        // returned whole, even though it is wider than the line.
        if (ends.empty()) return limit;
        // When not even the first cluster fits, it is taken anyway, so a narrow wrap width gives
        // one cluster per line instead of no progress.
        return ends[lastFitting(begin, ends, 0).value_or(0)];
    }

    void drawRun(const Run& run, int left, int top, const TextLayout& layout, std::vector<std::uint8_t>& coverage) const {
        setScript(run);
        // Drawn in opaque white, so the alpha channel alone carries the glyph coverage.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) throw TextError(fmt::format("cannot draw text: {}", TTF_GetError()));
        SDL_Surface* surface = rendered;
        if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
            surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            // The first surface is freed before the conversion is checked, so a failure does not
            // leak it.
            SDL_FreeSurface(rendered);
            if (!surface) throw TextError(fmt::format("cannot read drawn text: {}", SDL_GetError()));
        }
        // Clips the surface to the bitmap, since it can reach beyond the measured box: at left 90
        // in a 100 px layout, only columns 0 to 9 of a 14 px surface are copied.
        const int firstColumn = std::max(0, -left);
        const int endColumn = std::min(surface->w, layout.width - left);
        for (int row = std::max(0, -top); row < std::min(surface->h, layout.height - top); ++row) {
            // The pitch counts bytes and may include padding, so the row is found on a byte
            // pointer before the cast to pixels.
            const auto* source = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch);
            std::uint8_t* target = coverage.data() + static_cast<std::size_t>(top + row) * layout.width + left;
            for (int column = firstColumn; column < endColumn; ++column) {
                // Keeps the stronger value where the boxes of neighbouring runs or lines overlap;
                // plain copying would let an empty edge erase ink already drawn.
                target[column] = std::max(target[column], static_cast<std::uint8_t>(source[column] >> 24));
            }
        }
        SDL_FreeSurface(surface);
    }

    // The text, the style and the break iterators are borrowed, so a Layouter must not outlive the
    // call that made it.
    std::string_view text_;
    const TextStyle& style_;
    std::vector<TTF_Font*> fonts_;
    icu::BreakIterator& lineBreaker_;
    icu::BreakIterator& clusterBreaker_;
    Utf8Text icuText_;
    bool clustersSet_ = false;
    int ascent_ = 0;
    int descent_ = 0;
    int lineHeight_ = 0;
};

} // namespace

// A FontLibrary cannot be copied, so the rasterizer refers to the caller's one, which must outlive
// it.
TextRasterizer::TextRasterizer(FontLibrary& fonts) : fonts_(fonts), breakers_(std::make_unique<Breakers>()) {}

TextRasterizer::~TextRasterizer() = default;

TextLayout TextRasterizer::measure(std::string_view utf8, const TextStyle& style) {
    requireUtf8(utf8);
    if (style.wrapWidth < 0) throw TextError(fmt::format("wrap width {} px is negative", style.wrapWidth));
    // The font pointers keep this size only until the next fonts() call, so they are fetched anew
    // for each text and used up within the call.
    Layouter layouter(utf8, style, fonts_.impl_->fonts(style.script, style.pixelSize),
                      breakers_->lineBreaker(style.script), breakers_->clusterBreaker());
    return layouter.layout();
}

TextBitmap TextRasterizer::rasterize(std::string_view utf8, const TextStyle& style) {
    requireUtf8(utf8);
    if (style.wrapWidth < 0) throw TextError(fmt::format("wrap width {} px is negative", style.wrapWidth));
    Layouter layouter(utf8, style, fonts_.impl_->fonts(style.script, style.pixelSize),
                      breakers_->lineBreaker(style.script), breakers_->clusterBreaker());
    TextBitmap bitmap;
    // Layout comes first because it fixes the buffer's size; draw() clips to that same width and
    // height and needs the pixels to start at zero.
    bitmap.layout = layouter.layout();
    bitmap.width = bitmap.layout.width;
    bitmap.height = bitmap.layout.height;
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 0);
    layouter.draw(bitmap.layout, bitmap.pixels);
    return bitmap;
}

TextBitmap TextRasterizer::rasterizeRgba(std::string_view utf8, const TextStyle& style,
                                         std::array<std::uint8_t, 4> rgba) {
    TextBitmap coverage = rasterize(utf8, style);
    TextBitmap bitmap;
    bitmap.format = TextPixelFormat::RGBA8;
    bitmap.width = coverage.width;
    bitmap.height = coverage.height;
    bitmap.layout = std::move(coverage.layout);
    bitmap.pixels.resize(coverage.pixels.size() * 4);
    for (std::size_t i = 0; i < coverage.pixels.size(); ++i) {
        bitmap.pixels[i * 4 + 0] = rgba[0];
        bitmap.pixels[i * 4 + 1] = rgba[1];
        bitmap.pixels[i * 4 + 2] = rgba[2];
        // Only alpha is scaled by coverage; the colour is stored unmultiplied, even in empty
        // pixels. Adding 127 rounds to the nearest value: coverage 150 with alpha 100 gives 15127
        // / 255 = 59, where plain division would give 58.
        bitmap.pixels[i * 4 + 3] = static_cast<std::uint8_t>((coverage.pixels[i] * rgba[3] + 127) / 255);
    }
    return bitmap;
}

} // namespace engine
