#pragma once

#include <cstdint>
#include <limits>

namespace RolvexGame::Model {

// Counts kept in the save stop at the ends of int's range instead of wrapping round: a claim at
// the top of the range must not turn every coin negative.
constexpr int saturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// A count carried through floating point (an animated counter) comes back within int's range.
constexpr int saturatingInt(double value) {
    if (!(value > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace RolvexGame::Model
