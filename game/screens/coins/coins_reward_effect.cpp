/*
 * Shows a coin payment as a burst of particles that fly to a point, then reports that they have
 * landed. The manager builds or reuses one instance, caps the number of coins and hands itself to
 * the script as callback. The script plays the burst, and its update steers the particles until
 * the system dies out, which sends the completion back through the manager to the waiting caller.
 * Manager and script share one flag, so a script that outlives the manager does not call into it.
 */
#include "game/screens/coins/coins_reward_effect.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/model/game_constants.h"
#include "game/sound/game_sounds.h"

namespace RolvexGame::Screens {

ParticleToTarget::ParticleToTarget(engine::ParticleSystem& coinsRewardParticleSystem)
    : coinsRewardParticleSystem(coinsRewardParticleSystem),
      particlesBuffer(std::make_unique<std::array<engine::Particle, BUFFER_SIZE>>()) {}

// Shrinks the distance to the target by the factor f, which falls from 1 to 0 over the last 30 %
// of a particle's life. The shortened position is written back, so the next frame shrinks it again
// and the approach is faster than a straight blend.
void ParticleToTarget::UpdateParticles() {
    engine::Particle* buffer = particlesBuffer->data();
    int n = coinsRewardParticleSystem.getParticles(buffer, BUFFER_SIZE);
    if (n == 0) return;
    // Positions are in the system's simulation space but the target is in world space; both
    // matrices are worked out once for the whole batch.
    engine::Mat4 toWorld = coinsRewardParticleSystem.simulationToWorld();
    engine::Mat4 toLocal = glm::inverse(toWorld);
    for (int i = 0; i < n; ++i) {
        engine::Particle& p = buffer[i];
        // A lifetime of zero would be the divisor below.
        if (p.startLifetime <= 0.0f) continue;
        float life = p.remainingLifetime / p.startLifetime * 100.0f;
        if (life >= ANIMATE_PERCENT) continue;
        // With a start lifetime of 2.4 s the pull lasts 0.72 s; at 0.36 s left f is 0.5, so this
        // frame halves the remaining distance.
        float f = p.remainingLifetime / (p.startLifetime * ANIMATE_PERCENT / 100.0f);
        engine::Vec3 world = engine::Vec3(toWorld * engine::Vec4(p.position, 1.0f));
        engine::Vec3 pulled = particlesTarget - (particlesTarget - world) * f;
        p.position = engine::Vec3(toLocal * engine::Vec4(pulled, 1.0f));
    }
    coinsRewardParticleSystem.setParticles(buffer, n);
}

void CoinsRewardEffectScript::startCoinsRewardEffect(engine::Vec3 particlesTarget, int numberOfCoins,
                                                     CoinsRewardEffectCallback* callback,
                                                     std::shared_ptr<bool> alive) {
    if (!coinsRewardParticleSystem)
        throw std::logic_error("CoinsRewardEffectScript on '" + sceneObject().name() +
                               "': coinsRewardParticleSystem is not set");
    coinsRewardEffectCallback = callback;
    callbackAlive = std::move(alive);
    // Binds a reference to the system, hence the null check above; later starts reuse the object
    // and only change its target.
    if (!particleToTarget_) particleToTarget_ = std::make_unique<ParticleToTarget>(*coinsRewardParticleSystem);
    particleToTarget_->setParticlesTarget(particlesTarget);
    Sound::audioPlay(Sound::COINS_FLY);
    engine::ParticleBurst burst;
    burst.time = 0.0f;
    burst.count = numberOfCoins;
    coinsRewardParticleSystem->emission.setBurst(0, burst);
    coinsRewardParticleSystem->play();
    coinsRewardParticleSystemPlaying = true;
}

void CoinsRewardEffectScript::update() {
    if (particleToTarget_) particleToTarget_->UpdateParticles();
    if (coinsRewardParticleSystemPlaying && !coinsRewardParticleSystem->isAlive()) {
        // Lowered before the report, so a new start made inside the callback keeps the flag it
        // sets.
        coinsRewardParticleSystemPlaying = false;
        if (coinsRewardEffectCallback && callbackAlive && *callbackAlive)
            coinsRewardEffectCallback->onCoinsRewardEffectComplete();
    }
}

void CoinsRewardEffectScript::onDestroy() {
    if (onDestroyed) onDestroyed();
}

CoinsRewardEffectManager::CoinsRewardEffectManager(engine::Template coinsRewardEffectTemplate,
                                                   engine::Transform& parent)
    : coinsRewardEffectTemplate(std::move(coinsRewardEffectTemplate)), parent(parent) {}

// The script and its onDestroyed hook hold their own shares of this flag, so they can still read
// it once the manager is gone.
CoinsRewardEffectManager::~CoinsRewardEffectManager() { *alive = false; }

void CoinsRewardEffectManager::startCoinsRewardEffect(engine::Vec3 coinsRewardEffectLocalPosition,
                                                      engine::Vec3 particlesTargetWorldPosition, int numberOfCoins,
                                                      std::shared_ptr<CoinsRewardEffectCallback> callback) {
    coinsRewardEffectCallback = std::move(callback);
    // True on the first start, and again after the instance was destroyed, because onDestroyed
    // clears both pointers.
    if (!coinsRewardEffectScript) {
        if (!coinsRewardEffectTemplate.build)
            throw std::logic_error("CoinsRewardEffectManager: coinsRewardEffectTemplate is empty");
        engine::SceneObject& made = parent.sceneObject().world().instantiate(coinsRewardEffectTemplate, &parent);
        auto* script = made.getComponent<CoinsRewardEffectScript>();
        if (!script) {
            made.world().destroyImmediate(made);
            throw std::logic_error("template '" + coinsRewardEffectTemplate.name + "' has no CoinsRewardEffectScript");
        }
        // Placed only on creation; a reused instance keeps this position.
        made.transform().setLocalPosition(coinsRewardEffectLocalPosition);
        made.setLayerRecursively(GameConstants::UI_LAYER);
        auto token = alive;
        script->onDestroyed = [this, token] {
            if (!*token) return;
            coinsRewardEffectScript = nullptr;
            instance = nullptr;
        };
        coinsRewardEffectScript = script;
        instance = &made;
    }
    instance->setActive(true);
    coinsRewardEffectScript->startCoinsRewardEffect(
        particlesTargetWorldPosition, std::min(numberOfCoins, GameConstants::COINS_REWARD_EFFECTMAX_COINS), this, alive);
}

void CoinsRewardEffectManager::onCoinsRewardEffectComplete() {
    // Switched off before the caller is told: a caller that starts again at once switches it back
    // on, and that must last.
    if (instance) instance->setActive(false);
    // Told once: a later completion without a new start finds no one.
    if (auto callback = std::move(coinsRewardEffectCallback)) callback->onCoinsRewardEffectComplete();
}

// Scales the line from the camera to the point by the ratio of the two depths. With the camera at
// the origin looking along z, a plane depth of 50 would take (10, 0, 100) to (5, 0, 50).
engine::Vec3 CoinsRewardEffectManager::onEffectPlane(engine::Vec3 worldPoint) const {
    engine::Vec3 eye = parent.position();
    engine::Vec3 forward = parent.rotation() * engine::Vec3(0.0f, 0.0f, 1.0f);
    float depth = glm::dot(worldPoint - eye, forward);
    float planeDepth = GameConstants::COINS_REWARD_EFFECT_POSITION.z;
    // A point level with the camera or behind it has no line of sight to the plane ahead, and a
    // depth of zero would divide below.
    if (depth <= 0.0f) return worldPoint;
    return eye + (worldPoint - eye) * (planeDepth / depth);
}

} // namespace RolvexGame::Screens
