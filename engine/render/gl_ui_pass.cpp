/*
 * Turns a canvas's commands into textured or plain quads and draws them in painter's order. draw()
 * sets the GL state, finds each command's mode and texture, and hands it to append(), which
 * gathers vertices until the program or texture changes; flush() then sends the batch. Icon and
 * text textures are cached between canvases, and endFrame(), called once a frame, ages the text
 * ones. append() and flush() rely on the vertex array, screen size and state pointer that draw()
 * sets up.
 */
#include "engine/render/gl_ui_pass.h"

#include "engine/render/gl_api.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/render/gl_buffers.h"
#include "engine/render/shader_sources.h"
#include "engine/render/ui_icons.h"

namespace engine {

namespace {

// Icons are painted at the power of two that covers the largest size they are drawn at, within
// these bounds: a 60 px gear keeps 64x64 pixels, not 256x256 with their mipmaps (a third of a MB
// in the driver, and sixteen times the painting).
constexpr int kSmallestIcon = 32;
constexpr int kLargestIcon = 256;

// Doubles from the smallest size until the longer side is covered: 100 px goes 32, 64, 128 and
// stops there, while 300 px stops at the 256 bound and is magnified when drawn.
int iconSizeFor(const UiDrawCommand& command) {
    const float drawn = std::max(command.rect.width, command.rect.height);
    int size = kSmallestIcon;
    while (static_cast<float>(size) < drawn && size < kLargestIcon) size *= 2;
    return size;
}
// Text textures not drawn for this many frames are let go.
constexpr std::uint64_t kTextEvictAfterFrames = 120;

// The position maps pixels to clip space: on a screen 800 wide, x = 0 gives -1, 400 gives 0 and
// 800 gives 1. The flat outputs hold the same value at all corners of a quad, so they need no
// interpolation.
constexpr const char* kUiVertex = R"(
in vec2 aPosition;
in vec2 aLocal;
in vec2 aHalf;
in vec2 aShape;
in vec2 aUv;
in vec4 aClip;
in vec4 aColor;
in vec4 aOutline;
uniform vec2 uScreen;
STAGE_LOCATION(0) out vec2 vLocal;
STAGE_LOCATION(1) flat out vec2 vHalf;
STAGE_LOCATION(2) flat out vec2 vShape;
STAGE_LOCATION(3) out vec2 vUv;
STAGE_LOCATION(4) flat out vec4 vClip;
STAGE_LOCATION(5) flat out vec4 vColor;
STAGE_LOCATION(6) flat out vec4 vOutline;
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
    vUv = aUv;
    vClip = aClip;
    vColor = aColor;
    vOutline = aOutline;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One fragment stage per MODE (0 rounded rectangle, 1 icon, 2 text): software GL runs every
// branch of an uber-shader at every pixel, texture samples included.
constexpr const char* kUiFragment = R"(
#if MODE == 0
STAGE_LOCATION(0) in vec2 vLocal;
STAGE_LOCATION(1) flat in vec2 vHalf;
STAGE_LOCATION(2) flat in vec2 vShape;
STAGE_LOCATION(6) flat in vec4 vOutline;
#else
STAGE_LOCATION(3) in vec2 vUv;
#endif
STAGE_LOCATION(4) flat in vec4 vClip;
STAGE_LOCATION(5) flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w)
        discard;
    vec4 c;
#if MODE == 0
    // Signed distance to the rounded rectangle, in pixels: negative inside.
    float r = min(vShape.x, min(vHalf.x, vHalf.y));
    vec2 q = abs(vLocal) - vHalf + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c = vColor;
    if (vShape.y > 0.0) c = mix(vOutline, vColor, clamp(0.5 - (d + vShape.y), 0.0, 1.0));
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#elif MODE == 1
    c = texture(uTexture, vUv) * vColor;
#else
    c = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
#endif
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// The fragment stage a command draws with; -1 when it draws nothing.
int modeOf(const UiDrawCommand& c) {
    // Dropping empty and fully transparent commands here saves painting or uploading a texture for
    // them, and keeps them from splitting a batch.
    if (c.rect.width <= 0.0f || c.rect.height <= 0.0f || c.color.a <= 0.0f) return -1;
    switch (c.kind) {
    case UiCommandKind::RoundedRect: return 0;
    // An icon command with neither a built-in icon nor art falls back to mode 0, a plain rounded
    // rectangle in its colour.
    case UiCommandKind::Icon: return c.icon == UiIcon::None && !c.art ? 0 : 1;
    case UiCommandKind::Text:
        // The upload reads width times height bytes straight from coverage, so a bitmap holding
        // fewer must not get through.
        return c.text && c.text->width > 0 && c.text->height > 0 &&
                       c.text->coverage.size() >=
                           static_cast<std::size_t>(c.text->width) * static_cast<std::size_t>(c.text->height)
                   ? 2
                   : -1;
    }
    return -1;
}

void toBytes(const Vec4& c, std::uint8_t out[4]) {
    // Clamping comes first, so a colour above 1 cannot wrap when narrowed to a byte: 1.2 becomes
    // 255, and 0.5 becomes 128.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

} // namespace

GlUiPass::GlUiPass()
    : vertex_(GlProgram::separable("ui vertex", GlStage::Vertex,
                                   shaderHeader() + kUiVertex,
                                   {"aPosition", "aLocal", "aHalf", "aShape", "aUv", "aClip", "aColor", "aOutline"})) {

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attribute = [](GLuint index, GLint count, GLenum type, bool normalized, std::size_t offset) {
        vertexAttribute(index, count, type, normalized, sizeof(Vertex), offset);
    };
    // The indices follow the order of the attribute names given to vertex_ above; a change to one
    // list needs the same change in the other.
    attribute(0, 2, GL_FLOAT, false, offsetof(Vertex, position));
    attribute(1, 2, GL_FLOAT, false, offsetof(Vertex, local));
    attribute(2, 2, GL_FLOAT, false, offsetof(Vertex, half));
    attribute(3, 2, GL_FLOAT, false, offsetof(Vertex, shape));
    attribute(4, 2, GL_FLOAT, false, offsetof(Vertex, uv));
    attribute(5, 4, GL_FLOAT, false, offsetof(Vertex, clip));
    // Normalized bytes reach the shader as 0.0 to 1.0, which undoes the scaling in toBytes().
    attribute(6, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
    attribute(7, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, outline));
    glBindVertexArray(0);
}

void GlUiPass::prepareAll() {
    for (int mode = 0; mode < kModes; ++mode) pipeline(mode);
}

std::size_t GlUiPass::stagesBuilt() const {
    std::size_t n = 0;
    for (const auto& m : modes_) n += m ? 1 : 0;
    return n;
}

// Builds a mode's fragment stage on first use and pairs it with the shared vertex stage. The mode
// must lie in 0 to kModes - 1, as it indexes modes_ unchecked; the references returned stay good
// because each Mode has its own allocation.
const GlUiPass::Mode& GlUiPass::pipeline(int mode) {
    std::unique_ptr<Mode>& m = modes_[mode];
    if (!m) {
        std::string source = shaderHeader("#define MODE " + std::to_string(mode) + "\n") + kUiFragment;
        m = std::make_unique<Mode>();
        m->fragment = GlProgram::separable("ui " + std::to_string(mode), GlStage::Fragment, source, {});
        m->pipeline = GlPipeline(vertex_, m->fragment);
        // The rectangle stage reads no texture, so its sampler uniform may not exist in the built
        // program.
        if (mode != 0) m->pipeline.setForGood("uTexture", 0);
        m->screen = m->pipeline.uniform("uScreen");
    }
    return *m;
}

GlUiPass::~GlUiPass() {
    for (auto& [icon, entry] : icons_) glDeleteTextures(1, &entry.texture);
    for (auto& [art, entry] : arts_) glDeleteTextures(1, &entry.second.texture);
    for (auto& [bitmap, entry] : texts_) glDeleteTextures(1, &entry.texture);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Returns the cached texture for the command's art or icon, painting it when missing or too small.
// Growing keeps the same texture name, so quads already waiting in vertices_ under that name stay
// valid: their uv run from 0 to 1 whatever the size.
unsigned GlUiPass::iconTexture(const UiDrawCommand& command) {
    const int size = iconSizeFor(command);
    IconTexture* entry = nullptr;
    if (command.art) {
        auto& [art, texture] = arts_[command.art.get()];
        art = command.art;
        entry = &texture;
    } else {
        entry = &icons_[static_cast<int>(command.icon)];
    }
    // Painted again only when drawn bigger than ever before.
    if (entry->texture && entry->size >= size) return entry->texture;
    std::vector<std::uint8_t> rgba;
    if (command.art) paintUiIconArt(*command.art, size, rgba);
    else paintUiIcon(command.icon, size, rgba);
    if (!entry->texture) glGenTextures(1, &entry->texture);
    entry->size = size;
    uploadIcon(entry->texture, size, rgba);
    return entry->texture;
}

void GlUiPass::uploadIcon(unsigned texture, int size, const std::vector<std::uint8_t>& rgba) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The minifying filter below reads mipmaps, and without a full set the texture would be
    // incomplete. They have to be rebuilt after each new base level.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

unsigned GlUiPass::textTexture(const std::shared_ptr<const UiTextBitmap>& bitmap) {
    TextTexture& entry = texts_[bitmap.get()];
    // Stamped on cache hits too, since endFrame() measures idle time from here.
    entry.lastUsed = frame_;
    // The same address may be a new bitmap once the old one is gone: check who owns it.
    bool same = entry.texture && !entry.owner.owner_before(bitmap) && !bitmap.owner_before(entry.owner) &&
                !entry.owner.expired();
    if (same) return entry.texture;
    if (!entry.texture) glGenTextures(1, &entry.texture);
    // Held weakly, so the cache does not keep a bitmap alive after the UI drops it.
    entry.owner = bitmap;
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // Rows are one byte per pixel and tightly packed. With GL's default alignment of 4, a bitmap
    // 13 wide would be read as 16 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap->width, bitmap->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 bitmap->coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return entry.texture;
}

void GlUiPass::append(const UiDrawCommand& c, unsigned texture, float mode) {
    // A batch is one program and one texture; painter's order decides where one ends.
    int program = static_cast<int>(mode);
    // Rectangles read no texture, so only a change of program ends their batch. Two rectangles,
    // two uses of one icon, then a text make three draw calls; a rectangle between the two icons
    // would make it five.
    if (!vertices_.empty() && (program != batchMode_ || (program != 0 && texture != batchTexture_))) flush(screen_);
    batchMode_ = program;
    if (program != 0) batchTexture_ = texture;

    Vertex v{};
    Vec2 half(c.rect.width * 0.5f, c.rect.height * 0.5f);
    Vec2 centre = c.rect.center();
    v.half[0] = half.x;
    v.half[1] = half.y;
    v.shape[0] = std::max(c.cornerRadius, 0.0f);
    v.shape[1] = std::max(c.outlineWidth, 0.0f);
    if (c.clipped) {
        v.clip[0] = c.clip.x;
        v.clip[1] = c.clip.y;
        v.clip[2] = c.clip.x + c.clip.width;
        v.clip[3] = c.clip.y + c.clip.height;
    } else {
        // Bounds far beyond any screen let the shader's clip test pass without a separate
        // unclipped path.
        v.clip[0] = v.clip[1] = -1e9f;
        v.clip[2] = v.clip[3] = 1e9f;
    }
    toBytes(c.color, v.color);
    toBytes(c.outlineColor, v.outline);

    float radians = glm::radians(c.rotation);
    float s = std::sin(radians), k = std::cos(radians);
    // One pixel of margin around rectangles leaves room for the anti-aliased edge.
    float pad = mode == 0.0f ? 1.0f : 0.0f;
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Vertex& q = quad[i];
        q = v;
        // The padding widens the quad but not v.half, so the shape keeps its size: a 100x40
        // rectangle has corners at 51 and 21 from its centre, and the shader still measures from
        // 50 and 20.
        Vec2 local = corners[i] * (half + pad);
        Vec2 p = centre + local - c.pivot;
        // Turns the corner about the pivot: at 90 degrees, (10, 0) from the pivot lands at (0,
        // 10). Only the position turns; local stays unrotated, so the distance field can treat the
        // rectangle as upright, and the clip rectangle stays aligned with the screen.
        Vec2 turned(p.x * k - p.y * s, p.x * s + p.y * k);
        Vec2 at = turned + c.pivot;
        q.position[0] = at.x;
        q.position[1] = at.y;
        q.local[0] = local.x;
        q.local[1] = local.y;
        // Icons are painted bottom row first, text bitmaps top row first.
        q.uv[0] = corners[i].x * 0.5f + 0.5f;
        q.uv[1] = mode == 2.0f ? 0.5f - corners[i].y * 0.5f : corners[i].y * 0.5f + 0.5f;
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2, written out in full because
    // the batch is drawn without indices.
    vertices_.insert(vertices_.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
}

void GlUiPass::flush(Vec2 screenSize) {
    if (vertices_.empty()) return;
    const Mode& mode = pipeline(batchMode_);
    state_->use(mode.pipeline);
    // The shader divides by this size, so a minimized window of 0 by 0 must not reach it.
    setUniform(mode.screen, std::max(screenSize.x, 1.0f), std::max(screenSize.y, 1.0f));
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    streamArrayBuffer(vertices_.data(), vertices_.size() * sizeof(Vertex), capacity_);
    glActiveTexture(GL_TEXTURE0);
    // Bound again here because painting icons or uploading text for later commands may have
    // changed the binding since this batch began.
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

void GlUiPass::draw(const UiCanvasDraw& canvas, Vec2 screenSize, GlDrawState& state) {
    if (canvas.commands.empty()) return;
    screen_ = screenSize;
    state_ = &state;
    glBindVertexArray(vao_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The separate alpha factors keep an opaque frame opaque: source alpha 0.5 over 1 gives 0.5 +
    // 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    vertices_.clear();
    batchTexture_ = 0;
    batchMode_ = 0;
    for (const UiDrawCommand& c : canvas.commands) {
        const int mode = modeOf(c);
        if (mode < 0) continue;
        const unsigned texture = mode == 1 ? iconTexture(c) : mode == 2 ? textTexture(c.text) : 0;
        append(c, texture, static_cast<float>(mode));
    }
    // append() flushes only when the next command differs, so the last batch is still waiting.
    flush(screenSize);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void GlUiPass::endFrame() {
    ++frame_;
    // Sweeps run every 60 frames, so a texture outlives the limit by a little: one last drawn at
    // frame 10 is 110 frames old at 120 and stays, then goes at 180. One whose bitmap has died
    // goes at the next sweep, however recent.
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextEvictAfterFrames || it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
