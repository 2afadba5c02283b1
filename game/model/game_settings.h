#pragma once

#include "game/model/player_ball_enum.h"

#include <string>
#include <vector>

namespace RolvexGame::Model {

// What the player keeps between runs, plus whether the current level was just completed.
// GameSettingsStoreManager::readGameSettings fills the persisted fields.
class GameSettings {
public:
    int level = 0;         // level scene 1..30; after 30 comes 1
    int levelDisplay = 0;  // shown to the player; never wraps
    bool levelCompleted = false;  // not persisted
    int score = 0;         // coin balance
    PlayerBallEnum currentItem = PlayerBallEnum::Football;
    std::vector<PlayerBallEnum> ownedItems;  // in the order they were acquired
    bool acceptedGdpr = false;
    std::string acceptedGdprDate;  // the long date text of the moment of consent, never parsed
    bool vibrate = false;
    bool sound = true;
    bool music = true;
    bool rated = false;
};

} // namespace RolvexGame::Model
