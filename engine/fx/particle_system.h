#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fx/curves.h"
#include "engine/scene/component.h"

namespace engine {

// One live particle. Positions and velocities are in the system's simulation space (the
// emitter's local space or the world). currentSize and currentColor are what the renderer
// draws; the simulation refreshes them from the start values and the over-lifetime modules.
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float startLifetime = 1.0f;      // seconds
    float remainingLifetime = 1.0f;  // seconds; 0 or less dies at the next step
    float startSize = 1.0f;
    Color32 startColor;
    float rotation = 0.0f;           // degrees about the view axis
    float angularVelocity = 0.0f;    // degrees per second
    float currentSize = 1.0f;
    Color32 currentColor;

    // 0 when born, 1 when it dies.
    float age01() const {
        return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

enum class SimulationSpace { Local, World };
enum class EmitterShape { Point, Sphere, Hemisphere, Cone };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0.0f;   // seconds into the cycle
    int count = 30;
    int cycles = 1;      // how often it fires in one cycle
    float interval = 0.01f;
    float probability = 1.0f;
};

// Emits, moves and ages particles. Designer fields are plain members; the simulation runs in
// the EffectSimulation facility after the trigger contacts, with the engine's seedable random
// source, so a seeded run replays exactly.
class ParticleSystem : public Component {
    friend class EffectSimulation;

public:
    // ---- main
    float duration = 5.0f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;  // starts whenever the object becomes active
    float startDelay = 0.0f;
    RandomRange startLifetime{5.0f};
    RandomRange startSpeed{5.0f};
    RandomRange startSize{1.0f};
    RandomRange startRotation{0.0f};  // degrees
    ColorRange startColor;
    float gravityModifier = 0.0f;  // times 9.81 down the world's y axis
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;

    struct Emission {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
        // Replaces burst `index`, adding default bursts up to it when needed.
        void setBurst(std::size_t index, const ParticleBurst& burst);
    } emission;

    // Directions leave the shape along the emitter's +z (point, cone) or outwards (spheres).
    struct Shape {
        bool enabled = true;
        EmitterShape shape = EmitterShape::Cone;
        float radius = 1.0f;
        float angle = 25.0f;          // cone half-angle, degrees
        float radiusThickness = 1.0f; // 0 emits from the surface, 1 from the whole volume
    } shape;

    struct ColorOverLifetime {
        bool enabled = false;
        Gradient color;
    } colorOverLifetime;

    struct SizeOverLifetime {
        bool enabled = false;
        Curve size = Curve::constant(1.0f);
    } sizeOverLifetime;

    struct RotationOverLifetime {
        bool enabled = false;
        RandomRange angularVelocity{0.0f};  // degrees per second
    } rotationOverLifetime;

    // How the renderer draws the particles: camera-facing quads.
    struct Look {
        std::string material;  // a name the renderer resolves; empty: a soft round dot
        bool additive = false;
    } look;

    // ---- control (withChildren: the systems on descendant objects too)
    void play(bool withChildren = true);
    void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void clear(bool withChildren = true);
    void pause(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void emit(int count);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && !emissionDone_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // Has live particles or still has something to emit.
    bool isAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float time() const { return time_; }

    // ---- live particles
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Copies up to `size` live particles into `buffer`; returns how many.
    int getParticles(Particle* buffer, int size) const;
    // Replaces the live particles by the first `count` of `buffer` (at most maxParticles).
    void setParticles(const Particle* buffer, int count);
    const std::vector<Particle>& particles() const { return particles_; }
    // Simulation space to world: the emitter's matrix in local space, identity in world space.
    Mat4 simulationToWorld() const;

    // One step of `deltaTime` seconds; the EffectSimulation calls it.
    void simulate(float deltaTime);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void playSelf();
    void stopSelf(StopBehavior behavior);
    bool aliveSelf() const;
    void restart();
    float cycleLength() const;
    void emitNow(int count, Random& random, float spreadSeconds, const Vec3& moved);
    void refreshLook(Particle& p) const;
    void runEmission(float dt, Random& random, const Vec3& moved);
    void reserveParticles();
    // Playing and not paused, or particles in flight: a step has something to do.
    bool hasWork() const { return !paused_ && (playing_ || !particles_.empty()); }
    void wake();

    std::vector<Particle> particles_;
    std::vector<int> burstFired_;  // cycles fired per burst in this emission cycle
    bool playing_ = false;
    bool paused_ = false;
    bool emissionDone_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float rateCarry_ = 0.0f;
    Vec3 lastEmitterPosition_{0.0f};
    bool hasLastPosition_ = false;
    bool registered_ = false;
    bool busy_ = false;         // in the EffectSimulation's walk
    std::uint64_t serial_ = 0;  // its place in the EffectSimulation's order
};

} // namespace engine
