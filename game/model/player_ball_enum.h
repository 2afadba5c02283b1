#pragma once

#include <cstdint>

namespace RolvexGame::Model {

// Stored in the settings as numbers, so the values never change. 7 to 9 are unused.
enum class PlayerBallEnum : std::int32_t {
    None = -1,
    Football = 0,
    BeachBall = 1,
    BasketBall = 2,
    TennisBall = 3,
    AmericanFootball = 4,
    VoleyBall = 5,
    AppleBall = 6,
    FootballRed = 10,
    FootballBlue = 11,
    FootballYellow = 12,
    FootballPurple = 13,
};

// Whether a stored number names a ball (None is no ball).
constexpr bool isPlayerBall(int value) { return (value >= 0 && value <= 6) || (value >= 10 && value <= 13); }

} // namespace RolvexGame::Model
