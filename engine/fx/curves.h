#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/random/random.h"

namespace engine {

// A value picked uniformly between min and max each time it is drawn (equal for a constant).
struct RandomRange {
    float min = 0.0f;
    float max = 0.0f;
    RandomRange() = default;
    RandomRange(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads as one
    RandomRange(float lo, float hi) : min(lo), max(hi) {}
    float draw(Random& random) const { return min == max ? min : random.range(min, max); }
};

// A colour picked between two colours (one random blend of all four channels).
struct ColorRange {
    Color32 min;
    Color32 max;
    ColorRange() = default;
    ColorRange(Color32 constant) : min(constant), max(constant) {}  // NOLINT
    ColorRange(Color32 lo, Color32 hi) : min(lo), max(hi) {}
    Color32 draw(Random& random) const;
};

// Piecewise linear over time 0 to 1; before the first key and after the last it holds.
struct Curve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;  // by increasing time

    static Curve constant(float value) { return Curve{{{0.0f, value}}}; }
    static Curve linear(float from, float to) { return Curve{{{0.0f, from}, {1.0f, to}}}; }
    float evaluate(float t) const;  // 1 when there are no keys
};

// Colour keys and alpha keys over time 0 to 1, each interpolated linearly on its own.
struct Gradient {
    struct ColorKey {
        float time;
        Color32 color;  // its alpha is ignored
    };
    struct AlphaKey {
        float time;
        std::uint8_t alpha;
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    static Gradient fade(Color32 from, Color32 to);
    Color32 evaluate(float t) const;  // white, opaque, where keys are missing
};

// Component-wise product of two colours, as tints combine.
Color32 multiply(Color32 a, Color32 b);

} // namespace engine
