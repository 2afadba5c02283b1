#pragma once

#include "game/world/enemies/base_character_enemy_script.h"

// A character dancing on the path; stays where it is when the player continues.
class CharacterDancingScript : public BaseCharacterEnemyScript {
public:
    engine::Animator* characterAnimator = nullptr;
    bool danceSamba = false;
    bool danceMacarena = false;
    bool danceGangman = false;

    void start() override;
};
