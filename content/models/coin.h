#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

// The gold coin of bonus levels and of the coin reward.
namespace content::models {

// A gold coin standing upright, facing z, centred on its root. Nodes: "CoinPivot" (moved by the
// clips), below it "Coin" (the coin itself; the game spins it about its up axis).
inline constexpr float kCoinRadius = 0.3f;
void buildCoinModel(engine::SceneObject& root);

// Controller for the coin: state "Idle" bobs gently; the trigger "CoinCollected" leads to state
// "Collected", 0.75 s: the coin jumps up, swells and shrinks away, and stays gone.
inline constexpr std::string_view kCoinCollectedTrigger = "CoinCollected";
inline constexpr std::string_view kCoinIdleState = "Idle";
inline constexpr std::string_view kCoinCollectedState = "Collected";
std::shared_ptr<const engine::AnimatorController> coinController();

// Colours for the sparkle a collected coin gives off.
const std::array<engine::Color32, 3>& coinBurstColors();

} // namespace content::models
