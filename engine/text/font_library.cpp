/*
 * Turns a script into the fonts that draw it, and checks text against them. A script's chain of
 * patterns is resolved to font files by the finder, and those files are opened through SDL_ttf;
 * results are cached per script, per pattern and per face. Each face is opened once and resized on
 * demand, so its size is shared state set by the latest request. Failures are reported as
 * TextError.
 */
#include "engine/text/font_library.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "engine/text/font_library_impl.h"

namespace engine {

namespace {

// Fonts are opened at this size to ask which characters they have; coverage does not depend
// on the size.
constexpr int COVERAGE_PIXEL_SIZE = 16;
constexpr int MAX_PIXEL_SIZE = 2048;

// The index is part of the key because one collection file can hold several faces. Patterns that
// resolve to the same file and index share one open font.
std::string faceKey(const FontFace& face) { return fmt::format("{}:{}", face.file, face.index); }

} // namespace

std::string_view textScriptName(TextScript script) {
    switch (script) {
    case TextScript::Latin: return "Latin";
    case TextScript::Greek: return "Greek";
    case TextScript::Cyrillic: return "Cyrillic";
    case TextScript::Thai: return "Thai";
    case TextScript::Han: return "Han";
    }
    // Reached only when the value is none of the listed scripts, for instance after a cast from an
    // integer.
    return "unknown script";
}

// Also the key of the pattern cache in Impl::faces, so patterns that should find different fonts
// must describe themselves differently.
std::string FontPattern::describe() const { return bold ? family + ":bold" : family; }

void requireUtf8(std::string_view text) {
    // ICU's macros work with 32-bit signed offsets, so the length is checked before it is narrowed
    // below.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) throw TextError("text is longer than 2 GiB");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        // U8_NEXT moves offset past what it read, so the start is kept for the error message.
        // Empty text skips the loop and passes.
        std::int32_t start = offset;
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) throw TextError(fmt::format("text is not valid UTF-8 at byte {}", start));
    }
}

// Tests for the Unicode category Cc, which holds tab, newline and U+007F; format characters such
// as the zero width joiner are not in it.
bool isControlCharacter(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR; }

std::map<TextScript, FontChain> FontLibrary::defaultChains() {
    const FontPattern sans{"Noto Sans"};
    return {
        {TextScript::Latin, {sans}},
        {TextScript::Greek, {sans}},
        {TextScript::Cyrillic, {sans}},
        {TextScript::Thai, {{"Noto Sans Thai"}, sans}},
        // Simplified is face 2 of the CJK collection; fontconfig reports the index.
        {TextScript::Han, {{"Noto Sans CJK SC"}}},
    };
}

FontLibrary::FontLibrary(std::map<TextScript, FontChain> chains, FontSetUp setUp)
    : impl_(std::make_unique<Impl>(std::move(chains), setUp)) {}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
FontLibrary::~FontLibrary() = default;

const std::vector<FontFace>& FontLibrary::faces(TextScript script) { return impl_->faces(script); }

std::vector<char32_t> FontLibrary::missingCharacters(std::string_view utf8, TextScript script) {
    // Validating first means the loop below never gets a negative code point from U8_NEXT.
    requireUtf8(utf8);
    std::vector<TTF_Font*> fonts = impl_->fonts(script, COVERAGE_PIXEL_SIZE);
    std::vector<char32_t> missing;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t offset = 0; offset < length;) {
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        auto character = static_cast<char32_t>(c);
        // Control characters have no glyph to look for, so a newline is not reported as missing.
        if (isControlCharacter(character)) continue;
        bool drawn = std::any_of(fonts.begin(), fonts.end(),
                                 [&](TTF_Font* font) { return TTF_GlyphIsProvided32(font, c) != 0; });
        // A character counts as drawn if one font of the chain has it. The search through the
        // result keeps each missing one once, in order of first appearance: if x and y are both
        // missing, "xyx" gives x, y.
        if (!drawn && std::find(missing.begin(), missing.end(), character) == missing.end()) {
            missing.push_back(character);
        }
    }
    return missing;
}

