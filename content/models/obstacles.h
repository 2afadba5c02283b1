#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/animation/animator_controller.h"

namespace engine {
class SceneObject;
}

// Things on the course that end a run: still obstacles, the punching glove and the turning bar.
// Each stands on the ground at its root's origin; the road is about two units wide along z.
namespace content::models {

// Still obstacles, each under one node of its own name.
enum class ObstacleKind { Cone, Block, Spikes, Barrier };
inline constexpr std::array<ObstacleKind, 4> kObstacleKinds = {ObstacleKind::Cone, ObstacleKind::Block,
                                                               ObstacleKind::Spikes, ObstacleKind::Barrier};
std::string_view obstacleNodeName(ObstacleKind kind);  // "Cone", "Block", "Spikes", "Barrier"
void buildObstacleModel(ObstacleKind kind, engine::SceneObject& root);
// An orange traffic cone with white bands, 0.75 tall.
void buildConeObstacleModel(engine::SceneObject& root);
// A pink block, 1.2 wide, 0.7 tall and 0.6 deep.
void buildBlockObstacleModel(engine::SceneObject& root);
// Steel spikes on a dark plate, 1.2 wide and 0.5 tall.
void buildSpikesObstacleModel(engine::SceneObject& root);
// A red and white striped board on two posts, 1.8 wide, at ball height.
void buildBarrierObstacleModel(engine::SceneObject& root);

// A boxing glove on a rod coming out of a post; it punches along the root's +x. Nodes: "Post",
// "Rod" (scaled along x as it stretches), "Glove" (put its collider here: it moves).
inline constexpr float kBoxGloveReach = 1.5f;  // how far the glove travels out
inline constexpr float kBoxGloveHeight = 0.5f; // the height of the glove's centre
void buildBoxGloveModel(engine::SceneObject& root);
// Controller for the glove: state "Punch" loops (wait, strike, hold, pull back); the trigger
// "start" restarts it, so a group of gloves punches together.
inline constexpr std::string_view kPunchState = "Punch";
std::shared_ptr<const engine::AnimatorController> boxGloveController();
// The punch's extension (0 to kBoxGloveReach) at a fraction of its cycle.
float boxGlovePunchExtension(float normalizedTime);

// A pole with a striped bar across it at ball height; the game turns "Bar" about its up axis.
// Nodes: "Pole", "Bar".
inline constexpr float kRotatingBarLength = 2.8f;
void buildRotatingBarModel(engine::SceneObject& root);

} // namespace content::models
