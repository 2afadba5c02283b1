#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's uniform random source. Seeding it makes a run replay exactly.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : rng_(seed) {}
    void seed(std::uint32_t seed) { rng_.seed(seed); }

    // In [0, 1], both ends included.
    float value() { return static_cast<float>(rng_() / 4294967295.0); }
    // In [min, max], both ends included.
    float range(float min, float max) { return min + (max - min) * value(); }
    // In [min, max): the upper bound is excluded; returns min when max <= min.
    int range(int min, int max) {
        if (max <= min) return min;
        std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return min + static_cast<int>(std::uniform_int_distribution<std::uint32_t>(0, span - 1)(rng_));
    }

private:
    std::mt19937 rng_;
};

} // namespace engine
