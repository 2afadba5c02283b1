#include "engine/render/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kPi = glm::pi<float>();

// ---- signed distances in icon space: the square spans -1..1 on both axes, +y up.

float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float box(vec2 p, vec2 c, vec2 half, float round = 0.0f) {
    vec2 q = glm::abs(p - c) - half + round;
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float segment(vec2 p, vec2 a, vec2 b, float width) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width;
}

float ring(vec2 p, vec2 c, float r, float width) { return std::abs(glm::length(p - c) - r) - width; }

// A closed polygon (any simple shape): distance to the outline, negative inside.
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

// An arc of a ring from angle a0 to a1 (radians, counter-clockwise from +x).
float arc(vec2 p, vec2 c, float r, float width, float a0, float a1) {
    vec2 q = p - c;
    float a = std::atan2(q.y, q.x);
    while (a < a0) a += 2 * kPi;
    if (a <= a1) return std::abs(glm::length(q) - r) - width;
    vec2 e0 = c + r * vec2(std::cos(a0), std::sin(a0)), e1 = c + r * vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - width;
}

vec2 rotate(vec2 p, float radians) {
    float s = std::sin(radians), k = std::cos(radians);
    return {p.x * k - p.y * s, p.x * s + p.y * k};
}

float unite(float a, float b) { return std::min(a, b); }
float subtract(float a, float b) { return std::max(a, -b); }

// ---- painting

class Painter {
public:
    explicit Painter(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size, vec4(0)) {}

    using Shape = std::function<float(vec2)>;
    using Shade = std::function<vec3(vec2)>;

    // Lays a shape over what is there, in one colour or in a colour per point.
    void fill(const Shape& shape, vec3 color, float alpha = 1.0f) {
        fill(shape, [color](vec2) { return color; }, alpha);
    }
    void fill(const Shape& shape, const Shade& shade, float alpha = 1.0f) {
        forEach([&](vec2 p, vec4& px) {
            float cover = coverage(shape(p)) * alpha;
            if (cover <= 0.0f) return;
            vec3 c = shade(p);
            // Premultiplied "over".
            px = vec4(c * cover, cover) + px * (1.0f - cover);
        });
    }
    // Cuts a shape out of what is there.
    void cut(const Shape& shape) {
        forEach([&](vec2 p, vec4& px) { px *= 1.0f - coverage(shape(p)); });
    }

    void write(std::vector<std::uint8_t>& rgba, bool ownColors) const {
        std::vector<vec4> straight(pixels_.size());
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            const vec4& px = pixels_[i];
            straight[i] = px.a > 1e-4f ? vec4(vec3(px) / px.a, px.a) : vec4(1, 1, 1, 0);
        }
        if (ownColors) bleed(straight);
        rgba.resize(pixels_.size() * 4);
        for (std::size_t i = 0; i < straight.size(); ++i)
            for (int k = 0; k < 4; ++k)
                rgba[i * 4 + k] = static_cast<std::uint8_t>(std::lround(std::clamp(straight[i][k], 0.0f, 1.0f) * 255.0f));
    }

private:
    float coverage(float distance) const {
        // One pixel is 2 / size in icon space.
        return std::clamp(0.5f - distance * static_cast<float>(size_) * 0.5f, 0.0f, 1.0f);
    }
    template <class F> void forEach(F&& f) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(size_) * 2.0f - 1.0f,
                       (static_cast<float>(y) + 0.5f) / static_cast<float>(size_) * 2.0f - 1.0f);
                f(p, pixels_[static_cast<std::size_t>(y) * size_ + x]);
            }
    }
    // Empty pixels take their painted neighbours' colour, so filtering shows no white fringe.
    void bleed(std::vector<vec4>& px) const {
        std::vector<bool> known(px.size());
        for (std::size_t i = 0; i < px.size(); ++i) known[i] = px[i].a > 1e-4f;
        for (int pass = 0; pass < 8; ++pass) {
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

    int size_;
    std::vector<vec4> pixels_;
};

const vec3 kWhite(1.0f);
const vec3 kShade(0.78f);  // a detail that reads darker once tinted

// ---- balls: a lit sphere with the pattern on its surface

// The point of the unit sphere seen at p, turned `tilt` degrees about x, then `turn` about y so
// the pattern does not face us flat.
vec3 spherePoint(vec2 p, float r, float tilt, float turn) {
    vec2 q = p / r;
    float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)));
    vec3 n(q.x, q.y, z);
    float a = glm::radians(tilt), b = glm::radians(turn);
    n = vec3(n.x, n.y * std::cos(a) - n.z * std::sin(a), n.y * std::sin(a) + n.z * std::cos(a));
    n = vec3(n.x * std::cos(b) + n.z * std::sin(b), n.y, -n.x * std::sin(b) + n.z * std::cos(b));
    return n;
}

