/*
 * Turns UI text requests into coverage bitmaps through a closure that owns the font library and
 * the rasterizer. Both are kept for later calls once built; the library may already exist from
 * background set-up, otherwise the first request creates it. Standard exceptions stop here: the
 * caller gets a null bitmap and the log gets the reason.
 */
#include "engine/ui/ui_text.h"

#include <set>
#include <string>

#include "engine/log/log.h"
#include "engine/text/text_rasterizer.h"

namespace engine {

namespace {

// State shared by every copy of the returned function. The rasterizer is built from the library
// and, being declared after it, is destroyed first.
struct Fonts {
    std::unique_ptr<FontLibrary> library;
    std::unique_ptr<TextRasterizer> rasterizer;
    std::set<std::string> reported;
};

TextAlign alignOf(UiTextRequest::Align a) {
    switch (a) {
    case UiTextRequest::Align::Left: return TextAlign::Left;
    case UiTextRequest::Align::Right: return TextAlign::Right;
    case UiTextRequest::Align::Center: break;
    }
    return TextAlign::Center;
}

} // namespace

UiTextRasterizer makeFontTextRasterizer(FontSetUp setUp) {
    auto fonts = std::make_shared<Fonts>();
    if (setUp == FontSetUp::InBackground) {
        try {
            fonts->library = std::make_unique<FontLibrary>(FontLibrary::defaultChains(), setUp);
        } catch (const std::exception&) {
            // The first text tries again and says why.
        }
    }
    return [fonts](const UiTextRequest& request) -> std::shared_ptr<const UiTextBitmap> {
        try {
            if (!fonts->library) fonts->library = std::make_unique<FontLibrary>();
            // If this construction throws, the pointer stays null and the next request tries again
            // with the library already loaded.
            if (!fonts->rasterizer) fonts->rasterizer = std::make_unique<TextRasterizer>(*fonts->library);
            TextStyle style;
            style.script = request.script;
            style.pixelSize = static_cast<int>(request.pixelSize);
            style.wrapWidth = static_cast<int>(request.wrapWidth);
            style.align = alignOf(request.align);
            TextBitmap b = fonts->rasterizer->rasterize(request.text, style);
            auto out = std::make_shared<UiTextBitmap>();
            out->width = b.width;
            out->height = b.height;
            out->coverage = std::move(b.pixels);
            return out;
        } catch (const std::exception& e) {
            std::string line = std::string("Text not drawn: ") + e.what();
            // The set remembers whole messages, so a text that fails on every frame is logged
            // once.
            if (fonts->reported.insert(line).second) Log::write(line);
            return nullptr;
        }
    };
}

} // namespace engine
