#pragma once

#include <span>

#include "engine/core/math.h"

namespace engine {
class ParticleSystem;
class SceneObject;
} // namespace engine

namespace content::models {
struct BallLook;
}

// The particle effects of the templates. Each effect's root system is the one the game plays;
// further colours are systems on child objects, which play with it.
namespace content::templates {

// Puffs the rolling ball leaves behind, in shades between the look's trail colours, fading out.
engine::ParticleSystem& addBallTrailEffect(engine::SceneObject& root, const models::BallLook& look);
// Pieces of the ball flying apart when it hits an obstacle, in the look's explosion colours.
engine::ParticleSystem& addBallExplosionEffect(engine::SceneObject& root, const models::BallLook& look);
// Confetti shot high up in one burst, a share in each colour.
engine::ParticleSystem& addConfettiBlast(engine::SceneObject& node, std::span<const engine::Color32> colors);
// Confetti sprayed for a couple of seconds along the node's +z.
engine::ParticleSystem& addConfettiSpray(engine::SceneObject& node, std::span<const engine::Color32> colors);
// Gold sparkles of a collected coin.
engine::ParticleSystem& addCoinBurst(engine::SceneObject& node, std::span<const engine::Color32> colors);

} // namespace content::templates
