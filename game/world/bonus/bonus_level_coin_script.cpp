#include "game/world/bonus/bonus_level_coin_script.h"

#include "engine/animation/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "framework/helpers/vibrations_manager.h"
#include "game/model/game_constants.h"
#include "game/sound/game_sounds.h"

void BonusLevelCoinScript::update() {
    currentAngle = DEFAULT_SPEED * deltaTime();
    if (!coinObject) return;
    // At a steady frame rate the turn is the same every frame: one quaternion product.
    if (currentAngle != spinAngle_) {
        spinAngle_ = currentAngle;
        spin_ = engine::quatFromEuler(engine::Vec3(0.0f, currentAngle, 0.0f));
    }
    coinObject->transform().rotate(spin_);
}

void BonusLevelCoinScript::onTriggerEnter(engine::Collider& /*other*/) {
    // The registry's check keeps these set on every coin a file or template makes.
    if (coinAnimator) coinAnimator->setTrigger(GameConstants::BONUS_COIN_ANIMATION_PARAMTER);
    if (explodeParticleSystem) explodeParticleSystem->play();
    world().destroy(sceneObject(), DESTROY_DELAY);
    GameFramework::Vibrations::VibrationsManager::triggerMediumImpact();
    RolvexGame::Sound::audioPlay(RolvexGame::Sound::COIN, 0.6f);
}
