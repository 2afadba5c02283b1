/*
 * Steps the particle systems that have work, then the trails. Idle systems stay in systems_ but
 * leave busy_, so they cost no step. During the walk removals leave nulls and wakes queue in
 * woken_; both are settled once running_ is cleared.
 */
#include "engine/fx/effect_simulation.h"

#include <algorithm>

#include "engine/core/walked_list.h"

namespace engine {

void EffectSimulation::add(ParticleSystem& s) {
    s.serial_ = nextSerial_++;
    systems_.push_back(&s);
    // Every system may be busy at once: joining the walk never allocates mid-level.
    if (busy_.capacity() < systems_.capacity()) busy_.reserve(systems_.capacity());
    wake(s);
}

void EffectSimulation::remove(ParticleSystem& s) {
    removeFromWalkedList(systems_, s, running_, systemHoles_);
    if (s.busy_) {
        removeFromWalkedList(busy_, s, running_, busyHoles_);
        // A system woken during this walk is in woken_ and not yet in busy_; left there, it would
        // be dereferenced after its removal.
        std::erase(woken_, &s);
        s.busy_ = false;
    }
}

void EffectSimulation::wake(ParticleSystem& s) {
    if (s.busy_ || !s.hasWork()) return;
    s.busy_ = true;
    if (running_) {
        // Not while the walk holds indices into the list: it joins when the walk is over.
        woken_.push_back(&s);
        return;
    }
    // Keeps stepping in the order of adding: with serials 1 and 4 busy, waking 3 inserts it before
    // 4.
    auto at = std::upper_bound(busy_.begin(), busy_.end(), s.serial_,
                               [](std::uint64_t serial, const ParticleSystem* b) { return serial < b->serial_; });
    busy_.insert(at, &s);
}

void EffectSimulation::add(TrailRenderer& t) { trails_.push_back(&t); }
void EffectSimulation::remove(TrailRenderer& t) { removeFromWalkedList(trails_, t, running_, trailHoles_); }

void EffectSimulation::compact() {
    if (systemHoles_) std::erase(systems_, nullptr);
    if (busyHoles_) std::erase(busy_, nullptr);
    if (trailHoles_) std::erase(trails_, nullptr);
    systemHoles_ = busyHoles_ = trailHoles_ = 0;
}

void EffectSimulation::simulate(float deltaTime) {
    running_ = true;
    const double now = engine_.time().time();
    // What a step enables joins from the next frame.
    const std::size_t systems = busy_.size(), trails = trails_.size();
    for (std::size_t i = 0; i < systems; ++i) {
        ParticleSystem* s = busy_[i];
        if (!s) continue;
        s->simulate(deltaTime);
        if (!s->hasWork()) {
            s->busy_ = false;
            busy_[i] = nullptr;
            ++busyHoles_;
        }
    }
    for (std::size_t i = 0; i < trails; ++i)
        if (TrailRenderer* t = trails_[i]) t->simulate(now);
    running_ = false;
    compact();
    // Runs after compact, since the search in wake reads serial_ through the pointers in busy_.
    // The flag was set on queueing and is cleared first, or wake would return at once.
    for (ParticleSystem* s : woken_) {
        s->busy_ = false;
        wake(*s);
    }
    woken_.clear();
}

} // namespace engine
