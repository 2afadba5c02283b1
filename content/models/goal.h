#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

// The finish: an inflatable arch with a chequered banner, a chequered line on the road and a
// stand of two tiers on each side for the crowd.
namespace content::models {

// The goal's root stands on the road at the finish line, its +z facing the arriving ball.
// Nodes: "Arch", "Banner", "FinishLine", "StandL", "StandR"; the emitter places
// "ConfettiBlast" (above the arch, pointing up) and "ConfettiSprayL"/"ConfettiSprayR" (at the
// arch's feet, pointing up and towards the ball): particle systems emit along their +z.
void buildGoalModel(engine::SceneObject& root);

// The spectator row nodes, beside the road on the stands' tiers. Each row's local x runs along
// the road from -6.5 to 6.5, and its +z faces the road, so figures put along it watch the ball.
std::span<const std::string_view> goalSpectatorRowNames();
inline constexpr float kGoalRowHalfLength = 6.5f;

// Controller for the goal: state "Idle" lets the banner sway; the trigger "start" leads to
// "Celebrate": the arch bounces and the banner waves.
inline constexpr std::string_view kGoalStartTrigger = "start";
inline constexpr std::string_view kGoalIdleState = "Idle";
inline constexpr std::string_view kGoalCelebrateState = "Celebrate";
std::shared_ptr<const engine::AnimatorController> goalController();

// Confetti colours for the celebration.
std::span<const engine::Color32> confettiColors();

} // namespace content::models
