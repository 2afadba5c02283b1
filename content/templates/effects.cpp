/*
 * Sets up the particle systems for a ball's trail and break-up, for confetti and for a collected
 * coin. The trail is one looping system that starts by itself; the others wait to be played and
 * are built in layers, a one-shot base, an optional burst at time zero, then a configuring lambda
 * run once per colour. Confetti and coin sparkles divide a fixed total among the colours, while
 * the explosion gives each colour its full count. Nothing is kept between calls: the settings live
 * in the components added to the nodes, and the caller gets a reference to the first system.
 */
#include "content/templates/effects.h"

#include <string>

#include "content/models/balls.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace content::templates {

namespace {

using engine::Color32;
using engine::ParticleSystem;
using engine::SceneObject;

// An effect that waits to be played and runs once.
ParticleSystem& addOneShot(SceneObject& node, float duration) {
    ParticleSystem& ps = node.addComponent<ParticleSystem>();
    ps.duration = duration;
    ps.looping = false;
    ps.playOnAwake = false;
    // Pieces already in flight keep their own paths when the node moves.
    ps.simulationSpace = engine::SimulationSpace::World;
    // No steady stream unless the caller sets one afterwards, as addConfettiSpray does; for
    // addBurst the burst is then the only source.
    ps.emission.rateOverTime = 0.0f;
    return ps;
}

ParticleSystem& addBurst(SceneObject& node, float duration, int count) {
    ParticleSystem& ps = addOneShot(node, duration);
    ps.emission.setBurst(0, engine::ParticleBurst{0.0f, count});
    return ps;
}

// The node itself for the first colour, a child per further colour, all alike but for colour.
template <class Configure>
ParticleSystem& perColor(SceneObject& node, std::span<const Color32> colors, const char* childName,
                         Configure configure) {
    ParticleSystem* first = nullptr;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Children are numbered from 1, since index 0 is the node itself: three colours with
        // "Pieces" give the node, Pieces1 and Pieces2.
        SceneObject& holder =
            i == 0 ? node : node.world().createObject(childName + std::to_string(i), &node.transform());
        ParticleSystem& ps = configure(holder);
        // Set after configure has run, so the palette's colour replaces any start colour chosen
        // there.
        ps.startColor = colors[i];
        if (!first) first = &ps;
    }
    // An empty palette still yields one working system, in whatever start colour configure leaves,
    // so the returned reference is valid.
    if (!first) return configure(node);
    return *first;
}

// Sets only what blast and spray have in common; lifetime, speed, gravity and shape stay with the
// caller.
void confettiLook(ParticleSystem& ps) {
    ps.look.material = "confetti";
    ps.startSize = engine::RandomRange(0.09f, 0.16f);
    ps.startRotation = engine::RandomRange(0.0f, 360.0f);
    ps.rotationOverLifetime.enabled = true;
    ps.rotationOverLifetime.angularVelocity = engine::RandomRange(-540.0f, 540.0f);
    // Fades out only at the very end of its fall.
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.color.colorKeys = {{0.0f, Color32{255, 255, 255, 255}}};
    // A piece that lives 3 s stays opaque for 2.4 s and fades over the last 0.6 s.
    ps.colorOverLifetime.color.alphaKeys = {{0.0f, 255}, {0.8f, 255}, {1.0f, 0}};
}

// Integer division drops the remainder: 90 over 4 colours is 22 each, 88 in all. No colours gives
// the whole total, which suits perColor's single fallback system. A palette longer than the total
// would give 0 each.
int share(int total, std::size_t parts) { return parts > 1 ? total / static_cast<int>(parts) : total; }

} // namespace

ParticleSystem& addBallTrailEffect(SceneObject& root, const models::BallLook& look) {
    ParticleSystem& ps = root.addComponent<ParticleSystem>();
    ps.duration = 1.0f;
    ps.looping = true;
    ps.playOnAwake = true;
    ps.simulationSpace = engine::SimulationSpace::World;  // left behind where the ball was
    ps.startLifetime = engine::RandomRange(0.4f, 0.7f);
    ps.startSpeed = engine::RandomRange(0.2f, 0.8f);
    ps.startSize = engine::RandomRange(0.22f, 0.4f);
    ps.emission.rateOverTime = 60.0f;
    ps.shape.shape = engine::EmitterShape::Sphere;
    ps.shape.radius = 0.3f;
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.color.colorKeys = {{0.0f, Color32{255, 255, 255, 255}}};
    ps.colorOverLifetime.color.alphaKeys = {{0.0f, 230}, {1.0f, 0}};
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.size = engine::Curve::linear(1.0f, 0.3f);
    // Each puff is a shade between the look's two colours (the end one made opaque); all fade out.
    const Color32 end{look.trailEnd.r, look.trailEnd.g, look.trailEnd.b, 255};
    ps.startColor = engine::ColorRange(look.trailStart, end);
    // Room to spare: 60 puffs a second living at most 0.7 s make about 42 at once.
    ps.maxParticles = 100;
    return ps;
}

