#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl_program.h"
#include "engine/ui/draw_list.h"

namespace engine {

// Draws canvases in screen pixels: rounded rectangles with outlines as distance fields, icons
// from textures painted at the size they are drawn (again only when drawn bigger), text bitmaps
// from textures kept while their bitmap lives.
// Commands are batched into one vertex stream and drawn in as few calls as textures and the
// three fragment stages (rectangles, icons, text; built when first drawn) allow.
class GlUiPass {
public:
    GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;
    ~GlUiPass();

    // Draws one canvas over whatever is in the frame; leaves depth untouched.
    void draw(const UiCanvasDraw& canvas, Vec2 screenSize, GlDrawState& state);
    // Builds every fragment stage; the renderer does it once at start.
    void prepareAll();
    std::size_t stagesBuilt() const;
    // Lets go of text textures no frame has drawn for a while.
    void endFrame();

    int drawCalls() const { return drawCalls_; }
    void resetCounters() { drawCalls_ = 0; }

private:
    struct Vertex {
        float position[2];  // screen pixels
        float local[2];     // pixels from the rectangle's centre, unrotated
        float half[2];      // half the rectangle's size
        float shape[2];     // corner radius, outline width
        float uv[2];
        float clip[4];      // x0, y0, x1, y1 in screen pixels
        std::uint8_t color[4];
        std::uint8_t outline[4];
    };
    struct IconTexture {
        unsigned texture = 0;
        int size = 0;  // pixels a side
    };
    struct TextTexture {
        std::weak_ptr<const UiTextBitmap> owner;
        unsigned texture = 0;
        std::uint64_t lastUsed = 0;
    };

    unsigned iconTexture(const UiDrawCommand& command);
    void uploadIcon(unsigned texture, int size, const std::vector<std::uint8_t>& rgba);
    unsigned textTexture(const std::shared_ptr<const UiTextBitmap>& bitmap);
    void append(const UiDrawCommand& command, unsigned texture, float mode);
    void flush(Vec2 screenSize);
    struct Mode {
        GlProgram fragment;
        GlPipeline pipeline;
        GlUniform screen;
    };
    const Mode& pipeline(int mode);

    static constexpr int kModes = 3;  // rounded rectangles, icons, text
    GlProgram vertex_;
    std::unique_ptr<Mode> modes_[kModes];
    GlDrawState* state_ = nullptr;  // while drawing a canvas
    int batchMode_ = 0;
    Vec2 screen_{1.0f};
    unsigned vao_ = 0, vbo_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    unsigned batchTexture_ = 0;
    std::unordered_map<int, IconTexture> icons_;
    // Arts by address; the entry keeps its art alive, so an address is never reused meanwhile.
    std::unordered_map<const UiIconArt*, std::pair<std::shared_ptr<const UiIconArt>, IconTexture>> arts_;
    std::unordered_map<const UiTextBitmap*, TextTexture> texts_;
    std::uint64_t frame_ = 0;
    int drawCalls_ = 0;
};

} // namespace engine
