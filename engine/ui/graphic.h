#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/text/font_library.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class UiSystem;

// What a graphic needs to draw itself.
struct UiDrawContext {
    UiSystem& system;
    const UiFrame& frame;
    float canvasScale;  // screen pixels per canvas unit of the canvas, without element scale
    float alpha;        // of the canvas groups above
    bool clipped;
    UiRect clip;
    std::vector<UiDrawCommand>& out;
};

// Anything drawn in a canvas. The colour is the graphic's own; the tint is set by a button or
// slider that uses it as its target graphic and multiplies the colour.
class Graphic : public Component {
public:
    Vec4 color{1.0f};
    // Whether presses can land on it. A press on a graphic goes to the nearest button or press
    // area at or above it in the hierarchy, and never to anything drawn below it.
    bool raycastTarget = true;

    const Vec4& tint() const { return tint_; }
    void setTint(const Vec4& tint) { tint_ = tint; }
    Vec4 drawnColor(float alpha) const;

    virtual void draw(const UiDrawContext& context) = 0;

protected:
    UiDrawCommand& push(const UiDrawContext& context, UiCommandKind kind, const UiRect& rect) const;

private:
    Vec4 tint_{1.0f};
};

// A rounded rectangle, one of the engine's symbols, or a picture of the game's.
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical };
    enum class FillOrigin { Start, End };  // left or bottom; right or top

    UiIcon icon = UiIcon::None;   // None (and no art) draws the rounded rectangle
    std::shared_ptr<const UiIconArt> art;  // a picture of the game's; wins over `icon`
    float cornerRadius = 0.0f;    // canvas units
    float outlineWidth = 0.0f;    // canvas units; 0 draws no outline
    Vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Start;
    float fillAmount = 1.0f;      // 0..1, for bars
    bool preserveAspect = false;  // icons keep their square shape inside the rectangle

    void draw(const UiDrawContext& context) override;
};

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// What the rasteriser is asked for: a UTF-8 text at a pixel size, set in lines no wider than
// `wrapWidth` pixels when it is above zero, each line aligned as asked.
struct UiTextRequest {
    std::string text;
    float pixelSize = 0.0f;
    bool bold = false;
    float wrapWidth = 0.0f;
    enum class Align { Left, Center, Right } align = Align::Center;
    TextScript script = TextScript::Latin;
    friend bool operator==(const UiTextRequest&, const UiTextRequest&) = default;
};

// Turns text into a bitmap; returns null when it cannot (the text is then not drawn).
using UiTextRasterizer = std::function<std::shared_ptr<const UiTextBitmap>(const UiTextRequest&)>;

// A label. Sizes are canvas units; the text is rasterised at the canvas's pixel size (element
// scale stretches the bitmap, so a scaling animation does not rasterise every frame) and placed
// inside the rectangle as aligned. Without wrap a line may run past the rectangle.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40.0f;
    bool bold = true;
    bool wrap = false;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    // The bitmap drawn last, if any.
    const std::shared_ptr<const UiTextBitmap>& bitmap() const { return bitmap_; }

    void draw(const UiDrawContext& context) override;

private:
    UiTextRequest request_;
    std::shared_ptr<const UiTextBitmap> bitmap_;
    std::uint64_t rasterizerGeneration_ = 0;  // which rasteriser made the bitmap
};

} // namespace engine
