#ifdef __EMSCRIPTEN__
#include <sys/stat.h>

#include <fmt/format.h>

#include "engine/text/font_library_impl.h"

namespace engine {

namespace {

// The page carries its own faces (the Chinese one cut down to the characters the game's texts
// use); there is nothing to look up and nothing to load in the background.
struct BundledFace {
    const char* family;
    bool bold;
    const char* file;
};
constexpr BundledFace kBundled[] = {
    {"Noto Sans", true, "/fonts/NotoSans-Bold.ttf"},
    {"Noto Sans Thai", true, "/fonts/NotoSansThai-Bold.ttf"},
    {"Noto Sans CJK SC", true, "/fonts/NotoSansCJKsc-Bold.otf"},
};

class BundledFinder final : public FontFinder {
public:
    FontFace find(const FontPattern& pattern) override {
        for (const BundledFace& b : kBundled) {
            if (pattern.family != b.family || pattern.bold != b.bold) continue;
            struct stat info {};
            if (::stat(b.file, &info) != 0)
                throw TextError(fmt::format("the page's font file {} for '{}' is missing", b.file, pattern.describe()));
            return FontFace{b.file, 0, b.family, b.bold ? "Bold" : "Regular"};
        }
        throw TextError(fmt::format("no font bundled with the page matches '{}'", pattern.describe()));
    }
};

} // namespace

std::unique_ptr<FontFinder> makeFontFinder(FontSetUp) { return std::make_unique<BundledFinder>(); }

} // namespace engine
#endif