// Counts faces, not sizes: asking for the same face at 16 and then 40 px leaves it at one.
std::size_t FontLibrary::openFontCount() const { return impl_->openFonts.size(); }

FontLibrary::Impl::Impl(std::map<TextScript, FontChain> chains_, FontSetUp setUp) : chains(std::move(chains_)) {
    if (TTF_Init() != 0) throw TextError(fmt::format("cannot start SDL_ttf: {}", TTF_GetError()));
    finder = makeFontFinder(setUp);
}

FontLibrary::Impl::~Impl() {
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, open] : openFonts) TTF_CloseFont(open.font);
    TTF_Quit();
}

const std::vector<FontFace>& FontLibrary::Impl::faces(TextScript script) {
    if (auto found = facesByScript.find(script); found != facesByScript.end()) return found->second;
    auto chain = chains.find(script);
    if (chain == chains.end() || chain->second.empty()) {
        throw TextError(fmt::format("no fonts are configured for {} text", textScriptName(script)));
    }
    // Built in full before it enters the cache, so an exception from a search leaves no partial
    // chain behind for the script.
    std::vector<FontFace> found;
    for (const FontPattern& pattern : chain->second) {
        // This cache is shared between scripts: the default Latin, Greek, Cyrillic and Thai chains
        // all name Noto Sans, which is searched for once.
        auto known = facesByPattern.find(pattern.describe());
        if (known == facesByPattern.end()) {
            known = facesByPattern.emplace(pattern.describe(), finder->find(pattern)).first;
        }
        found.push_back(known->second);
    }
    return facesByScript.emplace(script, std::move(found)).first->second;
}

// Returns the fonts in chain order, set to the asked size. The library keeps ownership, and a
// later call with another size, including the one in missingCharacters, resizes the same fonts, so
// fetch them again before using a size.
std::vector<TTF_Font*> FontLibrary::Impl::fonts(TextScript script, int pixelSize) {
    if (pixelSize < 1 || pixelSize > MAX_PIXEL_SIZE) {
        throw TextError(fmt::format("text size {} px is outside 1..{} px", pixelSize, MAX_PIXEL_SIZE));
    }
    std::vector<TTF_Font*> result;
    for (const FontFace& face : faces(script)) {
        const std::string key = faceKey(face);
        auto open = openFonts.find(key);
        if (open == openFonts.end()) {
            // The font is opened before the entry is made, so a failure caches nothing. The
            // explicit this is needed because the local iterator hides the method's name.
            open = openFonts.emplace(key, OpenFont{this->open(face, pixelSize), pixelSize}).first;
        } else if (open->second.pixelSize != pixelSize) {
            if (TTF_SetFontSize(open->second.font, pixelSize) != 0) {
                throw TextError(fmt::format("cannot set font '{}' (face {} of {}) to {} px: {}", face.file, face.index,
                                            face.family, pixelSize, TTF_GetError()));
            }
            // Recorded only after the resize succeeded, so a failed one is tried again on the next
            // request.
            open->second.pixelSize = pixelSize;
        }
        result.push_back(open->second.font);
    }
    return result;
}

// Hands back a font that the caller must store in openFonts, since the destructor closes only what
// is there.
TTF_Font* FontLibrary::Impl::open(const FontFace& face, int pixelSize) {
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!font) {
        throw TextError(fmt::format("cannot open font file '{}' (face {} of {}): {}", face.file, face.index,
                                    face.family, TTF_GetError()));
    }
    // Both calls fail when SDL_ttf lacks HarfBuzz, so they also serve as the test for it. The font
    // is not in the cache yet and must be closed here before throwing.
    if (TTF_SetFontScriptName(font, "Latn") != 0 || TTF_SetFontDirection(font, TTF_DIRECTION_LTR) != 0) {
        TTF_CloseFont(font);
        throw TextError("SDL_ttf was built without HarfBuzz, so text cannot be shaped");
    }
    // Light hinting keeps the shapes of big bold letters.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

} // namespace engine
