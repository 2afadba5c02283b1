#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace RolvexGame::Screens {

class CoinsRewardEffectCallback {
public:
    virtual ~CoinsRewardEffectCallback() = default;
    virtual void onCoinsRewardEffectComplete() = 0;
};

// Steers the live particles of one system: each moves freely for the first 70 % of its life and
// is then pulled onto the target, reaching it as it dies.
class ParticleToTarget {
public:
    static constexpr float ANIMATE_PERCENT = 30.0f;
    static constexpr int BUFFER_SIZE = 1000;

    explicit ParticleToTarget(engine::ParticleSystem& coinsRewardParticleSystem);

    void setParticlesTarget(engine::Vec3 target) { particlesTarget = target; }
    engine::Vec3 target() const { return particlesTarget; }
    // Once a frame; allocates nothing.
    void UpdateParticles();

private:
    engine::ParticleSystem& coinsRewardParticleSystem;
    engine::Vec3 particlesTarget{0.0f};
    std::unique_ptr<std::array<engine::Particle, BUFFER_SIZE>> particlesBuffer;
};

// The coin burst on the effect's template: a burst of exactly as many coins as asked, steered to
// the counter, and one report when the last coin has arrived.
class CoinsRewardEffectScript : public engine::Component {
public:
    // Filled by the template.
    engine::ParticleSystem* coinsRewardParticleSystem = nullptr;

    // `callbackAlive` tells whether the callback still exists when the coins land.
    void startCoinsRewardEffect(engine::Vec3 particlesTarget, int numberOfCoins,
                                CoinsRewardEffectCallback* coinsRewardEffectCallback,
                                std::shared_ptr<bool> callbackAlive);
    bool playing() const { return coinsRewardParticleSystemPlaying; }
    ParticleToTarget* particleToTarget() const { return particleToTarget_.get(); }
    // Told when the instance goes away (with its scene, or destroyed by someone else).
    std::function<void()> onDestroyed;

    void update() override;
    void onDestroy() override;

private:
    std::unique_ptr<ParticleToTarget> particleToTarget_;
    bool coinsRewardParticleSystemPlaying = false;
    CoinsRewardEffectCallback* coinsRewardEffectCallback = nullptr;
    std::shared_ptr<bool> callbackAlive;
};

// The scene's one coin effect, made on the first payment in front of the UI camera and reused.
// A start while coins still fly takes over: only the latest caller hears, once, when they land.
class CoinsRewardEffectManager : public CoinsRewardEffectCallback {
public:
    // `parent` is the UI camera's transform; both outlive the manager's use of them.
    CoinsRewardEffectManager(engine::Template coinsRewardEffectTemplate, engine::Transform& parent);
    ~CoinsRewardEffectManager() override;
    CoinsRewardEffectManager(const CoinsRewardEffectManager&) = delete;
    CoinsRewardEffectManager& operator=(const CoinsRewardEffectManager&) = delete;

    // At most COINS_REWARD_EFFECTMAX_COINS coins fly, however many are paid. The callback is kept
    // alive until it has been told.
    void startCoinsRewardEffect(engine::Vec3 coinsRewardEffectLocalPosition, engine::Vec3 particlesTargetWorldPosition,
                                int numberOfCoins, std::shared_ptr<CoinsRewardEffectCallback> callback);
    void onCoinsRewardEffectComplete() override;

    // Where a point seen on the screens' plane (a counter's coin) appears on the plane the coins
    // fly in: along the UI camera's line of sight, so they land on it rather than short of it.
    engine::Vec3 onEffectPlane(engine::Vec3 worldPoint) const;

    CoinsRewardEffectScript* effect() const { return coinsRewardEffectScript; }

private:
    engine::Template coinsRewardEffectTemplate;
    engine::Transform& parent;
    CoinsRewardEffectScript* coinsRewardEffectScript = nullptr;
    engine::SceneObject* instance = nullptr;
    std::shared_ptr<CoinsRewardEffectCallback> coinsRewardEffectCallback;
    // Cleared when the manager goes, so an instance that outlives it reports to no one.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace RolvexGame::Screens
