#include "engine/fx/effect_simulation.h"

#include <algorithm>

#include "engine/core/walked_list.h"

namespace engine {

void EffectSimulation::add(ParticleSystem& s) { systems_.push_back(&s); }
void EffectSimulation::remove(ParticleSystem& s) { removeFromWalkedList(systems_, s, running_, systemHoles_); }
void EffectSimulation::add(TrailRenderer& t) { trails_.push_back(&t); }
void EffectSimulation::remove(TrailRenderer& t) { removeFromWalkedList(trails_, t, running_, trailHoles_); }

void EffectSimulation::compact() {
    if (systemHoles_) std::erase(systems_, nullptr);
    if (trailHoles_) std::erase(trails_, nullptr);
    systemHoles_ = trailHoles_ = 0;
}

void EffectSimulation::simulate(float deltaTime) {
    running_ = true;
    const double now = engine_.time().time();
    // What a step enables joins from the next frame.
    const std::size_t systems = systems_.size(), trails = trails_.size();
    for (std::size_t i = 0; i < systems; ++i)
        if (ParticleSystem* s = systems_[i]) s->simulate(deltaTime);
    for (std::size_t i = 0; i < trails; ++i)
        if (TrailRenderer* t = trails_[i]) t->simulate(now);
    running_ = false;
    compact();
}

} // namespace engine
