/*
 * Paints small square icons on the CPU from signed distances. A painter starts transparent and
 * keeps premultiplied colour in float pixels; a fill or cut visits every pixel centre, turns the
 * shape's distance there into a coverage and blends with it, so calls stack in the order they are
 * made. Writing converts the result to straight eight-bit RGBA and leaves the stored pixels as
 * they were. The sphere helpers and the art entry point work through the same painter.
 */
#include "engine/ui/icon_painter.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace icon_shapes {

float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// The half extent includes the rounding: corners are pulled in by `round` and the distance is
// reduced by it again, so the straight sides stay put. The max term measures points outside, the
// min term gives the negative depth inside.
float box(vec2 p, vec2 c, vec2 half, float round) {
    vec2 q = glm::abs(p - c) - half + round;
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

// Projects p onto the line and clamps to the ends, which makes round caps. `width` is half the
// thickness, and a must differ from b because their squared distance is the divisor.
float segment(vec2 p, vec2 a, vec2 b, float width) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width;
}

float ring(vec2 p, vec2 c, float r, float width) { return std::abs(glm::length(p - c) - r) - width; }

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips for
// each edge that a horizontal ray from p crosses, so an odd count means inside and either winding
// works. The last point joins the first; the list must not be empty and neighbouring points must
// differ.
float polygon(vec2 p, std::initializer_list<vec2> points) {
    const vec2* v = points.begin();
    std::size_t n = points.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float arc(vec2 p, vec2 c, float r, float width, float a0, float a1) {
    constexpr float kTwoPi = 6.28318531f;
    vec2 q = p - c;
    // atan2 yields -pi to pi, so the angle is raised by whole turns to reach a0. An arc across the
    // negative x axis needs a1 beyond pi: from 3 to 4, a point at -2.5 becomes 3.78 and lies
    // within the sweep.
    float a = std::atan2(q.y, q.x);
    while (a < a0) a += kTwoPi;
    if (a <= a1) return std::abs(glm::length(q) - r) - width;
    vec2 e0 = c + r * vec2(std::cos(a0), std::sin(a0)), e1 = c + r * vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - width;
}

vec2 rotate(vec2 p, float radians) {
    float s = std::sin(radians), k = std::cos(radians);
    return {p.x * k - p.y * s, p.x * s + p.y * k};
}

} // namespace icon_shapes

IconPainter::IconPainter(int size) : size_(std::max(size, 1)), pixels_(static_cast<std::size_t>(size_) * size_, vec4(0)) {}

void IconPainter::fill(const Shape& shape, vec3 color, float alpha) {
    fill(shape, [color](vec2) { return color; }, alpha);
}

// The shade is also asked at pixel centres up to half a pixel outside the outline, where coverage
// is still above zero, so it must cope with points just off the shape.
void IconPainter::fill(const Shape& shape, const Shade& shade, float alpha) {
    forEach([&](vec2 p, vec4& px) {
        float cover = coverage(shape(p)) * alpha;
        if (cover <= 0.0f) return;
        vec3 c = shade(p);
        // Premultiplied "over".
        px = vec4(c * cover, cover) + px * (1.0f - cover);
    });
}

void IconPainter::cut(const Shape& shape) {
    // Scaling all four channels together keeps the colour premultiplied.
    forEach([&](vec2 p, vec4& px) { px *= 1.0f - coverage(shape(p)); });
}

void IconPainter::write(std::vector<std::uint8_t>& rgba, bool ownColors) const {
    std::vector<vec4> straight(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const vec4& px = pixels_[i];
        // Dividing by a near-zero alpha would blow up, so almost empty pixels become transparent
        // white.
        straight[i] = px.a > 1e-4f ? vec4(vec3(px) / px.a, px.a) : vec4(1, 1, 1, 0);
    }
    if (ownColors) bleed(straight);
    rgba.resize(pixels_.size() * 4);
    for (std::size_t i = 0; i < straight.size(); ++i)
        for (int k = 0; k < 4; ++k)
            rgba[i * 4 + k] = static_cast<std::uint8_t>(std::lround(std::clamp(straight[i][k], 0.0f, 1.0f) * 255.0f));
}

