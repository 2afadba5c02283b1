#pragma once

namespace engine {
class TriggerSystem;
}

// Obstacles, the goal and coins meet the ball and nothing else: two obstacles that overlap, or a
// coin laid out over an obstacle, must not set each other off. Set where a level starts.
void configureTriggerLayers(engine::TriggerSystem& triggers);
