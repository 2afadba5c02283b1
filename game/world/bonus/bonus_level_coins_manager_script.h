#pragma once

#include "engine/scene/component.h"
#include "engine/scene/template.h"

class PathScript;

// Lines a bonus level's path with coins at even spacing, on its first frame.
class BonusLevelCoinsManagerScript : public engine::Component {
public:
    static constexpr float BONUS_COINS_START_OFFSET = 2.0f;
    static constexpr float BONUS_COINS_END_OFFSET = 0.5f;
    static constexpr float BONUS_COINS_DISTANCE = 1.5f;

    engine::Template bonusLevelCoinTemplate;
    PathScript* pathScript = nullptr;  // the scene's path, found on the first frame

    void start() override;
    void placePathCoins();
};
