#include "game/world/bonus/bonus_level_coin_script.h"

#include "engine/animation/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "framework/helpers/vibrations_manager.h"
#include "game/model/game_constants.h"
#include "game/world/world_fields.h"

void BonusLevelCoinScript::update() {
    currentAngle = DEFAULT_SPEED * deltaTime();
    requireField(*this, "BonusLevelCoinScript", coinObject, "coinObject")
        .transform()
        .rotate(engine::Vec3(0.0f, currentAngle, 0.0f));
}

void BonusLevelCoinScript::onTriggerEnter(engine::Collider& /*other*/) {
    requireField(*this, "BonusLevelCoinScript", coinAnimator, "coinAnimator")
        .setTrigger(GameConstants::BONUS_COIN_ANIMATION_PARAMTER);
    requireField(*this, "BonusLevelCoinScript", explodeParticleSystem, "explodeParticleSystem").play();
    world().destroy(sceneObject(), DESTROY_DELAY);
    GameFramework::Vibrations::VibrationsManager::triggerMediumImpact();
}
