/*
 * Writes a full row of 32 answers for each of three trigger layers, true only for the player
 * layer, overwriting earlier settings for those pairs.
 */
#include "game/world/trigger_layers.h"

#include "engine/physics/trigger_system.h"
#include "engine/scene/layers.h"
#include "game/model/game_constants.h"

void configureTriggerLayers(engine::TriggerSystem& triggers) {
    for (int layer : {GameConstants::ENEMY_LAYER, GameConstants::LEVEL_COMPLETED_LAYER, GameConstants::BONUS_COIN_LAYER}) {
        for (int other = 0; other < 32; ++other)
            triggers.setLayersMeet(layer, other, other == GameConstants::PLAYER_LAYER);
    }
}
