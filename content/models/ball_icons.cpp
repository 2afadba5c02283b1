/*
 * Paints the ball pictures. Most painters hand paintLitSphere a function that maps a surface
 * normal to a pattern colour, so the pattern is computed per point and needs no texture. The
 * American football adds flat laces over its squashed sphere, and the apple is put together from
 * flat shapes. Later fills lie over earlier ones, so the order of calls within a painter matters.
 */
#include "content/models/ball_icons.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/ui/icon_painter.h"

namespace content::models {

namespace {

using glm::vec2;
using glm::vec3;
using namespace engine::icon_shapes;

constexpr float kPi = glm::pi<float>();

// Panels of a truncated icosahedron: a pentagon round each of the twelve corners of an
// icosahedron, its points towards the neighbouring corners, hexagons between them with a thin
// dark seam where two panels meet.
vec3 footballPanels(vec3 n, vec3 hexagons, vec3 pentagons) {
    // P and Q squared add up to 1, so the corners are unit vectors and a dot product with the unit
    // normal is the cosine of the angle between them.
    const float P = 0.85065081f, Q = 0.52573111f;
    const vec3 corners[12] = {{-Q, P, 0}, {Q, P, 0}, {-Q, -P, 0}, {Q, -P, 0}, {0, -Q, P}, {0, Q, P},
                              {0, -Q, -P}, {0, Q, -P}, {P, 0, -Q}, {P, 0, Q}, {-P, 0, -Q}, {-P, 0, Q}};
    int nearest = 0;
    for (int i = 1; i < 12; ++i)
        if (glm::dot(n, corners[i]) > glm::dot(n, corners[nearest])) nearest = i;
    const vec3 c = corners[nearest];
    // A neighbour (neighbours are 63.4 degrees away) fixes where the pentagon's points go.
    vec3 towards(0.0f);
    // Neighbours have a dot product of about 0.447. The window from 0.4 to 0.5 leaves out the
    // corner itself (1), the farther corners (-0.447) and the opposite one (-1). Any neighbour
    // will do, because the pattern repeats every fifth of a turn.
    for (const vec3& o : corners)
        if (glm::dot(o, c) > 0.4f && glm::dot(o, c) < 0.5f) {
            towards = glm::normalize(o - c * glm::dot(o, c));
            break;
        }
    const vec3 side = glm::cross(c, towards);
    const vec3 flat = n - c * glm::dot(n, c);
    // The angle round the corner, 0 towards the chosen neighbour; the full turn added below keeps
    // fmod's input from being negative.
    const float angle = std::atan2(glm::dot(flat, side), glm::dot(flat, towards));
    const float sector = 2.0f * kPi / 5.0f;
    // Folds the angle into -36 to 36 degrees about the middle of a pentagon side. Towards a
    // neighbour it is -36, where the cosine of 0.809 lets the pentagon reach 0.33 / 0.809 = 0.41
    // instead of 0.33, which makes that direction a point.
    const float local = std::fmod(angle + 2.0f * kPi, sector) - sector * 0.5f;
    // Distance from the pentagon's edge along its apothem direction.
    const float reach = glm::length(flat) * std::cos(local);
    // Measured like flat, as the sine of the angle from the corner; the seam covers 0.31 to 0.35.
    const float apothem = 0.33f;
    if (reach < apothem - 0.02f) return pentagons;
    if (reach < apothem + 0.02f) return vec3(0.35f);
    return hexagons;
}

void colouredFootball(engine::IconPainter& p, vec3 hexagons) {
    engine::paintLitSphere(p, [hexagons](vec3 n) { return footballPanels(n, hexagons, vec3(0.97f)); });
}

} // namespace

void paintFootballIcon(engine::IconPainter& p) {
    engine::paintLitSphere(p, [](vec3 n) { return footballPanels(n, vec3(0.97f), vec3(0.13f, 0.13f, 0.17f)); });
}
void paintFootballRedIcon(engine::IconPainter& p) { colouredFootball(p, {0.91f, 0.2f, 0.22f}); }
void paintFootballBlueIcon(engine::IconPainter& p) { colouredFootball(p, {0.06f, 0.52f, 0.94f}); }
void paintFootballYellowIcon(engine::IconPainter& p) { colouredFootball(p, {1.0f, 0.83f, 0.06f}); }
void paintFootballPurpleIcon(engine::IconPainter& p) { colouredFootball(p, {0.82f, 0.26f, 0.9f}); }

void paintBeachBallIcon(engine::IconPainter& p) {
    engine::paintLitSphere(p, [](vec3 n) {
        const vec3 colors[6] = {{0.95f, 0.25f, 0.3f}, {1, 1, 1}, {1.0f, 0.8f, 0.2f}, {1, 1, 1}, {0.25f, 0.55f, 1.0f}, {1, 1, 1}};
        if (std::abs(n.y) > 0.93f) return vec3(1.0f);
        // Maps the angle to 0 to 1. At exactly half a turn it is 1, which gives index 6, and the
        // remainder below wraps that to 0.
        float a = std::atan2(n.z, n.x) / (2 * kPi) + 0.5f;
        return colors[static_cast<int>(a * 6.0f) % 6];
    }, 60.0f, 10.0f);
}

void paintBasketBallIcon(engine::IconPainter& p) {
    engine::paintLitSphere(p, [](vec3 n) {
        // The smallest of three distances: to the two great circles x = 0 and y = 0, and to a
        // mirrored pair of curves at |z| = 0.55 + 0.25 x².
        float seam = std::min({std::abs(n.x), std::abs(n.y), std::abs(std::abs(n.z) - 0.55f - 0.25f * n.x * n.x)});
        return seam < 0.045f ? vec3(0.2f, 0.1f, 0.06f) : vec3(0.96f, 0.5f, 0.16f);
    });
}

void paintTennisBallIcon(engine::IconPainter& p) {
    engine::paintLitSphere(p, [](vec3 n) {
        float a = std::atan2(n.z, n.x);
        // The seam's height swings twice up and twice down in one turn round the y axis.
        float seam = std::abs(n.y - 0.55f * std::sin(2.0f * a));
        return seam < 0.06f ? vec3(0.97f) : vec3(0.8f, 0.93f, 0.25f);
    });
}

void paintAmericanFootballIcon(engine::IconPainter& p) {
    engine::paintLitSphere(p, [](vec3) { return vec3(0.55f, 0.28f, 0.14f); }, 0.0f, 0.0f, vec2(1.0f, 0.6f));
    p.fill([](vec2 q) { return segment(q, {-0.42f, 0.05f}, {0.42f, 0.05f}, 0.035f); }, vec3(0.97f));
    for (int i = 0; i < 4; ++i) {
        // Stitches at -0.24, -0.08, 0.08 and 0.24, each centred on the long lace at y = 0.05.
        float x = -0.24f + 0.16f * static_cast<float>(i);
        p.fill([x](vec2 q) { return segment(q, {x, -0.05f}, {x, 0.15f}, 0.03f); }, vec3(0.97f));
    }
}

void paintVoleyBallIcon(engine::IconPainter& p) {
    engine::paintLitSphere(p, [](vec3 n) {
        // Splits -1 to 1 into three bands. The coordinate passed in is never the face's largest,
        // so it stays within about 0.707 either way, and the value before the floor runs from 0.44
        // to 2.56: index 0, 1 or 2.
        auto bands = [](float v) { return static_cast<int>(std::floor((v + 1.0f) * 1.5f)) % 3; };
        vec3 a = glm::abs(n);
        const vec3 colors[3] = {{1.0f, 0.85f, 0.2f}, {0.2f, 0.45f, 0.95f}, {0.97f, 0.97f, 0.97f}};
        if (a.x >= a.y && a.x >= a.z) return colors[bands(n.y)];
        if (a.y >= a.z) return colors[(bands(n.z) + 1) % 3];
        return colors[(bands(n.x) + 2) % 3];
    });
}

void paintAppleBallIcon(engine::IconPainter& p) {
    auto body = [](vec2 q) { return unite(circle(q, {-0.3f, -0.08f}, 0.62f), circle(q, {0.3f, -0.08f}, 0.62f)); };
    // One sphere shades both lobes, so no crease shows where they join; its 0.92 is the lobes'
    // sideways reach, 0.3 + 0.62.
    p.fill(body, [](vec2 q) { return engine::litSphereColor(q + vec2(0, 0.08f), 0.92f, vec3(0.9f, 0.15f, 0.18f)); });
    p.fill([](vec2 q) { return segment(q, {0.0f, 0.45f}, {0.08f, 0.82f}, 0.05f); }, vec3(0.4f, 0.25f, 0.12f));
    p.fill([](vec2 q) {
        // Moves the point into the leaf's own frame, so that the box can be tested at the origin.
        vec2 l = rotate(q - vec2(0.3f, 0.7f), -0.5f);
        return box(l, vec2(0), vec2(0.22f, 0.09f), 0.09f);
    }, vec3(0.3f, 0.75f, 0.3f));
}

} // namespace content::models