vec3 lit(vec2 p, float r, vec3 base) {
    vec2 q = p / r;
    float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)));
    vec3 n(q.x, q.y, z);
    float light = std::clamp(glm::dot(n, glm::normalize(vec3(-0.4f, 0.6f, 0.7f))), 0.0f, 1.0f);
    float highlight = std::pow(std::max(glm::dot(n, glm::normalize(vec3(-0.35f, 0.45f, 0.82f))), 0.0f), 40.0f);
    return base * (0.55f + 0.5f * light) + vec3(highlight * 0.35f);
}

void ball(Painter& p, const std::function<vec3(vec3)>& pattern, float tilt = 20.0f, float turn = 25.0f,
          vec2 squash = vec2(1.0f)) {
    const float r = 0.92f;
    auto shape = [=](vec2 q) { return circle(q / squash, vec2(0), r) * std::min(squash.x, squash.y); };
    p.fill(shape, [=](vec2 q) {
        vec2 s = q / squash;
        // Outside the disc (the anti-aliased rim) take the colour at its edge.
        float len = glm::length(s);
        if (len > r * 0.999f) s *= r * 0.999f / len;
        return lit(s, r, pattern(spherePoint(s, r, tilt, turn)));
    });
}

vec3 football(vec3 n) {
    const float P = 0.85065081f, Q = 0.52573111f;
    const vec3 corners[12] = {{-Q, P, 0}, {Q, P, 0}, {-Q, -P, 0}, {Q, -P, 0}, {0, -Q, P}, {0, Q, P},
                              {0, -Q, -P}, {0, Q, -P}, {P, 0, -Q}, {P, 0, Q}, {-P, 0, -Q}, {-P, 0, Q}};
    float best = -2.0f;
    for (const vec3& c : corners) best = std::max(best, glm::dot(n, c));
    return best > 0.93f ? vec3(0.13f, 0.13f, 0.17f) : vec3(0.97f);
}

vec3 beach(vec3 n) {
    const vec3 colors[6] = {{0.95f, 0.25f, 0.3f}, {1, 1, 1}, {1.0f, 0.8f, 0.2f}, {1, 1, 1}, {0.25f, 0.55f, 1.0f}, {1, 1, 1}};
    if (std::abs(n.y) > 0.93f) return vec3(1.0f);
    float a = std::atan2(n.z, n.x) / (2 * kPi) + 0.5f;
    return colors[static_cast<int>(a * 6.0f) % 6];
}

vec3 basket(vec3 n) {
    float seam = std::min({std::abs(n.x), std::abs(n.y), std::abs(std::abs(n.z) - 0.55f - 0.25f * n.x * n.x)});
    return seam < 0.045f ? vec3(0.2f, 0.1f, 0.06f) : vec3(0.96f, 0.5f, 0.16f);
}

vec3 tennis(vec3 n) {
    float a = std::atan2(n.z, n.x);
    float seam = std::abs(n.y - 0.55f * std::sin(2.0f * a));
    return seam < 0.06f ? vec3(0.97f) : vec3(0.8f, 0.93f, 0.25f);
}

