#include "engine/ui/ui_text.h"

#include <set>
#include <string>

#include "engine/log/log.h"
#include "engine/text/text_rasterizer.h"

namespace engine {

namespace {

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

UiTextRasterizer makeFontTextRasterizer() {
    auto fonts = std::make_shared<Fonts>();
    return [fonts](const UiTextRequest& request) -> std::shared_ptr<const UiTextBitmap> {
        try {
            if (!fonts->rasterizer) {
                fonts->library = std::make_unique<FontLibrary>();
                fonts->rasterizer = std::make_unique<TextRasterizer>(*fonts->library);
            }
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
            if (fonts->reported.insert(line).second) Log::write(line);
            return nullptr;
        }
    };
}

} // namespace engine
