/*
 * Turns a family and a weight into a font file on disk by asking fontconfig, in every build but
 * Emscripten's. A lookup loads the configuration on first use, or waits for the load the
 * constructor began on another thread, then builds a query and accepts the best match only if it
 * carries the asked family. The finder owns the configuration and frees it at its end.
 */
#ifndef __EMSCRIPTEN__
#include <future>
#include <strings.h>

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include "engine/text/font_library_impl.h"

namespace engine {

namespace {

std::string patternString(FcPattern* pattern, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

// fontconfig always answers with some font; only a face of the asked family will do.
bool hasFamily(FcPattern* pattern, const std::string& family) {
    // A face may list several family names, so each is tried, ignoring case; asking past the last
    // one fails and ends the loop.
    for (int n = 0;; ++n) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, n, &value) != FcResultMatch) return false;
        if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0) return true;
    }
}

// The desktop's fonts, as fontconfig finds them among those installed.
class FontconfigFinder final : public FontFinder {
public:
    explicit FontconfigFinder(FontSetUp setUp) {
        // A failed load shows at the first lookup.
        if (setUp == FontSetUp::InBackground) loading = std::async(std::launch::async, [] { return FcInitLoadConfigAndFonts(); });
    }
    ~FontconfigFinder() override {
        // A background load that no lookup has collected is collected here, waiting for it if need
        // be; otherwise its configuration would leak.
        if (loading.valid()) config = loading.get();
        if (config) FcConfigDestroy(config);
    }

    FontFace find(const FontPattern& pattern) override {
        if (!config) {
            // get() empties the future, so after a failed background load the next lookup loads
            // again on the calling thread.
            config = loading.valid() ? loading.get() : FcInitLoadConfigAndFonts();
            if (!config) throw TextError("cannot load the fontconfig configuration");
        }
        FcPattern* query = FcPatternCreate();
        FcPatternAddString(query, FC_FAMILY, reinterpret_cast<const FcChar8*>(pattern.family.c_str()));
        FcPatternAddInteger(query, FC_WEIGHT, pattern.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(query, FC_SLANT, FC_SLANT_ROMAN);
        // The configuration's rules edit the query first, then defaults fill what is still unset;
        // FcFontMatch expects both.
        FcConfigSubstitute(config, query, FcMatchPattern);
        FcDefaultSubstitute(query);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, query, &result);
        FcPatternDestroy(query);

        FontFace face;
        bool found = match && hasFamily(match, pattern.family);
        if (found) {
            // The strings belong to the match, so they are copied out before it is destroyed
            // below.
            face.file = patternString(match, FC_FILE);
            FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
            face.family = pattern.family;
            face.style = patternString(match, FC_STYLE);
            found = !face.file.empty();
        }
        if (match) FcPatternDestroy(match);
        if (!found) {
            throw TextError(fmt::format("no installed font matches '{}' (the Debian packages fonts-noto-core "
                                        "and fonts-noto-cjk provide the game's fonts)",
                                        pattern.describe()));
        }
        return face;
    }

private:
    FcConfig* config = nullptr;  // ours, taken from `loading` or loaded on the first lookup
    std::future<FcConfig*> loading;
};

} // namespace

std::unique_ptr<FontFinder> makeFontFinder(FontSetUp setUp) { return std::make_unique<FontconfigFinder>(setUp); }

} // namespace engine
#endif