vec3 volley(vec3 n) {
    auto bands = [](float v) { return static_cast<int>(std::floor((v + 1.0f) * 1.5f)) % 3; };
    vec3 a = glm::abs(n);
    const vec3 colors[3] = {{1.0f, 0.85f, 0.2f}, {0.2f, 0.45f, 0.95f}, {0.97f, 0.97f, 0.97f}};
    if (a.x >= a.y && a.x >= a.z) return colors[bands(n.y)];
    if (a.y >= a.z) return colors[(bands(n.z) + 1) % 3];
    return colors[(bands(n.x) + 2) % 3];
}

void americanFootball(Painter& p) {
    vec2 squash(1.0f, 0.6f);
    ball(p, [](vec3) { return vec3(0.55f, 0.28f, 0.14f); }, 0.0f, 0.0f, squash);
    p.fill([](vec2 q) { return segment(q, {-0.42f, 0.05f}, {0.42f, 0.05f}, 0.035f); }, vec3(0.97f));
    for (int i = 0; i < 4; ++i) {
        float x = -0.24f + 0.16f * static_cast<float>(i);
        p.fill([x](vec2 q) { return segment(q, {x, -0.05f}, {x, 0.15f}, 0.03f); }, vec3(0.97f));
    }
}

void apple(Painter& p) {
    auto body = [](vec2 q) {
        return unite(circle(q, {-0.3f, -0.08f}, 0.62f), circle(q, {0.3f, -0.08f}, 0.62f)) + 0.0f;
    };
    p.fill(body, [](vec2 q) { return lit(q + vec2(0, 0.08f), 0.92f, vec3(0.9f, 0.15f, 0.18f)); });
    p.fill([](vec2 q) { return segment(q, {0.0f, 0.45f}, {0.08f, 0.82f}, 0.05f); }, vec3(0.4f, 0.25f, 0.12f));
    p.fill([](vec2 q) {
        vec2 l = rotate(q - vec2(0.3f, 0.7f), -0.5f);
        return box(l, vec2(0), vec2(0.22f, 0.09f), 0.09f);
    }, vec3(0.3f, 0.75f, 0.3f));
}

// ---- symbols

void coin(Painter& p) {
    p.fill([](vec2 q) { return circle(q, {0, 0}, 0.92f); }, kWhite);
    p.fill([](vec2 q) { return ring(q, {0, 0}, 0.68f, 0.06f); }, kShade);
    p.fill([](vec2 q) { return box(q, {0, 0}, {0.13f, 0.36f}, 0.1f); }, kShade);
}

void gear(Painter& p) {
    auto shape = [](vec2 q) {
        float a = std::atan2(q.y, q.x);
        float sector = 2 * kPi / 8.0f;
        float local = std::fmod(a + 2 * kPi + sector * 0.5f, sector) - sector * 0.5f;
        vec2 t = rotate(q, -(a - local));
        float tooth = box(t, {0.78f, 0}, {0.16f, 0.17f}, 0.05f);
        return subtract(unite(circle(q, {0, 0}, 0.68f), tooth), circle(q, {0, 0}, 0.28f));
    };
    p.fill(shape, kWhite);
}

void vibrate(Painter& p) {
    p.fill([](vec2 q) { return subtract(box(q, {0, 0}, {0.3f, 0.62f}, 0.12f), box(q, {0, 0.02f}, {0.2f, 0.46f}, 0.04f)); }, kWhite);
    for (float side : {-1.0f, 1.0f}) {
        p.fill([side](vec2 q) { return arc(q * vec2(side, 1), {0.2f, 0}, 0.5f, 0.055f, -0.6f, 0.6f); }, kWhite);
        p.fill([side](vec2 q) { return arc(q * vec2(side, 1), {0.2f, 0}, 0.72f, 0.055f, -0.5f, 0.5f); }, kWhite);
    }
}

void shop(Painter& p) {
    p.fill([](vec2 q) { return polygon(q, {{-0.7f, 0.25f}, {0.7f, 0.25f}, {0.58f, -0.78f}, {-0.58f, -0.78f}}) - 0.04f; }, kWhite);
    p.fill([](vec2 q) { return arc(q, {0, 0.25f}, 0.36f, 0.08f, 0.0f, kPi); }, kWhite);
}

