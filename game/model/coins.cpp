/*
 * Applies a signed coin change and logs the amount requested, which can exceed the real change
 * when the sum saturates.
 */
#include "game/model/coins.h"

#include "framework/helpers/helper.h"
#include "game/model/saturating.h"

#include <fmt/format.h>

namespace RolvexGame::Model {

void changeCoins(GameSettings& settings, int amount, std::string_view what) {
    settings.score = saturatingAdd(settings.score, amount);
    Helper::Log(fmt::format("Coins: {:+} {}; {} now", amount, what, settings.score));
}

} // namespace RolvexGame::Model
