#pragma once

#include "game/world/enemies/base_character_enemy_script.h"

// A cheering character beside the path; touching it fails the level like any other character.
class CharacterSpectatorScript : public BaseCharacterEnemyScript {
public:
    engine::Animator* characterAnimator = nullptr;
    bool cheering = false;
    bool cheering2 = false;
    bool clapping = false;
    bool sitting_clap = false;
    bool standing_cheering = false;

    void start() override;
};