void shield(Painter& p) {
    auto shape = [](vec2 q) {
        return polygon(q, {{0, 0.9f}, {0.72f, 0.62f}, {0.66f, -0.1f}, {0.38f, -0.6f}, {0, -0.9f}, {-0.38f, -0.6f},
                           {-0.66f, -0.1f}, {-0.72f, 0.62f}}) - 0.03f;
    };
    p.fill(shape, kWhite);
    p.fill([](vec2 q) { return unite(segment(q, {-0.3f, 0.0f}, {-0.07f, -0.25f}, 0.08f),
                                     segment(q, {-0.07f, -0.25f}, {0.33f, 0.28f}, 0.08f)); }, kShade);
}

void instagram(Painter& p) {
    p.fill([](vec2 q) { return std::abs(box(q, {0, 0}, {0.78f, 0.78f}, 0.26f)) - 0.08f; }, kWhite);
    p.fill([](vec2 q) { return ring(q, {0, 0}, 0.36f, 0.08f); }, kWhite);
    p.fill([](vec2 q) { return circle(q, {0.46f, 0.46f}, 0.09f); }, kWhite);
}

void tiktok(Painter& p) {
    p.fill([](vec2 q) { return circle(q, {-0.22f, -0.42f}, 0.3f); }, kWhite);
    p.cut([](vec2 q) { return circle(q, {-0.22f, -0.42f}, 0.13f); });
    p.fill([](vec2 q) { return box(q, {0.0f, 0.2f}, {0.08f, 0.62f}); }, kWhite);
    p.fill([](vec2 q) { return arc(q, {0.45f, 0.82f}, 0.4f, 0.08f, kPi, 1.5f * kPi); }, kWhite);
}

void check(Painter& p) {
    p.fill([](vec2 q) { return unite(segment(q, {-0.62f, 0.02f}, {-0.2f, -0.45f}, 0.14f),
                                     segment(q, {-0.2f, -0.45f}, {0.66f, 0.5f}, 0.14f)); }, kWhite);
}

void lock(Painter& p) {
    p.fill([](vec2 q) { return box(q, {0, -0.3f}, {0.6f, 0.48f}, 0.1f); }, kWhite);
    p.fill([](vec2 q) { return arc(q, {0, 0.18f}, 0.36f, 0.1f, 0.0f, kPi); }, kWhite);
    for (float x : {-0.36f, 0.36f}) p.fill([x](vec2 q) { return segment(q, {x, 0.18f}, {x, -0.1f}, 0.1f); }, kWhite);
    p.fill([](vec2 q) { return unite(circle(q, {0, -0.22f}, 0.12f), box(q, {0, -0.4f}, {0.05f, 0.16f})); }, kShade);
}

void star(Painter& p) {
    auto shape = [](vec2 q) {
        const float outer = 0.92f, inner = 0.4f;
        vec2 v[10];
        for (int i = 0; i < 10; ++i) {
            float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
            float r = i % 2 ? inner : outer;
            v[i] = vec2(std::cos(a), std::sin(a)) * r + vec2(0, -0.06f);
        }
        return polygon(q, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}) - 0.03f;
    };
    p.fill(shape, kWhite);
}

void play(Painter& p) {
    p.fill([](vec2 q) { return polygon(q, {{-0.45f, 0.7f}, {0.7f, 0.0f}, {-0.45f, -0.7f}}) - 0.1f; }, kWhite);
}

void video(Painter& p) {
    p.fill([](vec2 q) { return box(q, {-0.2f, 0}, {0.55f, 0.42f}, 0.12f); }, kWhite);
    p.fill([](vec2 q) { return polygon(q, {{0.3f, 0.0f}, {0.88f, 0.42f}, {0.88f, -0.42f}}) - 0.04f; }, kWhite);
    p.fill([](vec2 q) { return polygon(q, {{-0.38f, 0.2f}, {0.0f, 0.0f}, {-0.38f, -0.2f}}) - 0.02f; }, kShade);
}

