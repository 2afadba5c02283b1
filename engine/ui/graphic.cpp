/*
 * Turns images and text blocks into draw commands. Each draw() works out its screen rectangle and
 * returns early when there is nothing to show; otherwise push() fills the shared fields from the
 * context and the caller adds its own. Text also keeps its last request and bitmap, so it
 * rasterizes again only when an input to the bitmap changes.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.h"

namespace engine {

Vec4 Graphic::drawnColor(float alpha) const {
    Vec4 c = color * tint_;
    c.a *= alpha;
    return c;
}

UiDrawCommand& Graphic::push(const UiDrawContext& context, UiCommandKind kind, const UiRect& rect) const {
    // Finish filling the returned command before adding another, since a growing list may move it.
    UiDrawCommand& cmd = context.out.emplace_back();
    cmd.kind = kind;
    cmd.rect = rect;
    cmd.rotation = context.frame.rotation;
    // The frame's pivot, not the centre of `rect`, so a partly filled image turns about the same
    // point as a full one.
    cmd.pivot = context.frame.pivot;
    cmd.color = drawnColor(context.alpha);
    cmd.clipped = context.clipped;
    cmd.clip = context.clip;
    return cmd;
}

void Image::draw(const UiDrawContext& context) {
    UiRect r = context.frame.screenRect();
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * amount;
        // Keeps the right edge fixed: a quarter of 200 pixels is 50 wide and starts 150 further
        // right.
        if (fillOrigin == FillOrigin::End) r.x += r.width - w;
        r.width = w;
    } else if (fillMethod == FillMethod::Vertical) {
        float h = r.height * amount;
        // With y going up, the end is the top edge.
        if (fillOrigin == FillOrigin::End) r.y += r.height - h;
        r.height = h;
    }
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const bool pictured = art || icon != UiIcon::None;
    if (preserveAspect && pictured) {
        // A picture gets the largest centred square: 200x80 becomes 80x80, inset 60 on each side.
        float side = std::min(std::abs(r.width), std::abs(r.height));
        Vec2 c = r.center();
        r = {c.x - side * 0.5f, c.y - side * 0.5f, side, side};
    }
    Vec4 c = drawnColor(context.alpha);
    // A transparent fill is still drawn while its outline is visible.
    if (c.a <= 0.0f && (outlineWidth <= 0.0f || outlineColor.a <= 0.0f)) return;

    UiDrawCommand& cmd = push(context, pictured ? UiCommandKind::Icon : UiCommandKind::RoundedRect, r);
    // Radius and outline width are in canvas units. The absolute value keeps them positive under a
    // mirrored scale.
    float pixels = std::abs(context.frame.scale.y);
    // A picture takes precedence over a symbol when both are set.
    cmd.icon = art ? UiIcon::None : icon;
    cmd.art = art;
    cmd.cornerRadius = cornerRadius * pixels;
    cmd.outlineWidth = outlineWidth * pixels;
    cmd.outlineColor = outlineColor * tint();
    cmd.outlineColor.a *= context.alpha;
}

void Text::draw(const UiDrawContext& context) {
    if (text.empty()) return;
    const UiTextRasterizer& rasterize = context.system.textRasterizer();
    if (!rasterize) return;

    const UiFrame& f = context.frame;
    // Everything but the text itself, which is compared in place: a frame that changes nothing
    // copies no string.
    UiTextRequest request;
    // Uses the canvas's scale, not the element's own, so animating an element's scale does not
    // rasterize its text anew each frame. Size 28 at scale 1.5 asks for 42 pixels.
    request.pixelSize = std::round(fontSize * context.canvasScale);
    request.bold = bold;
    request.script = context.system.textScript;
    request.wrapWidth = wrap ? std::floor(f.local.width * context.canvasScale) : 0.0f;
    switch (alignment) {
    case TextAlignment::UpperLeft: case TextAlignment::MiddleLeft: case TextAlignment::LowerLeft:
        request.align = UiTextRequest::Align::Left; break;
    case TextAlignment::UpperRight: case TextAlignment::MiddleRight: case TextAlignment::LowerRight:
        request.align = UiTextRequest::Align::Right; break;
    default: request.align = UiTextRequest::Align::Center; break;
    }
    if (request.pixelSize <= 0.0f) return;
    // A null bitmap never counts as the same, so a failed result is tried again at the next draw.
    // A new rasterizer generation also discards the bitmap, even for an equal request.
    bool same = bitmap_ && rasterizerGeneration_ == context.system.rasterizerGeneration() && request_.text == text &&
                request_.pixelSize == request.pixelSize && request_.bold == request.bold &&
                request_.wrapWidth == request.wrapWidth && request_.align == request.align &&
                request_.script == request.script;
    if (!same) {
        request.text = text;
        request_ = std::move(request);
        rasterizerGeneration_ = context.system.rasterizerGeneration();
        bitmap_ = rasterize(request_);
    }
    if (!bitmap_ || bitmap_->width <= 0 || bitmap_->height <= 0) return;

    // The bitmap is made at the canvas's scale; the element's own scale stretches it.
    Vec2 stretch = f.scale / context.canvasScale;
    // With a frame scale of 1.8 on a canvas scale of 1.5, a bitmap 100 pixels wide covers 120.
    Vec2 size{bitmap_->width * stretch.x, bitmap_->height * stretch.y};
    UiRect box = f.screenRect();
    // Starts centred on both axes; each switch below then overrides one of them. Centred text
    // larger than its box spills equally over both sides.
    float x = box.x + (box.width - size.x) * 0.5f;
    float y = box.y + (box.height - size.y) * 0.5f;
    switch (alignment) {
    case TextAlignment::UpperLeft: case TextAlignment::MiddleLeft: case TextAlignment::LowerLeft:
        x = box.x; break;
    case TextAlignment::UpperRight: case TextAlignment::MiddleRight: case TextAlignment::LowerRight:
        x = box.x + box.width - size.x; break;
    default: break;
    }
    switch (alignment) {
    case TextAlignment::UpperLeft: case TextAlignment::UpperCenter: case TextAlignment::UpperRight:
        // y is the bottom edge of the text, so aligning to the top subtracts its height.
        y = box.y + box.height - size.y; break;
    case TextAlignment::LowerLeft: case TextAlignment::LowerCenter: case TextAlignment::LowerRight:
        y = box.y; break;
    default: break;
    }
    UiDrawCommand& cmd = push(context, UiCommandKind::Text, {x, y, size.x, size.y});
    // Shares ownership, so the command's bitmap stays alive even if this text replaces its own.
    cmd.text = bitmap_;
}

} // namespace engine
