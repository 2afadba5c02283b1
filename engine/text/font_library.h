#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The writing system a text is set in; it picks the faces, the shaping script and the line
// breaking rules. Vietnamese is Latin. Han is drawn with the simplified Chinese face.
enum class TextScript { Latin, Greek, Cyrillic, Thai, Han };

std::string_view textScriptName(TextScript script);

// A missing font, an unreadable font file, bad UTF-8 or a bad size.
class TextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// When fontconfig's configuration and list of installed fonts are read (several milliseconds):
// at the first lookup, or from the library's making on another thread, for a start that has
// other work meanwhile (loading the level, opening the window).
enum class FontSetUp { AtFirstLookup, InBackground };

// What to ask fontconfig for.
struct FontPattern {
    std::string family;
    bool bold = true;

    std::string describe() const;  // in fontconfig's own syntax, e.g. "Noto Sans Thai:bold"
};

// Faces for one script, first choice first. SDL_ttf has no fallback of its own, so a character
// the first face lacks is drawn with the next face that has it.
using FontChain = std::vector<FontPattern>;

// A face that fontconfig found.
struct FontFace {
    std::string file;
    int index = 0;  // the face within a collection file
    std::string family;
    std::string style;
};

// Finds fonts with fontconfig and keeps each face open once, opening it only when some text needs
// it and setting the pixel size at each use: a face costs megabytes (the Chinese one about 3 MB
// more for every size opened), a size change only the glyphs it had cached. One thread only.
class FontLibrary {
public:
    // Bold Noto: Noto Sans for Latin, Greek and Cyrillic; Noto Sans Thai, then Noto Sans for the
    // Latin letters, digits and signs the Thai face lacks; Noto Sans CJK SC for Han.
    static std::map<TextScript, FontChain> defaultChains();

    explicit FontLibrary(std::map<TextScript, FontChain> chains = defaultChains(),
                         FontSetUp setUp = FontSetUp::AtFirstLookup);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The script's faces, looked up once. Throws TextError naming the pattern that no installed
    // font matches.
    const std::vector<FontFace>& faces(TextScript script);

    // The characters of a text that none of the script's faces can draw, each once, in order of
    // first appearance. Control characters are never drawn and so never reported.
    std::vector<char32_t> missingCharacters(std::string_view utf8, TextScript script);

    std::size_t openFontCount() const;

private:
    friend class TextRasterizer;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
