#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/core/math.h"
#include "game/model/player_ball_enum.h"

namespace engine {
class IconPainter;
class SceneObject;
struct UiIconArt;
} // namespace engine

// The balls: one table of every ball the game knows, with its model, its shop icon and its effect
// colours. The template names (templates/template_names.h), the ball catalogue's fields and the
// shop's cards all follow from it; a new ball is its number in PlayerBallEnum and a row here.
namespace content::models {

// Ball models are named by the game's own ball numbers.
using RolvexGame::Model::PlayerBallEnum;

// Every ball has a radius of 0.5 and rests centred on its root, so the player ball can roll it
// about its x axis; the model lives under a child named "Ball".
inline constexpr float kBallRadius = 0.5f;
inline constexpr std::string_view kBallNode = "Ball";

// One ball: its model, its icon, and what its effects look like: the particle trail that
// follows it (start and end colour over a particle's life) and the colours its explosion throws.
struct BallLook {
    PlayerBallEnum model;
    std::string_view name;            // the stem of its template names: "Football", "BeachBall", ...
    void (*buildModel)(engine::SceneObject& root);
    void (*paintIcon)(engine::IconPainter& painter);  // the shop card's picture, in its own colours
    engine::Color32 swatch;           // the ball's main colour, for tints
    engine::Color32 trailStart;
    engine::Color32 trailEnd;         // usually transparent: the trail fades out
    std::array<engine::Color32, 4> explosionColors;
};

// Every ball, in catalogue order: football, the four coloured footballs, then the shop's balls.
std::span<const BallLook> allBalls();
// Their numbers, in the same order.
std::span<const PlayerBallEnum> allBallModels();

// The row of `model`; values outside the catalogue get the football's, as the catalogue does.
const BallLook& ballLook(PlayerBallEnum model);

// Builds the ball model under `root` (the football for a value outside the catalogue).
void buildBallModel(PlayerBallEnum model, engine::SceneObject& root);

// The ball's shop icon, painted by its row; one art per ball for the life of the process, so
// the renderer paints each once (the football's for a value outside the catalogue).
const std::shared_ptr<const engine::UiIconArt>& ballIcon(PlayerBallEnum model);

// White hexagons and black pentagons.
void buildFootballModel(engine::SceneObject& root);
// Coloured hexagons and white pentagons; the colours match the path trail colours.
void buildFootballRedModel(engine::SceneObject& root);
void buildFootballBlueModel(engine::SceneObject& root);
void buildFootballYellowModel(engine::SceneObject& root);
void buildFootballPurpleModel(engine::SceneObject& root);
// Six coloured segments round the vertical axis with white caps.
void buildBeachBallModel(engine::SceneObject& root);
// Orange with black seams ("Seams").
void buildBasketBallModel(engine::SceneObject& root);
// Yellow-green felt with the white curve ("Seams").
void buildTennisBallModel(engine::SceneObject& root);
// A brown pointed ellipsoid lying along x, white end bands and laces on top ("Laces").
void buildAmericanFootballModel(engine::SceneObject& root);
// Three-stripe panels in blue, yellow and white.
void buildVoleyBallModel(engine::SceneObject& root);
// A red apple ("Ball") with a stem ("Stem") and a leaf ("Leaf").
void buildAppleBallModel(engine::SceneObject& root);

// The controller for the player ball's animated node: bool "playerDead"; state "Alive" holds the
// node at scale 1, state "Dead" pops it (a quick swell, then down to nothing) and holds.
inline constexpr std::string_view kPlayerDeadParameter = "playerDead";
inline constexpr std::string_view kBallAliveState = "Alive";
inline constexpr std::string_view kBallDeadState = "Dead";
std::shared_ptr<const engine::AnimatorController> ballAnimatorController();

} // namespace content::models
