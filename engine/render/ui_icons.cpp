/*
 * Paints the interface symbols by describing each as signed distance shapes and handing those to
 * an IconPainter. paintUiIcon makes one painter for the asked size, the switch runs a single
 * symbol function on it, and the finished pixels are written to the caller's buffer. Shapes are
 * functions of a point in a square of roughly -1 to 1 with y up, and their value is negative
 * inside. Layers go down in call order, so shaded details have to follow the white body they lie
 * on.
 */
#include "engine/render/ui_icons.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/ui/icon_painter.h"

namespace engine {

namespace {

using glm::vec2;
using glm::vec3;
using namespace icon_shapes;

constexpr float kPi = glm::pi<float>();

const vec3 kWhite(1.0f);
// A grey rather than a second colour, because tinting multiplies it: under any tint the detail
// keeps 78% of the body's brightness.
const vec3 kShade(0.78f);  // a detail that reads darker once tinted

// ---- symbols

void coin(IconPainter& p) {
    p.fill([](vec2 q) { return circle(q, {0, 0}, 0.92f); }, kWhite);
    p.fill([](vec2 q) { return ring(q, {0, 0}, 0.68f, 0.06f); }, kShade);
    p.fill([](vec2 q) { return box(q, {0, 0}, {0.13f, 0.36f}, 0.1f); }, kShade);
}

// Draws one tooth on the positive x axis and folds the plane so that this tooth appears eight
// times around the disk.
void gear(IconPainter& p) {
    auto shape = [](vec2 q) {
        float a = std::atan2(q.y, q.x);
        float sector = 2 * kPi / 8.0f;
        // Gives the angle from the nearest tooth's centre, within half a sector either way. Adding
        // a full turn keeps the fmod argument positive, since fmod keeps the sign of its input. At
        // 50 degrees with 45 degree sectors, 432.5 leaves 27.5, less 22.5 gives 5.
        float local = std::fmod(a + 2 * kPi + sector * 0.5f, sector) - sector * 0.5f;
        // a - local is the angle of the nearest tooth, 45 degrees in that example, so turning back
        // by it brings the point to the tooth on the x axis.
        vec2 t = rotate(q, -(a - local));
        float tooth = box(t, {0.78f, 0}, {0.16f, 0.17f}, 0.05f);
        // The hole is subtracted last, from the disk and teeth together. Teeth start at 0.62,
        // inside the 0.68 disk, so no seam shows between them.
        return subtract(unite(circle(q, {0, 0}, 0.68f), tooth), circle(q, {0, 0}, 0.28f));
    };
    p.fill(shape, kWhite);
}

void vibrate(IconPainter& p) {
    p.fill([](vec2 q) { return subtract(box(q, {0, 0}, {0.3f, 0.62f}, 0.12f), box(q, {0, 0.02f}, {0.2f, 0.46f}, 0.04f)); }, kWhite);
    // Multiplying x by the side mirrors the point, so one arc written for the right also draws the
    // left.
    for (float side : {-1.0f, 1.0f}) {
        p.fill([side](vec2 q) { return arc(q * vec2(side, 1), {0.2f, 0}, 0.5f, 0.055f, -0.6f, 0.6f); }, kWhite);
        p.fill([side](vec2 q) { return arc(q * vec2(side, 1), {0.2f, 0}, 0.72f, 0.055f, -0.5f, 0.5f); }, kWhite);
    }
}

void sound(IconPainter& p) {
    // Subtracting a constant from a distance moves the edge outwards by that much and rounds the
    // corners; the other polygons here use the same step.
    p.fill([](vec2 q) { return polygon(q, {{-0.72f, 0.22f}, {-0.38f, 0.22f}, {0.02f, 0.62f}, {0.02f, -0.62f}, {-0.38f, -0.22f}, {-0.72f, -0.22f}}) - 0.04f; }, kWhite);
    p.fill([](vec2 q) { return arc(q, {0.02f, 0}, 0.36f, 0.06f, -0.75f, 0.75f); }, kWhite);
    p.fill([](vec2 q) { return arc(q, {0.02f, 0}, 0.62f, 0.06f, -0.7f, 0.7f); }, kWhite);
}

void music(IconPainter& p) {
    for (float x : {-0.42f, 0.38f}) {
        // The point is turned about the note head's centre, then y is stretched by 1.35, which
        // squashes the circle to an ellipse about 0.22 by 0.16.
        p.fill([x](vec2 q) { return circle(rotate(q - vec2(x, -0.5f), 0.45f) * vec2(1.0f, 1.35f), {0, 0}, 0.22f); }, kWhite);
        p.fill([x](vec2 q) { return box(q, {x + 0.18f, 0.08f}, {0.05f, 0.6f}, 0.02f); }, kWhite);
    }
    // The beam's ends sit at the stems' x positions: -0.42 + 0.18 = -0.24 and 0.38 + 0.18 = 0.56.
    // Moving a note means moving these too.
    p.fill([](vec2 q) { return segment(q, {-0.24f, 0.62f}, {0.56f, 0.78f}, 0.12f); }, kWhite);
}

void shop(IconPainter& p) {
    p.fill([](vec2 q) { return polygon(q, {{-0.7f, 0.25f}, {0.7f, 0.25f}, {0.58f, -0.78f}, {-0.58f, -0.78f}}) - 0.04f; }, kWhite);
    // A half circle from angle 0 to pi, centred on the bag's top edge at y 0.25, so the handle
    // rises from that edge.
    p.fill([](vec2 q) { return arc(q, {0, 0.25f}, 0.36f, 0.08f, 0.0f, kPi); }, kWhite);
}

void shield(IconPainter& p) {
    auto shape = [](vec2 q) {
        return polygon(q, {{0, 0.9f}, {0.72f, 0.62f}, {0.66f, -0.1f}, {0.38f, -0.6f}, {0, -0.9f}, {-0.38f, -0.6f},
                           {-0.66f, -0.1f}, {-0.72f, 0.62f}}) - 0.03f;
    };
    p.fill(shape, kWhite);
    p.fill([](vec2 q) { return unite(segment(q, {-0.3f, 0.0f}, {-0.07f, -0.25f}, 0.08f),
                                     segment(q, {-0.07f, -0.25f}, {0.33f, 0.28f}, 0.08f)); }, kShade);
}

void instagram(IconPainter& p) {
    // The absolute value turns a filled box into its outline: points within 0.08 of the edge on
    // either side count as inside.
    p.fill([](vec2 q) { return std::abs(box(q, {0, 0}, {0.78f, 0.78f}, 0.26f)) - 0.08f; }, kWhite);
    p.fill([](vec2 q) { return ring(q, {0, 0}, 0.36f, 0.08f); }, kWhite);
    p.fill([](vec2 q) { return circle(q, {0.46f, 0.46f}, 0.09f); }, kWhite);
}

void tiktok(IconPainter& p) {
    p.fill([](vec2 q) { return circle(q, {-0.22f, -0.42f}, 0.3f); }, kWhite);
    // Takes paint away from the disk already there, leaving a band 0.17 wide, so it has to come
    // after that fill.
    p.cut([](vec2 q) { return circle(q, {-0.22f, -0.42f}, 0.13f); });
    p.fill([](vec2 q) { return box(q, {0.0f, 0.2f}, {0.08f, 0.62f}); }, kWhite);
    // At angle pi the arc starts at x 0.45 - 0.4 = 0.05, y 0.82, which is the top of the stem; it
    // then curves down to the right.
    p.fill([](vec2 q) { return arc(q, {0.45f, 0.82f}, 0.4f, 0.08f, kPi, 1.5f * kPi); }, kWhite);
}

void check(IconPainter& p) {
    p.fill([](vec2 q) { return unite(segment(q, {-0.62f, 0.02f}, {-0.2f, -0.45f}, 0.14f),
                                     segment(q, {-0.2f, -0.45f}, {0.66f, 0.5f}, 0.14f)); }, kWhite);
}

void lock(IconPainter& p) {
    p.fill([](vec2 q) { return box(q, {0, -0.3f}, {0.6f, 0.48f}, 0.1f); }, kWhite);
    // The centre lies on the body's top edge, -0.3 + 0.48 = 0.18, so the half circle ends where
    // the body begins.
    p.fill([](vec2 q) { return arc(q, {0, 0.18f}, 0.36f, 0.1f, 0.0f, kPi); }, kWhite);
    for (float x : {-0.36f, 0.36f}) p.fill([x](vec2 q) { return segment(q, {x, 0.18f}, {x, -0.1f}, 0.1f); }, kWhite);
    p.fill([](vec2 q) { return unite(circle(q, {0, -0.22f}, 0.12f), box(q, {0, -0.4f}, {0.05f, 0.16f})); }, kShade);
}

// A disk with a band cut across it and a stroke in the band, so the strike reads on any tint.
void notSaved(IconPainter& p) {
    const vec2 from(-0.86f, -0.86f), to(0.86f, 0.86f);
    // Every layer below the stroke needs this cut, because an uncut one would paint over the band
    // again. The band reaches 0.17 from the line and the stroke 0.08, which leaves a gap of 0.09
    // on each side.
    auto cut = [from, to](float shape, vec2 q) { return subtract(shape, segment(q, from, to, 0.17f)); };
    p.fill([cut](vec2 q) { return cut(box(q, {0, 0}, {0.7f, 0.7f}, 0.12f), q); }, kWhite);
    p.fill([cut](vec2 q) { return cut(box(q, {0.08f, 0.46f}, {0.34f, 0.2f}, 0.04f), q); }, kShade);
    p.fill([cut](vec2 q) { return cut(box(q, {0, -0.34f}, {0.46f, 0.26f}, 0.05f), q); }, kShade);
    p.fill([from, to](vec2 q) { return segment(q, from, to, 0.08f); }, kWhite);
}

void star(IconPainter& p) {
    auto shape = [](vec2 q) {
        const float outer = 0.92f, inner = 0.4f;
        vec2 v[10];
        for (int i = 0; i < 10; ++i) {
            // Starts straight up and steps by 36 degrees, so even corners are the points and odd
            // ones the notches: corner 1 lies at 126 degrees with radius 0.4.
            float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
            float r = i % 2 ? inner : outer;
            // The star reaches 0.92 up but only about 0.74 down, so it is lowered by 0.06 to look
            // centred.
            v[i] = vec2(std::cos(a), std::sin(a)) * r + vec2(0, -0.06f);
        }
        return polygon(q, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}) - 0.03f;
    };
    p.fill(shape, kWhite);
}

void play(IconPainter& p) {
    p.fill([](vec2 q) { return polygon(q, {{-0.45f, 0.7f}, {0.7f, 0.0f}, {-0.45f, -0.7f}}) - 0.1f; }, kWhite);
}

void video(IconPainter& p) {
    p.fill([](vec2 q) { return box(q, {-0.2f, 0}, {0.55f, 0.42f}, 0.12f); }, kWhite);
    // The lens's tip at x 0.3 lies inside the body, whose right edge is at -0.2 + 0.55 = 0.35, so
    // the two join.
    p.fill([](vec2 q) { return polygon(q, {{0.3f, 0.0f}, {0.88f, 0.42f}, {0.88f, -0.42f}}) - 0.04f; }, kWhite);
    p.fill([](vec2 q) { return polygon(q, {{-0.38f, 0.2f}, {0.0f, 0.0f}, {-0.38f, -0.2f}}) - 0.02f; }, kShade);
}

void closeIcon(IconPainter& p) {
    p.fill([](vec2 q) { return unite(segment(q, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f),
                                     segment(q, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f)); }, kWhite);
}

void plus(IconPainter& p) {
    p.fill([](vec2 q) { return unite(box(q, {0, 0}, {0.68f, 0.14f}, 0.1f), box(q, {0, 0}, {0.14f, 0.68f}, 0.1f)); }, kWhite);
}

void restart(IconPainter& p) {
    p.fill([](vec2 q) { return arc(q, {0, 0}, 0.6f, 0.12f, 0.5f, 2 * kPi - 0.2f); }, kWhite);
    // The point on the circle where the arc begins, at angle 0.5, about (0.53, 0.29). The
    // arrowhead is placed relative to it, so this angle and radius must match those of the arc.
    vec2 tip = vec2(std::cos(0.5f), std::sin(0.5f)) * 0.6f;
    p.fill([tip](vec2 q) { return polygon(q, {tip + vec2(-0.34f, 0.02f), tip + vec2(0.3f, 0.2f), tip + vec2(0.14f, -0.42f)}); }, kWhite);
}

void hand(IconPainter& p) {
    auto shape = [](vec2 q) {
        float palm = box(q, {0.05f, -0.42f}, {0.42f, 0.36f}, 0.2f);
        float finger = box(q, {-0.2f, 0.22f}, {0.14f, 0.55f}, 0.14f);
        float knuckles = unite(box(q, {0.08f, -0.06f}, {0.12f, 0.2f}, 0.12f), box(q, {0.32f, -0.1f}, {0.12f, 0.16f}, 0.12f));
        // The thumb is an upright box seen from a point turned about the thumb's own centre, which
        // tilts it without moving it.
        float thumb = box(rotate(q - vec2(-0.45f, -0.3f), 0.7f), vec2(0), {0.12f, 0.26f}, 0.12f);
        return unite(unite(palm, finger), unite(knuckles, thumb));
    };
    p.fill(shape, kWhite);
}

// The chevron is written pointing left, so direction 1 keeps it and -1 mirrors it. Other
// magnitudes would stretch the shape and its stroke.
void arrow(IconPainter& p, float direction) {
    p.fill([direction](vec2 q) {
        vec2 r(q.x * direction, q.y);
        return unite(segment(r, {0.15f, 0.6f}, {-0.45f, 0.0f}, 0.14f), segment(r, {-0.45f, 0.0f}, {0.15f, -0.6f}, 0.14f));
    }, kWhite);
}

void crown(IconPainter& p) {
    p.fill([](vec2 q) {
        return polygon(q, {{-0.8f, -0.5f}, {0.8f, -0.5f}, {0.88f, 0.45f}, {0.42f, 0.05f}, {0.0f, 0.62f},
                           {-0.42f, 0.05f}, {-0.88f, 0.45f}}) - 0.03f;
    }, kWhite);
    p.fill([](vec2 q) { return box(q, {0, -0.66f}, {0.8f, 0.1f}, 0.05f); }, kWhite);
    // The comparison with zero is exact because x comes straight from the literals in this list.
    // It lifts the middle ball to sit on the taller point.
    for (float x : {-0.88f, 0.0f, 0.88f})
        p.fill([x](vec2 q) { return circle(q, {x, x == 0.0f ? 0.68f : 0.5f}, 0.1f); }, kWhite);
}

void flag(IconPainter& p) {
    p.fill([](vec2 q) { return box(q, {-0.55f, 0}, {0.07f, 0.88f}, 0.05f); }, kWhite);
    p.fill([](vec2 q) {
        // Shifting the sampled y by a sine of x bends the box. The shift is zero at x -0.5, the
        // cloth's edge at the pole, and runs through almost one full wave by the far edge at 0.74.
        float wave = 0.08f * std::sin((q.x + 0.5f) * 5.0f);
        return box(q - vec2(0, wave), {0.12f, 0.42f}, {0.62f, 0.34f}, 0.04f);
    }, kWhite);
}

} // namespace

