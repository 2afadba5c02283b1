#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A square of pixels to paint an icon into with signed-distance shapes. Icon space spans -1..1
// on both axes, +y up; one pixel is 2 / size of it. Edges are anti-aliased.
class IconPainter {
public:
    using Shape = std::function<float(Vec2)>;  // distance to the outline, negative inside
    using Shade = std::function<Vec3(Vec2)>;   // colour at a point

    explicit IconPainter(int size);
    int size() const { return size_; }

    // Lays a shape over what is there, in one colour or in a colour per point.
    void fill(const Shape& shape, Vec3 color, float alpha = 1.0f);
    void fill(const Shape& shape, const Shade& shade, float alpha = 1.0f);
    // Cuts a shape out of what is there.
    void cut(const Shape& shape);

    // Straight RGBA, rows from the bottom up. With `ownColors` empty pixels take the colour of
    // the painted ones next to them, so filtering shows no fringe round a coloured icon.
    void write(std::vector<std::uint8_t>& rgba, bool ownColors) const;

private:
    float coverage(float distance) const;
    template <class F> void forEach(F&& f);
    void bleed(std::vector<Vec4>& px) const;

    int size_;
    std::vector<Vec4> pixels_;
};

// Signed distances in icon space.
namespace icon_shapes {
float circle(Vec2 p, Vec2 c, float r);
float box(Vec2 p, Vec2 c, Vec2 half, float round = 0.0f);
float segment(Vec2 p, Vec2 a, Vec2 b, float width);
float ring(Vec2 p, Vec2 c, float r, float width);
float polygon(Vec2 p, std::initializer_list<Vec2> points);
// An arc of a ring from angle a0 to a1 (radians, counter-clockwise from +x).
float arc(Vec2 p, Vec2 c, float r, float width, float a0, float a1);
Vec2 rotate(Vec2 p, float radians);
inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
} // namespace icon_shapes

// A sphere seen from the front, lit from the top left, filling most of the square. `pattern`
// gives the surface colour at a unit normal, turned `tilt` degrees about x and then `turn` about
// y so that a pattern does not face the viewer flat; `squash` stretches the disc.
void paintLitSphere(IconPainter& painter, const std::function<Vec3(Vec3)>& pattern, float tilt = 20.0f,
                    float turn = 25.0f, Vec2 squash = Vec2(1.0f));
// The sphere's lighting of `base` at icon point p for a disc of radius r round the centre.
Vec3 litSphereColor(Vec2 p, float r, Vec3 base);

// An icon of the game's own, beside the engine's symbols (UiIcon): a named painter. Whoever
// makes one shares it with the images that show it; a renderer paints it once and keeps the
// texture while the art lives.
struct UiIconArt {
    std::string name;
    bool ownColors = true;  // false: white shapes that an image's colour tints
    std::function<void(IconPainter&)> paint;
};

void paintUiIconArt(const UiIconArt& art, int size, std::vector<std::uint8_t>& rgba);

} // namespace engine