ParticleSystem& addBallExplosionEffect(SceneObject& root, const models::BallLook& look) {
    // The return type is spelled out because a lambda would otherwise deduce a copy, which
    // perColor's reference could not bind to.
    auto pieces = [](SceneObject& node) -> ParticleSystem& {
        // The 14 pieces are per colour, so three colours throw 42. The duration outlasts the
        // longest piece, 1.1 s.
        ParticleSystem& ps = addBurst(node, 1.2f, 14);
        ps.startLifetime = engine::RandomRange(0.6f, 1.1f);
        ps.startSpeed = engine::RandomRange(2.5f, 6.0f);
        ps.startSize = engine::RandomRange(0.14f, 0.3f);
        ps.startRotation = engine::RandomRange(0.0f, 360.0f);
        ps.gravityModifier = 0.9f;
        ps.shape.shape = engine::EmitterShape::Hemisphere;
        ps.shape.radius = 0.35f;
        ps.look.material = "square";
        ps.rotationOverLifetime.enabled = true;
        ps.rotationOverLifetime.angularVelocity = engine::RandomRange(-360.0f, 360.0f);
        ps.sizeOverLifetime.enabled = true;
        ps.sizeOverLifetime.size = engine::Curve{{{0.0f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}}};
        return ps;
    };
    return perColor(root, look.explosionColors, "Pieces", pieces);
}

ParticleSystem& addConfettiBlast(SceneObject& node, std::span<const Color32> colors) {
    const int count = share(90, colors.size());
    return perColor(node, colors, "Confetti", [count](SceneObject& holder) -> ParticleSystem& {
        ParticleSystem& ps = addBurst(holder, 3.5f, count);
        ps.startLifetime = engine::RandomRange(2.2f, 3.2f);
        ps.startSpeed = engine::RandomRange(5.0f, 9.0f);
        ps.gravityModifier = 0.35f;
        ps.shape.shape = engine::EmitterShape::Cone;
        ps.shape.angle = 40.0f;
        ps.shape.radius = 0.4f;
        confettiLook(ps);
        return ps;
    });
}

ParticleSystem& addConfettiSpray(SceneObject& node, std::span<const Color32> colors) {
    // A rate per second, not a count: with 4 colours each system emits 15 a second, about 30 over
    // its 2 s.
    const float rate = static_cast<float>(share(60, colors.size()));
    return perColor(node, colors, "Confetti", [rate](SceneObject& holder) -> ParticleSystem& {
        ParticleSystem& ps = addOneShot(holder, 2.0f);
        ps.emission.rateOverTime = rate;
        ps.startLifetime = engine::RandomRange(1.6f, 2.4f);
        ps.startSpeed = engine::RandomRange(6.0f, 9.0f);
        ps.gravityModifier = 0.5f;
        ps.shape.shape = engine::EmitterShape::Cone;
        ps.shape.angle = 14.0f;
        ps.shape.radius = 0.1f;
        confettiLook(ps);
        return ps;
    });
}

ParticleSystem& addCoinBurst(SceneObject& node, std::span<const Color32> colors) {
    const int count = share(24, colors.size());
    return perColor(node, colors, "Sparkles", [count](SceneObject& holder) -> ParticleSystem& {
        // Every sparkle starts at time zero, so the last is gone after 0.65 s at most.
        ParticleSystem& ps = addBurst(holder, 0.7f, count);
        // Gone before the coin is, 0.75 s after it was collected.
        ps.startLifetime = engine::RandomRange(0.35f, 0.65f);
        ps.startSpeed = engine::RandomRange(1.5f, 3.5f);
        ps.startSize = engine::RandomRange(0.07f, 0.15f);
        ps.gravityModifier = 0.3f;
        ps.shape.shape = engine::EmitterShape::Sphere;
        ps.shape.radius = 0.15f;
        ps.look.additive = true;
        ps.sizeOverLifetime.enabled = true;
        ps.sizeOverLifetime.size = engine::Curve::linear(1.0f, 0.0f);
        return ps;
    });
}

} // namespace content::templates