// None paints nothing but still reaches the write, so the caller's buffer is handled the same way
// for it as for a symbol. A new icon needs its own case here, as there is no default.
void paintUiIcon(UiIcon icon, int size, std::vector<std::uint8_t>& rgba) {
    IconPainter p(size);
    switch (icon) {
    case UiIcon::None: break;
    case UiIcon::Coin: coin(p); break;
    case UiIcon::Gear: gear(p); break;
    case UiIcon::Vibrate: vibrate(p); break;
    case UiIcon::Shop: shop(p); break;
    case UiIcon::Shield: shield(p); break;
    case UiIcon::Instagram: instagram(p); break;
    case UiIcon::TikTok: tiktok(p); break;
    case UiIcon::Check: check(p); break;
    case UiIcon::Lock: lock(p); break;
    case UiIcon::Star: star(p); break;
    case UiIcon::Play: play(p); break;
    case UiIcon::Video: video(p); break;
    case UiIcon::Close: closeIcon(p); break;
    case UiIcon::Plus: plus(p); break;
    case UiIcon::Restart: restart(p); break;
    case UiIcon::Hand: hand(p); break;
    case UiIcon::ArrowLeft: arrow(p, 1.0f); break;
    case UiIcon::ArrowRight: arrow(p, -1.0f); break;
    case UiIcon::Crown: crown(p); break;
    case UiIcon::Flag: flag(p); break;
    case UiIcon::Circle: p.fill([](vec2 q) { return circle(q, {0, 0}, 0.92f); }, kWhite); break;
    case UiIcon::NotSaved: notSaved(p); break;
    case UiIcon::Sound: sound(p); break;
    case UiIcon::Music: music(p); break;
    }
    p.write(rgba, false);
}

} // namespace engine