void closeIcon(Painter& p) {
    p.fill([](vec2 q) { return unite(segment(q, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f),
                                     segment(q, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f)); }, kWhite);
}

void plus(Painter& p) {
    p.fill([](vec2 q) { return unite(box(q, {0, 0}, {0.68f, 0.14f}, 0.1f), box(q, {0, 0}, {0.14f, 0.68f}, 0.1f)); }, kWhite);
}

void restart(Painter& p) {
    p.fill([](vec2 q) { return arc(q, {0, 0}, 0.6f, 0.12f, 0.5f, 2 * kPi - 0.2f); }, kWhite);
    vec2 tip = vec2(std::cos(0.5f), std::sin(0.5f)) * 0.6f;
    p.fill([tip](vec2 q) { return polygon(q, {tip + vec2(-0.34f, 0.02f), tip + vec2(0.3f, 0.2f), tip + vec2(0.14f, -0.42f)}); }, kWhite);
}

void hand(Painter& p) {
    auto shape = [](vec2 q) {
        float palm = box(q, {0.05f, -0.42f}, {0.42f, 0.36f}, 0.2f);
        float finger = box(q, {-0.2f, 0.22f}, {0.14f, 0.55f}, 0.14f);
        float knuckles = unite(box(q, {0.08f, -0.06f}, {0.12f, 0.2f}, 0.12f), box(q, {0.32f, -0.1f}, {0.12f, 0.16f}, 0.12f));
        float thumb = box(rotate(q - vec2(-0.45f, -0.3f), 0.7f), vec2(0), {0.12f, 0.26f}, 0.12f);
        return unite(unite(palm, finger), unite(knuckles, thumb));
    };
    p.fill(shape, kWhite);
}

void arrow(Painter& p, float direction) {
    p.fill([direction](vec2 q) {
        vec2 r(q.x * direction, q.y);
        return unite(segment(r, {0.15f, 0.6f}, {-0.45f, 0.0f}, 0.14f), segment(r, {-0.45f, 0.0f}, {0.15f, -0.6f}, 0.14f));
    }, kWhite);
}

void crown(Painter& p) {
    p.fill([](vec2 q) {
        return polygon(q, {{-0.8f, -0.5f}, {0.8f, -0.5f}, {0.88f, 0.45f}, {0.42f, 0.05f}, {0.0f, 0.62f},
                           {-0.42f, 0.05f}, {-0.88f, 0.45f}}) - 0.03f;
    }, kWhite);
    p.fill([](vec2 q) { return box(q, {0, -0.66f}, {0.8f, 0.1f}, 0.05f); }, kWhite);
    for (float x : {-0.88f, 0.0f, 0.88f})
        p.fill([x](vec2 q) { return circle(q, {x, x == 0.0f ? 0.68f : 0.5f}, 0.1f); }, kWhite);
}

void flag(Painter& p) {
    p.fill([](vec2 q) { return box(q, {-0.55f, 0}, {0.07f, 0.88f}, 0.05f); }, kWhite);
    p.fill([](vec2 q) {
        float wave = 0.08f * std::sin((q.x + 0.5f) * 5.0f);
        return box(q - vec2(0, wave), {0.12f, 0.42f}, {0.62f, 0.34f}, 0.04f);
    }, kWhite);
}

} // namespace

void paintUiIcon(UiIcon icon, int size, std::vector<std::uint8_t>& rgba) {
    Painter p(std::max(size, 1));
    bool ownColors = false;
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
    case UiIcon::BallFootball: ball(p, football); ownColors = true; break;
    case UiIcon::BallBeach: ball(p, beach, 60.0f, 10.0f); ownColors = true; break;
    case UiIcon::BallBasket: ball(p, basket); ownColors = true; break;
    case UiIcon::BallTennis: ball(p, tennis); ownColors = true; break;
    case UiIcon::BallAmericanFootball: americanFootball(p); ownColors = true; break;
    case UiIcon::BallVolley: ball(p, volley); ownColors = true; break;
    case UiIcon::BallApple: apple(p); ownColors = true; break;
    }
    p.write(rgba, ownColors);
}

} // namespace engine
