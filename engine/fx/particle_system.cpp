/*
 * A step first ages and moves the live particles and only then emits, because emitNow already
 * advances newborns to their place within the frame. The public controls visit the object's
 * systems, and on request those of its descendants, and apply a per-system helper; play, stop,
 * emit and setParticles end in wake, since an idle system may have left the EffectSimulation's
 * walk. playing_, paused_ and emissionDone_ carry the state: a one-shot sets emissionDone_ when
 * its cycle ends but stays playing_ until its last particle dies. Waking works only between
 * onEnable and onDisable, while the system is registered.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/effect_simulation.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;
constexpr int kParticleLimit = 1 << 20;  // a sane ceiling for maxParticles

// Calls f on every particle system of `object` and, when asked, of its descendants.
template <class F> void eachSystem(const SceneObject& object, bool withChildren, F&& f) {
    for (const auto& c : object.components())
        if (auto* s = dynamic_cast<ParticleSystem*>(c.get()); s && !s->isDestroyed()) f(*s);
    if (!withChildren) return;
    for (const auto& child : object.children()) eachSystem(*child, true, f);
}

// A point and a direction in the emitter's own space.
void sampleShape(const ParticleSystem::Shape& shape, Random& random, Vec3& position, Vec3& direction) {
    position = Vec3(0.0f);
    direction = kForward;
    // A disabled or point shape keeps the defaults above and takes no random numbers.
    if (!shape.enabled || shape.shape == EmitterShape::Point) return;
    float thickness = std::clamp(shape.radiusThickness, 0.0f, 1.0f);
    float radius = std::max(0.0f, shape.radius);
    switch (shape.shape) {
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere: {
        // A uniform height with a uniform angle spreads points evenly over the unit sphere. The
        // max keeps rounding from handing sqrt a negative number.
        float z = random.range(-1.0f, 1.0f);
        float phi = random.range(0.0f, 2.0f * kPi);
        float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vec3 u(ring * std::cos(phi), ring * std::sin(phi), z);
        if (shape.shape == EmitterShape::Hemisphere) u.z = std::abs(u.z);
        // Thickness 0 makes inner 1, so r is the full radius; thickness 0.5 with a draw of 0.5
        // gives cbrt(0.125 + 0.875 × 0.5), about 0.83 of the radius.
        float inner = 1.0f - thickness;
        // Uniform in volume between the inner and the outer radius.
        float r = radius * std::cbrt(inner * inner * inner + (1.0f - inner * inner * inner) * random.value());
        position = u * r;
        direction = u;
        break;
    }
    case EmitterShape::Cone: {
        float phi = random.range(0.0f, 2.0f * kPi);
        float inner = 1.0f - thickness;
        // The square root spreads points evenly by area instead of crowding them at the centre. s
        // also scales the tilt, so even a cone of radius 0 opens up: at 25 degrees, s = 0.5 leans
        // 12.5.
        float s = std::sqrt(inner * inner + (1.0f - inner * inner) * random.value());
        position = Vec3(std::cos(phi), std::sin(phi), 0.0f) * (s * radius);
        // Directions open up towards the rim, as light leaves a lamp shade.
        float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * s;
        direction = Vec3(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt));
        break;
    }
    case EmitterShape::Point: break;
    }
}

// A one-shot can never hold more than its bursts and one cycle of its rate emit, so it reserves
// just that (a level has many coin bursts); anything that loops may fill up to maxParticles.
std::size_t particleBound(const ParticleSystem& s, float cycle) {
    const int most = std::clamp(s.maxParticles, 0, kParticleLimit);
    if (s.looping) return static_cast<std::size_t>(most);
    // A rate of 10 over 5 seconds gives 51, and one burst of 30 makes it 81. Summing in double
    // keeps large counts from overflowing before the cap. This sizes storage only: emit may go
    // beyond it, up to maxParticles.
    double bound = std::ceil(double(std::max(0.0f, s.emission.rateOverTime)) * cycle) + 1.0;
    for (const ParticleBurst& b : s.emission.bursts) bound += double(std::max(0, b.count)) * std::max(1, b.cycles);
    return static_cast<std::size_t>(std::min(bound, double(most)));
}

} // namespace

void ParticleSystem::Emission::setBurst(std::size_t index, const ParticleBurst& burst) {
    // The fillers are real bursts: setting index 2 on an empty list also adds two defaults of 30
    // particles at time 0.
    if (bursts.size() <= index) bursts.resize(index + 1);
    bursts[index] = burst;
}

// ---------------------------------------------------------------- control

void ParticleSystem::play(bool withChildren) {
    eachSystem(sceneObject(), withChildren, [](ParticleSystem& s) { s.playSelf(); });
}

void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
    eachSystem(sceneObject(), withChildren, [behavior](ParticleSystem& s) { s.stopSelf(behavior); });
}

void ParticleSystem::clear(bool withChildren) {
    // Playback state is untouched, so a system that is emitting goes on with its cycle.
    eachSystem(sceneObject(), withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::pause(bool withChildren) {
    eachSystem(sceneObject(), withChildren, [](ParticleSystem& s) {
        if (s.playing_ || !s.particles_.empty()) s.paused_ = true;
    });
}

bool ParticleSystem::isAlive(bool withChildren) const {
    bool alive = false;
    eachSystem(sceneObject(), withChildren, [&alive](ParticleSystem& s) { alive = alive || s.aliveSelf(); });
    return alive;
}

// A looping system counts as alive until it is stopped or disabled, as runEmission ends the
// emission only for a one-shot.
bool ParticleSystem::aliveSelf() const { return !particles_.empty() || (playing_ && !emissionDone_); }

// A play while the system emits changes nothing; otherwise the emission starts over (a one-shot
// whose cycle has run out fires its bursts again even while its last particles still fly).
void ParticleSystem::playSelf() {
    // Resuming keeps the clock, the rate carry and the burst counts. A system that was stopped
    // before the pause, with particles still in flight, falls through and starts over.
    if (paused_) {
        paused_ = false;
        wake();
        if (playing_) return;
    }
    if (playing_ && !emissionDone_) return;
    restart();
}

void ParticleSystem::wake() {
    if (!registered_) return;
    if (auto* s = engine().findSystem<EffectSimulation>()) s->wake(*this);
}

// Live particles survive a restart. Forgetting the last position keeps movement made before the
// restart from smearing the first emission.
void ParticleSystem::restart() {
    playing_ = true;
    paused_ = false;
    emissionDone_ = false;
    time_ = 0.0f;
    delayLeft_ = std::max(0.0f, startDelay);
    rateCarry_ = 0.0f;
    burstFired_.assign(emission.bursts.size(), 0);
    hasLastPosition_ = false;
    reserveParticles();
    wake();
}

void ParticleSystem::stopSelf(StopBehavior behavior) {
    playing_ = false;
    paused_ = false;
    emissionDone_ = true;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
    wake();  // a paused system's particles fly on
}

// The floor keeps runEmission's loop moving: with a cycle of 0 a looping system would take steps
// of 0 and never use up the frame.
float ParticleSystem::cycleLength() const { return std::max(duration, 1e-3f); }

void ParticleSystem::reserveParticles() {
    std::size_t want = particleBound(*this, cycleLength());
    if (particles_.capacity() < want) particles_.reserve(want);
    if (burstFired_.capacity() < emission.bursts.size()) burstFired_.reserve(emission.bursts.size());
}

// ---------------------------------------------------------------- particles

void ParticleSystem::emit(int count) {
    // Neither playing_ nor emission.enabled matters here. On a paused system the new particles
    // hang still until play or stop lifts the pause.
    if (count <= 0) return;
    reserveParticles();
    emitNow(count, engine().random(), 0.0f, Vec3(0.0f));
    wake();
}

int ParticleSystem::getParticles(Particle* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    // The order is that of storage, not of birth, because simulate fills a dead particle's slot
    // from the back.
    int n = std::min(size, particleCount());
    std::copy_n(particles_.begin(), n, buffer);
    return n;
}

void ParticleSystem::setParticles(const Particle* buffer, int count) {
    // A null buffer empties the system. The buffer must not be this system's own storage, which
    // the reserve may move.
    if (!buffer) count = 0;
    count = std::clamp(count, 0, std::clamp(maxParticles, 0, kParticleLimit));
    reserveParticles();
    particles_.assign(buffer, buffer + count);
    for (Particle& p : particles_) refreshLook(p);
    wake();
}

Mat4 ParticleSystem::simulationToWorld() const {
    return simulationSpace == SimulationSpace::Local ? transform().localToWorldMatrix() : Mat4(1.0f);
}

void ParticleSystem::refreshLook(Particle& p) const {
    // The look is derived from the start values each time, so repeated refreshes don't compound.
    // The clamp covers particles handed in with a remaining lifetime outside their start lifetime.
    float t = std::clamp(p.age01(), 0.0f, 1.0f);
    p.currentSize = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.evaluate(t) : 1.0f);
    p.currentColor = colorOverLifetime.enabled ? multiply(p.startColor, colorOverLifetime.color.evaluate(t)) : p.startColor;
}

// Particles emitted over a frame are spread over it: the k-th of n is `spreadSeconds` × (n-k-1)/n
// old, and, in world space, left where the emitter was then (it moved by `moved` in the frame).
void ParticleSystem::emitNow(int count, Random& random, float spreadSeconds, const Vec3& moved) {
    // With 990 alive of 1000, a request for 30 yields 10, and the spread below is then taken over
    // those 10. Room is negative if maxParticles was lowered below the live count, which the check
    // also catches.
    int room = std::clamp(maxParticles, 0, kParticleLimit) - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const bool world = simulationSpace == SimulationSpace::World;
    const Mat4 toWorld = world ? transform().localToWorldMatrix() : Mat4(1.0f);
    const glm::mat3 turn(toWorld);
    for (int k = 0; k < count; ++k) {
        Particle p;
        Vec3 position, direction;
        sampleShape(shape, random, position, direction);
        // The order of these draws is part of a seeded replay. They come before the lifetime
        // check, so a dropped particle uses up as many as a kept one.
        float lifetime = startLifetime.draw(random);
        float speed = startSpeed.draw(random);
        p.startSize = std::max(0.0f, startSize.draw(random));
        p.startColor = startColor.draw(random);
        p.rotation = startRotation.draw(random);
        p.angularVelocity = rotationOverLifetime.enabled ? rotationOverLifetime.angularVelocity.draw(random) : 0.0f;
        if (lifetime <= 0.0f) continue;
        p.startLifetime = p.remainingLifetime = lifetime;
        if (world) {
            // The matrix carries the emitter's scale, so the direction is normalised again to keep
            // startSpeed in world units; a direction scaled to nothing falls back to kForward.
            Vec3 d = turn * direction;
            float len = glm::length(d);
            p.position = Vec3(toWorld * Vec4(position, 1.0f));
            p.velocity = (len > 0.0f ? d / len : kForward) * speed;
        } else {
            p.position = position;
            p.velocity = direction * speed;
        }
        if (spreadSeconds > 0.0f) {
            // Four particles over 0.02 s get ages 0.015, 0.01, 0.005 and 0; if the emitter moved 1
            // unit, the first starts 0.75 behind it. Capping the age just under the lifetime keeps
            // a very short-lived particle from being born dead.
            float back = float(count - k - 1) / float(count);
            float age = std::min(spreadSeconds * back, lifetime * 0.999f);
            p.position += p.velocity * age - moved * back;
            p.remainingLifetime -= age;
            p.rotation += p.angularVelocity * age;
        }
        refreshLook(p);
        particles_.push_back(p);
    }
}

// ---------------------------------------------------------------- the step

void ParticleSystem::simulate(float dt) {
    if (paused_ || (!playing_ && particles_.empty())) return;
    if (dt < 0.0f) dt = 0.0f;
    Random& random = engine().random();

    Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Under an emitter scaled by 2 the local pull becomes 4.905, which the matrix turns back into
    // 9.81 in the world.
    if (gravityModifier != 0.0f && simulationSpace == SimulationSpace::Local) {
        // The world's down, seen from the emitter's space (its scale included).
        gravity = glm::inverse(glm::mat3(transform().localToWorldMatrix())) * gravity;
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            // The last particle takes the dead one's slot, and i stays put so that it gets its
            // step too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position: from rest, 0.1 s at full gravity gives 0.981 down and
        // a drop of 0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        refreshLook(p);
        ++i;
    }

    Vec3 here = transform().position();
    // Local particles travel with the emitter, so only world space needs its movement.
    Vec3 moved = hasLastPosition_ && simulationSpace == SimulationSpace::World ? here - lastEmitterPosition_ : Vec3(0.0f);
    lastEmitterPosition_ = here;
    hasLastPosition_ = true;

    if (playing_ && !emissionDone_) runEmission(dt, random, moved);
    if (playing_ && emissionDone_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::runEmission(float dt, Random& random, const Vec3& moved) {
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        // The part of the frame beyond the delay still emits: 0.01 s left in a 0.016 s frame
        // leaves 0.006.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    // Bursts may be edited while playing; existing counts are kept and added bursts start unfired.
    if (burstFired_.size() != emission.bursts.size()) burstFired_.resize(emission.bursts.size(), 0);
    const float cycle = cycleLength();
    const float frame = dt;
    float remaining = dt;
    // Each pass stops at the cycle's end: at 4.99 of 5 s, a 0.016 s frame splits into 0.01 and
    // 0.006. The body runs even for a frame of 0, so bursts at time 0 still fire.
    do {
        float step = std::min(remaining, cycle - time_);
        float end = time_ + step;
        if (emission.enabled) {
            for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
                const ParticleBurst& burst = emission.bursts[b];
                int cycles = std::max(1, burst.cycles);
                // Several firings can fall in one step: at an interval of 0.01 from time 0, a
                // first step of 0.016 fires twice and leaves the third for later. Times past the
                // cycle don't fire.
                while (burstFired_[b] < cycles) {
                    float at = burst.time + burstFired_[b] * std::max(0.0f, burst.interval);
                    if (at > end || at > cycle) break;
                    // Counted before the chance is drawn, so a burst that loses the draw is not
                    // retried next frame.
                    ++burstFired_[b];
                    if (burst.probability >= 1.0f || random.value() < burst.probability)
                        emitNow(std::max(0, burst.count), random, 0.0f, Vec3(0.0f));
                }
            }
            if (emission.rateOverTime > 0.0f) {
                // The fraction carries over: 100 a second at 0.016 s gives 1.6, so one is emitted;
                // the next step reaches 2.2 and emits two.
                rateCarry_ += emission.rateOverTime * step;
                int n = static_cast<int>(rateCarry_);
                rateCarry_ -= float(n);
                if (n > 0) emitNow(n, random, step, frame > 0.0f ? moved * (step / frame) : Vec3(0.0f));
            }
        }
        time_ = end;
        remaining -= step;
        if (time_ >= cycle) {
            if (!looping) {
                time_ = cycle;
                emissionDone_ = true;
                return;
            }
            // rateCarry_ is kept across the wrap, so the rate stays even from cycle to cycle.
            time_ = 0.0f;
            std::fill(burstFired_.begin(), burstFired_.end(), 0);
        }
    } while (remaining > 0.0f);
}

// ---------------------------------------------------------------- lifecycle

void ParticleSystem::onEnable() {
    if (!registered_) {
        engine().system<EffectSimulation>().add(*this);
        registered_ = true;
    }
    // Storage is taken when the object appears, so that playing later (a coin's burst) allocates
    // nothing mid-level.
    reserveParticles();
    // Must follow the registration above, as the wake inside restart does nothing before it.
    if (playOnAwake) restart();
}

void ParticleSystem::onDisable() {
    if (registered_) {
        if (auto* s = engine().findSystem<EffectSimulation>()) s->remove(*this);
        registered_ = false;
    }
    // A hidden effect is over; it starts afresh when shown again.
    playing_ = false;
    paused_ = false;
    // Clearing keeps the capacity, so showing the object again can reuse it.
    particles_.clear();
}

void ParticleSystem::onDestroy() {
    // The flag makes this a no-op after onDisable; otherwise the EffectSimulation would keep a
    // pointer to a dead system.
    if (registered_) {
        if (auto* s = engine().findSystem<EffectSimulation>()) s->remove(*this);
        registered_ = false;
    }
}

} // namespace engine
