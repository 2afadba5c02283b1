#pragma once

namespace engine {
class TriggerSystem;
}

namespace content::templates {

// The layer of bonus coins. A coin reacts to whatever touches it, so it must meet the ball only.
inline constexpr int kBonusCoinLayer = 13;

// Obstacles, the goal and coins meet the ball and nothing else: two obstacles that overlap, or a
// coin laid out over an obstacle, must not set each other off. The player ball's template applies
// it whenever a ball is made.
void configureTriggerLayers(engine::TriggerSystem& triggers);

} // namespace content::templates
