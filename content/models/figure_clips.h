#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "content/models/figures.h"
#include "engine/animation/animator_controller.h"

// Procedural motion for the figures of figures.h: each clip is a pose as a function of time.
namespace content::models {

// The figure controller's states. The characters' triggers carry the same names as the states
// they lead to; the goal plays the spectator states directly.
inline constexpr std::string_view kIdleState = "Idle";
inline constexpr std::string_view kRunState = "run";
inline constexpr std::string_view kJogBackwardState = "jog_backward";
inline constexpr std::string_view kJogStrafeLeftState = "jog_strafe_left";
inline constexpr std::string_view kJogStrafeRightState = "jog_strafe_right";
inline constexpr std::string_view kDanceMacarenaState = "dance_macarena";
inline constexpr std::string_view kDanceSambaState = "dance_samba";
inline constexpr std::string_view kDanceGangmanState = "dance_gangman";
inline constexpr std::string_view kCheeringState = "cheering";
inline constexpr std::string_view kCheering2State = "cheering2";
inline constexpr std::string_view kClappingState = "clapping";
inline constexpr std::string_view kSittingClapState = "sitting_clap";
inline constexpr std::string_view kStandingCheeringState = "standing_cheering";
inline constexpr std::string_view kSpectatorAnimation1State = "SpectatorAnimation1";  // jumping cheer
inline constexpr std::string_view kSpectatorAnimation2State = "SpectatorAnimation2";  // clapping
inline constexpr std::string_view kSpectatorAnimation3State = "SpectatorAnimation3";  // waving both arms
// Fired on a figure, restarts whatever it is doing from the beginning, so a group moves in step.
inline constexpr std::string_view kStartTrigger = "start";

// A figure motion: the pose at `time` seconds into the clip (normalizedTime 0 to 1).
using FigureMotion = FigurePose (*)(float time, float normalizedTime);

struct FigureClipInfo {
    std::string_view name;
    float length;
    bool loop;
    FigureMotion motion;
};

// Every figure clip, named as the state that plays it.
std::span<const FigureClipInfo> figureClips();
// The clip of that name; throws std::out_of_range naming it when there is none.
const FigureClipInfo& figureClip(std::string_view name);
// An animation clip that poses the FigureRig found on (or below) the animated object; it does
// nothing to an object without one.
engine::AnimationClip makeFigureClip(const FigureClipInfo& info);

// The controller for every figure: default state "Idle", the spectator states, and a trigger per
// character state (fire "run" to run); "start" restarts the current state.
std::shared_ptr<const engine::AnimatorController> figureController();

} // namespace content::models
