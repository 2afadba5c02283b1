#pragma once

// The inside of FontLibrary, shared with the rasterizer. Engine sources only.

#include <cstdint>
#include <memory>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

#include "engine/text/font_library.h"

namespace engine {

// Where faces come from: fontconfig's installed fonts on the desktop, the page's own files on
// the web. Throws TextError naming the pattern that nothing matches.
class FontFinder {
public:
    virtual ~FontFinder() = default;
    virtual FontFace find(const FontPattern& pattern) = 0;
};
std::unique_ptr<FontFinder> makeFontFinder(FontSetUp setUp);

struct FontLibrary::Impl {
    Impl(std::map<TextScript, FontChain> chains, FontSetUp setUp);
    ~Impl();

    const std::vector<FontFace>& faces(TextScript script);
    // The script's fonts at a pixel size, first choice first, with left-to-right shaping set.
    // The pointers stay valid, and at that size, until the next call.
    std::vector<TTF_Font*> fonts(TextScript script, int pixelSize);

    std::map<TextScript, FontChain> chains;
    std::unique_ptr<FontFinder> finder;
    std::map<std::string, FontFace> facesByPattern;
    std::map<TextScript, std::vector<FontFace>> facesByScript;

    struct OpenFont {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    std::map<std::string, OpenFont> openFonts;  // by file:index

private:
    TTF_Font* open(const FontFace& face, int pixelSize);
};

// Throws TextError if the text is not valid UTF-8.
void requireUtf8(std::string_view text);
// Control characters (Cc) take no glyph: they are not drawn and need none.
bool isControlCharacter(char32_t c);

} // namespace engine
