#pragma once

#include <array>
#include <string_view>

#include "game/model/game_constants.h"

namespace RolvexGame::Screens {

// One screen: the key the view manager opens it by, the template that builds it and the
// GameManagerScript field that names the template in a level scene.
struct Screen {
    std::string_view viewKey;
    std::string_view templateName;
    std::string_view field;
};

// Every screen of a level, from screens.inc.
inline constexpr std::array kScreens{
#define SCREEN(field, key, name) Screen{GameConstants::key, #name, #field},
#include "game/screens/screens.inc"
#undef SCREEN
};

} // namespace RolvexGame::Screens
