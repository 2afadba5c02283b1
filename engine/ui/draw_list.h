#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/icon_painter.h"

namespace engine {

class Camera;
class Canvas;
class World;

// A rectangle in screen pixels. The origin is the bottom-left corner of the drawable, +y goes up:
// the same convention as touch positions. (x, y) is the rectangle's bottom-left corner.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// The engine's own symbols, drawn procedurally inside an image's rectangle: white shapes tinted
// by the image's colour. The game's pictures (its balls) come as UiIconArt instead.
enum class UiIcon : std::uint8_t {
    None,
    Coin,
    Gear,
    Vibrate,
    Shop,
    Shield,
    Instagram,
    TikTok,
    Check,
    Lock,
    Star,
    Play,
    Video,
    Close,
    Plus,
    Restart,
    Hand,
    ArrowLeft,
    ArrowRight,
    Crown,
    Flag,
    Circle,
    NotSaved,  // a disk struck through: progress cannot be saved right now
    Sound,
    Music,
};

// "Coin", "Gear", ...: the names scene files use. uiIconFromName returns false for an
// unknown name.
std::string_view uiIconName(UiIcon icon);
bool uiIconFromName(std::string_view name, UiIcon& icon);

// A rasterised block of text: 8-bit coverage, `width` × `height` pixels, rows from the top row
// down. Shared between frames while the text, its size and its font do not change, so a renderer
// may cache its texture by address; a changed text comes as a new bitmap.
struct UiTextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

enum class UiCommandKind : std::uint8_t {
    RoundedRect,  // a filled rectangle with rounded corners and an optional outline
    Icon,         // a procedural icon (a symbol or an art) filling `rect`
    Text,         // `text` blitted into `rect` (its exact size in pixels), tinted by `color`
};

// One thing to draw. Colours are straight (not premultiplied) RGBA in 0..1 with the alpha of the
// canvas and of every enclosing group already multiplied in.
struct UiDrawCommand {
    UiCommandKind kind = UiCommandKind::RoundedRect;
    UiRect rect;                 // unrotated, already scaled
    float rotation = 0.0f;       // degrees counter-clockwise about `pivot`
    Vec2 pivot{0.0f};            // pixels
    Vec4 color{1.0f};
    float cornerRadius = 0.0f;   // pixels; the renderer clamps it to half the shorter side
    float outlineWidth = 0.0f;   // pixels, drawn inside the edge; 0 draws none
    Vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    UiIcon icon = UiIcon::None;  // Icon commands: a symbol, or
    std::shared_ptr<const UiIconArt> art;  // the game's picture, when set
    std::shared_ptr<const UiTextBitmap> text;  // Text commands
    bool clipped = false;        // when set, draw only inside `clip` (screen pixels, unrotated)
    UiRect clip;
};

// What one canvas draws this frame, in drawing order (first command is the furthest back).
struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    Camera* camera = nullptr;     // the canvas's own camera; null: the scene's UI camera
    std::string sortingLayer;     // its sorting layer's name
    int sortingLayerRank = 0;     // the layer's position in the list of sorting layers
    int sortingOrder = 0;
    float planeDistance = 100.0f; // world units in front of the camera
    bool overlay = false;         // drawn after every camera (Canvas::overlay)
    std::vector<UiDrawCommand> commands;
};

// Every active canvas of the loaded scenes, back to front: by sorting layer rank, then sorting
// order, then hierarchy order (later in the hierarchy draws on top).
struct UiDrawList {
    Vec2 screenSize{0.0f};
    std::vector<UiCanvasDraw> canvases;
};

// Lays out every active canvas for `screenSize` (pixels) and fills `out` (its storage is reused).
void buildUiDrawList(World& world, Vec2 screenSize, UiDrawList& out);

} // namespace engine
