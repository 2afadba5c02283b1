#include "engine/fx/curves.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rounded to the nearest channel value; runs for every particle every frame, hence no libm.
std::uint8_t mixChannel(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::clamp(float(a) + (float(b) - float(a)) * t, 0.0f, 255.0f) + 0.5f);
}

// The two keys around t and the blend between them; keys are sorted by time.
template <class Key> void bracket(const std::vector<Key>& keys, float t, const Key*& lo, const Key*& hi, float& f) {
    lo = hi = &keys.front();
    f = 0.0f;
    if (t <= keys.front().time) return;
    if (t >= keys.back().time) {
        lo = hi = &keys.back();
        return;
    }
    // Gradients and curves have a handful of keys: a forward scan beats a binary search.
    std::size_t i = 1;
    while (keys[i].time <= t) ++i;
    hi = &keys[i];
    lo = &keys[i - 1];
    float span = hi->time - lo->time;
    f = span > 0.0f ? (t - lo->time) / span : 1.0f;
}

} // namespace

Color32 ColorRange::draw(Random& random) const {
    if (min == max) return min;
    float t = random.value();
    return {mixChannel(min.r, max.r, t), mixChannel(min.g, max.g, t), mixChannel(min.b, max.b, t), mixChannel(min.a, max.a, t)};
}

float Curve::evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    const Key *lo, *hi;
    float f;
    bracket(keys, t, lo, hi, f);
    return lo->value + (hi->value - lo->value) * f;
}

Gradient Gradient::fade(Color32 from, Color32 to) {
    return Gradient{{{0.0f, from}, {1.0f, to}}, {{0.0f, from.a}, {1.0f, to.a}}};
}

Color32 Gradient::evaluate(float t) const {
    Color32 out;
    if (!colorKeys.empty()) {
        const ColorKey *lo, *hi;
        float f;
        bracket(colorKeys, t, lo, hi, f);
        out.r = mixChannel(lo->color.r, hi->color.r, f);
        out.g = mixChannel(lo->color.g, hi->color.g, f);
        out.b = mixChannel(lo->color.b, hi->color.b, f);
    }
    if (!alphaKeys.empty()) {
        const AlphaKey *lo, *hi;
        float f;
        bracket(alphaKeys, t, lo, hi, f);
        out.a = mixChannel(lo->alpha, hi->alpha, f);
    }
    return out;
}

Color32 multiply(Color32 a, Color32 b) {
    auto m = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

} // namespace engine
