#pragma once

// The inside of FontLibrary, shared with the rasterizer. Engine sources only.

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/text/font_library.h"

namespace engine {

struct FontLibrary::Impl {
    Impl(std::map<TextScript, FontChain> chains, FontSetUp setUp);
    ~Impl();

    const std::vector<FontFace>& faces(TextScript script);
    // The script's fonts at a pixel size, first choice first, with left-to-right shaping set.
    // The pointers stay valid, and at that size, until the next call.
    std::vector<TTF_Font*> fonts(TextScript script, int pixelSize);

    std::map<TextScript, FontChain> chains;
    FcConfig* config = nullptr;  // ours, taken from `loading` or loaded on the first lookup
    std::future<FcConfig*> loading;
    std::map<std::string, FontFace> facesByPattern;
    std::map<TextScript, std::vector<FontFace>> facesByScript;

    struct OpenFont {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    std::map<std::string, OpenFont> openFonts;  // by file:index

private:
    FontFace lookUp(const FontPattern& pattern);
    TTF_Font* open(const FontFace& face, int pixelSize);
};

// Throws TextError if the text is not valid UTF-8.
void requireUtf8(std::string_view text);
// Control characters (Cc) take no glyph: they are not drawn and need none.
bool isControlCharacter(char32_t c);

} // namespace engine