// Falls from 1 to 0 across one pixel centred on the outline. At size 64 a pixel is 1/32 wide:
// distance 0 gives 0.5, 1/64 outside gives 0 and 1/64 inside gives 1.
float IconPainter::coverage(float distance) const {
    return std::clamp(0.5f - distance * static_cast<float>(size_) * 0.5f, 0.0f, 1.0f);
}

template <class F> void IconPainter::forEach(F&& f) {
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(size_) * 2.0f - 1.0f,
                   (static_cast<float>(y) + 0.5f) / static_cast<float>(size_) * 2.0f - 1.0f);
            f(p, pixels_[static_cast<std::size_t>(y) * size_ + x]);
        }
}

void IconPainter::bleed(std::vector<vec4>& px) const {
    std::vector<bool> known(px.size());
    for (std::size_t i = 0; i < px.size(); ++i) known[i] = px[i].a > 1e-4f;
    for (int pass = 0; pass < 8; ++pass) {
        // New pixels are marked in a copy, so a pass grows the colour by exactly one pixel
        // whatever the scan order. Their alpha stays 0.
        std::vector<bool> next = known;
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * size_ + x;
                if (known[i]) continue;
                vec3 sum(0);
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= size_ || yy >= size_) continue;
                        std::size_t j = static_cast<std::size_t>(yy) * size_ + xx;
                        if (known[j]) {
                            sum += vec3(px[j]);
                            ++n;
                        }
                    }
                if (n) {
                    px[i] = vec4(sum / static_cast<float>(n), 0.0f);
                    next[i] = true;
                }
            }
        known.swap(next);
    }
}

namespace {

// The point of the unit sphere seen at p, turned `tilt` degrees about x, then `turn` about y.
vec3 spherePoint(vec2 p, float r, float tilt, float turn) {
    vec2 q = p / r;
    float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)));
    vec3 n(q.x, q.y, z);
    float a = glm::radians(tilt), b = glm::radians(turn);
    n = vec3(n.x, n.y * std::cos(a) - n.z * std::sin(a), n.y * std::sin(a) + n.z * std::cos(a));
    n = vec3(n.x * std::cos(b) + n.z * std::sin(b), n.y, -n.x * std::sin(b) + n.z * std::cos(b));
    return n;
}

} // namespace

// Scales the base by 0.55 to 1.05 and adds up to 0.35 of highlight, so a channel can pass 1 until
// write clamps it.
vec3 litSphereColor(vec2 p, float r, vec3 base) {
    vec2 q = p / r;
    float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)));
    vec3 n(q.x, q.y, z);
    float light = std::clamp(glm::dot(n, glm::normalize(vec3(-0.4f, 0.6f, 0.7f))), 0.0f, 1.0f);
    float highlight = std::pow(std::max(glm::dot(n, glm::normalize(vec3(-0.35f, 0.45f, 0.82f))), 0.0f), 40.0f);
    return base * (0.55f + 0.5f * light) + vec3(highlight * 0.35f);
}

void paintLitSphere(IconPainter& painter, const std::function<vec3(vec3)>& pattern, float tilt, float turn,
                    vec2 squash) {
    const float r = 0.92f;
    // Dividing by `squash` turns the ellipse back into a circle: with (1, 0.5) the point (0, 0.46)
    // maps to (0, 0.92), on the outline. The smaller factor keeps the distance from being
    // overstated.
    auto shape = [=](vec2 q) { return icon_shapes::circle(q / squash, vec2(0), r) * std::min(squash.x, squash.y); };
    painter.fill(shape, [=](vec2 q) {
        vec2 s = q / squash;
        // Outside the disc (the anti-aliased rim) take the colour at its edge.
        float len = glm::length(s);
        if (len > r * 0.999f) s *= r * 0.999f / len;
        return litSphereColor(s, r, pattern(spherePoint(s, r, tilt, turn)));
    });
}

void paintUiIconArt(const UiIconArt& art, int size, std::vector<std::uint8_t>& rgba) {
    IconPainter painter(size);
    // Art without a painter gives a fully transparent square.
    if (art.paint) art.paint(painter);
    painter.write(rgba, art.ownColors);
}

} // namespace engine
