// The coins that burst from the middle of the screen and fly to the counter: gold discs a little
// larger than the counter's coin, flung out and pulled home over the last part of their life.
#include "content/templates/screen_templates.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "game/screens/coins/coins_reward_effect.h"

namespace content::templates::screens {

void buildCoinsRewardEffect(engine::SceneObject& root) {
    root.setLayer(engine::kUiLayer);
    auto& ps = root.addComponent<engine::ParticleSystem>();
    ps.looping = false;
    ps.playOnAwake = false;
    ps.duration = 0.2f;
    // Long enough that the counter (which starts 1.2 s after the payment and counts for 1 s) has
    // counted up as the last coins land; slow enough that they stay on screen while they spread.
    ps.startLifetime = engine::RandomRange(2.2f, 2.6f);
    ps.startSpeed = engine::RandomRange(7.0f, 20.0f);
    ps.startSize = engine::RandomRange(3.4f, 4.2f);
    ps.startColor = engine::ColorRange(engine::Color32{255, 196, 32, 255}, engine::Color32{255, 222, 90, 255});
    ps.gravityModifier = 0.0f;
    ps.simulationSpace = engine::SimulationSpace::Local;
    ps.maxParticles = 1000;
    ps.emission.rateOverTime = 0.0f;
    ps.emission.setBurst(0, {});
    ps.shape.shape = engine::EmitterShape::Sphere;
    ps.shape.radius = 3.0f;
    ps.look.material = "circle";
    root.addComponent<RolvexGame::Screens::CoinsRewardEffectScript>().coinsRewardParticleSystem = &ps;
}

} // namespace content::templates::screens
