#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"

namespace engine {

// Steps every playing particle system and every trail once per frame, after the contacts.
class EffectSimulation final : public EngineSystem {
public:
    explicit EffectSimulation(Engine& engine) : engine_(engine) {}
    void simulate(float deltaTime) override;

    std::size_t particleSystemCount() const { return systems_.size() - systemHoles_; }
    std::size_t trailCount() const { return trails_.size() - trailHoles_; }
    // Every enabled system and trail on an active object, for the renderer.
    const std::vector<ParticleSystem*>& particleSystems() const { return systems_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }

private:
    friend class ParticleSystem;
    friend class TrailRenderer;
    void add(ParticleSystem& s);
    void remove(ParticleSystem& s);
    // The system may have work now (played, emitted, given particles): it joins the walk.
    void wake(ParticleSystem& s);
    void add(TrailRenderer& t);
    void remove(TrailRenderer& t);
    void compact();

    Engine& engine_;
    std::vector<ParticleSystem*> systems_;
    // Those with work (playing, or particles in flight), in the order of `systems_`, so that
    // they draw from the random source as they always did: a level's idle coin bursts cost
    // nothing a frame. Each leaves after a step that leaves it idle.
    std::vector<ParticleSystem*> busy_;
    std::vector<ParticleSystem*> woken_;  // during the walk
    std::vector<TrailRenderer*> trails_;
    std::size_t systemHoles_ = 0;
    std::size_t busyHoles_ = 0;
    std::uint64_t nextSerial_ = 0;
    std::size_t trailHoles_ = 0;
    bool running_ = false;
};

} // namespace engine
