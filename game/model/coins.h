#pragma once

#include <string_view>

#include "game/model/game_settings.h"

namespace RolvexGame::Model {

// Every change of the coin balance goes through here: it saturates at the top of the range, and
// leaves one log line with what paid or cost how much and what is left, so that any balance can
// be explained from the log.
void changeCoins(GameSettings& settings, int amount, std::string_view what);

} // namespace RolvexGame::Model
