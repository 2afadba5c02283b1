/*
 * Restricts three trigger layers to the player's by setting 32 pairings for each, true only where
 * the other layer is PLAYER_LAYER.
 */
#include "content/templates/trigger_layers.h"

#include "engine/physics/trigger_system.h"
#include "game/model/game_constants.h"

namespace content::templates {

void configureTriggerLayers(engine::TriggerSystem& triggers) {
    for (int layer : {GameConstants::ENEMY_LAYER, GameConstants::LEVEL_COMPLETED_LAYER, kBonusCoinLayer}) {
        for (int other = 0; other < 32; ++other)
            triggers.setLayersMeet(layer, other, other == GameConstants::PLAYER_LAYER);
    }
}

} // namespace content::templates
