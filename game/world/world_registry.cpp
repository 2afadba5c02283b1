/*
 * Tells the component registry which world components scene files and templates can use, which of
 * their members a designer may set and which values are accepted. registerWorldComponents is the
 * single entry point and hands the same registry to one helper per area of the game. Each helper
 * ties a text key to a member pointer and chains limits onto it, while rules that span several
 * members or need a calculation sit in validate callbacks. Checks answer with text: empty means
 * accepted, anything else is the complaint.
 */
#include "game/world/world_registry.h"

#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/content/component_fields.h"
#include "engine/content/scene_file.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "game/shop/shop_platform_script.h"
#include "game/world/bonus/bonus_level_coin_script.h"
#include "game/world/bonus/bonus_level_coins_manager_script.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/camera/ui_camera_script.h"
#include "game/world/enemies/box_glove_enemy_script.h"
#include "game/world/enemies/character_dancing_script.h"
#include "game/world/enemies/character_enemy_run_circle_script.h"
#include "game/world/enemies/character_enemy_side_strafe_script.h"
#include "game/world/enemies/character_icon_script.h"
#include "game/world/enemies/character_spectator_script.h"
#include "game/world/enemies/default_enemy_script.h"
#include "game/world/enemies/multiple_enemies_controller_script.h"
#include "game/world/enemies/rotating_bar_enemy_script.h"
#include "game/world/goal/goal_script.h"
#include "game/world/path/path_mesh_creator_script.h"
#include "game/world/path/path_mesh_creator_script2.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_script.h"

namespace {

// The stated ranges of what a designer counts and sizes; far beyond any level, small enough that
// a typo cannot take the machine down.
constexpr int kMaxCharacters = 100;       // characters made by one component
// Checked separately from the number of runners, so the two limits multiply: a ring with 100
// enemies and 20 duplicates passes, which allows 100 x 20 = 2000 followers.
constexpr int kMaxDuplicates = 20;        // followers of each runner
constexpr float kMaxRadius = 1000.0f;     // rings and strafing widths, world units
constexpr float kMaxWaitSeconds = 3600.0f;
// Applies to the anchors and to each handle list on its own, so one path may hold up to 30000
// points.
constexpr std::size_t kMaxAnchors = 10000;
constexpr std::size_t kMaxListEntries = 256;  // ball entries, spectator templates and rows
constexpr std::size_t kMaxAnimationName = 100;

// Used where zero is as wrong as a negative number, which an inclusive range starting at 0 would
// let through. Asking for "above 0" also refuses NaN, because that comparison is then false.
std::string positive(float value) { return value > 0.0f ? std::string() : "must be above 0"; }

// Tests each axis on its own, so the permitted space is a cube around the origin, not a sphere,
// and a coordinate exactly on the limit passes. It stops at the first offender and reports its
// zero-based index: when only the third anchor is out, the text starts with "point 2".
std::string insideTheWorld(const std::vector<engine::Vec3>& points) {
    for (std::size_t i = 0; i < points.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            if (std::fabs(points[i][axis]) > engine::kMaxSceneCoordinate)
                return "point " + std::to_string(i) + " lies further than " +
                       std::to_string(static_cast<int>(engine::kMaxSceneCoordinate)) + " from the origin";
    return {};
}

void registerPath(engine::ComponentRegistry& r) {
    // Two anchors are the least that can form a segment, so a single one is refused. The handle
    // lists have only an upper limit, so an empty one passes its own size and position checks.
    r.addStruct<BezierPathData>("BezierPath")
        .field("closed", &BezierPathData::closed)
        .field("anchors", &BezierPathData::anchors).sizeRange(2, kMaxAnchors).check(insideTheWorld)
        .field("handlesIn", &BezierPathData::handlesIn).maxSize(kMaxAnchors).check(insideTheWorld)
        .field("handlesOut", &BezierPathData::handlesOut).maxSize(kMaxAnchors).check(insideTheWorld)
        .field("normalsAngle", &BezierPathData::normalsAngle).range(-3600, 3600)
        // Sampled as the level will sample it: a path without length cannot be played.
        .validate([](const BezierPathData& path) { return path.samplingProblem(); });
    // Only PathScript insists on its bezierPath; the two mesh generators below may leave theirs
    // unset in the scene file or template.
    r.add<PathScript>("PathScript").field("bezierPath", &PathScript::bezierPath).required();
    // The road's material is given by the template that carries the generator.
    r.add<PathMeshCreatorScript>("PathMeshCreatorScript").field("bezierPath", &PathMeshCreatorScript::bezierPath);
    r.add<PathMeshCreatorScript2>("PathMeshCreatorScript2")
        .field("bezierPath", &PathMeshCreatorScript2::bezierPath)
        .validate("vertsPerRow", [](const PathMeshCreatorScript2& channel) {
            // A row needs two vertices to have any width. The text continues the name given to
            // validate, so a value of 1 reads as vertsPerRow "is 1, at least 2 are needed".
            return channel.vertsPerRow >= 2 ? "" : "is " + std::to_string(channel.vertsPerRow) + ", at least 2 are needed";
        });
}

void registerPlayer(engine::ComponentRegistry& r) {
    // Only the references wired in the scene are listed. The ball instance, its two particle
    // systems and the collision callback are members too, but a designer cannot set them.
    r.add<PlayerScript>("PlayerScript")
        .field("playerBallMoveTransform", &PlayerScript::playerBallMoveTransform)
        .required()
        .field("playerBallRotateTransform", &PlayerScript::playerBallRotateTransform)
        .required()
        .field("playerBallAnimator", &PlayerScript::playerBallAnimator)
        .required()
        .field("pathTrailRenderer", &PlayerScript::pathTrailRenderer)
        .required();

    using Ball = PlayerBallFactoryScript::BallTemplates;
    // One entry describes a ball's three templates. The trail and explosion must carry their
    // particle system on the root object itself, not on a child; the ball template has no such
    // condition.
    r.addStruct<Ball>("BallTemplates")
        .field("playerBall", &Ball::playerBall).required().range(-1, 1000)
        .field("ballTemplate", &Ball::ballTemplate).required()
        .field("trailTemplate", &Ball::trailTemplate).required().rootHas<engine::ParticleSystem>("particle system")
        .field("explodeTemplate", &Ball::explodeTemplate).required().rootHas<engine::ParticleSystem>("particle system");
    // The size rule refuses an empty list, but a list can be long enough and still lack the
    // fallback: entries for balls 3 and 5 alone pass sizeRange and fail the validate step.
    r.add<PlayerBallFactoryScript>("PlayerBallFactoryScript")
        .field("ballTemplates", &PlayerBallFactoryScript::ballTemplates).required().sizeRange(1, kMaxListEntries)
        .validate("ballTemplates", [](const PlayerBallFactoryScript& f) {
            return f.hasFootball() ? "" : "has no entry for the football (0), which other balls fall back to";
        });
}

void registerGoalAndCamera(engine::ComponentRegistry& r) {
    r.add<GoalScript>("GoalScript")
        .field("confettiBlast", &GoalScript::confettiBlast).required()
        .field("confettiSpray1", &GoalScript::confettiSpray1).required()
        .field("confettiSpray2", &GoalScript::confettiSpray2).required()
        .field("goalAnimatorController", &GoalScript::goalAnimatorController).required()
        .field("spectatorTemplates", &GoalScript::spectatorTemplates).maxSize(kMaxListEntries).noEmptyEntries()
        .field("spectatorsRows", &GoalScript::spectatorsRows).maxSize(kMaxListEntries).noEmptyEntries()
        .validate("spectatorTemplates", [](const GoalScript& goal) {
            // Rows need at least one template to fill them. Templates without rows, or neither,
            // are accepted, so a goal without spectators is valid; the complaint names
            // spectatorTemplates because that is the list to fill.
            return goal.spectatorsRows.empty() || !goal.spectatorTemplates.empty() ? ""
                                                                                   : "is empty but there are spectator rows";
        });
    r.add<MainCameraScript>("MainCameraScript")
        .field("mainCameraTransform", &MainCameraScript::mainCameraTransform)
        .required();
    // Registered without fields so that a scene can still place the component; there is nothing
    // for a designer to set.
    r.add<UICameraScript>("UICameraScript");
}

void registerEnemies(engine::ComponentRegistry& r) {
    r.add<DefaultEnemyScript>("DefaultEnemyScript");
    r.add<BoxGloveEnemyScript>("BoxGloveEnemyScript");
    r.add<RotatingBarEnemyScript>("RotatingBarEnemyScript")
        .field("rotateTransform", &RotatingBarEnemyScript::rotateTransform)
        .required()
        .field("reverse", &RotatingBarEnemyScript::reverse);

    // Characters are posed through the animation controller on their template's root.
    constexpr const char* kController = "animation controller";
    using Ring = CharacterEnemyRunCircleScript;
    // The radius must lie above 0 and at most 1000, since a ring of radius 0 would put its runners
    // on one spot. Zero enemies is accepted, as is zero duplicates.
    r.add<Ring>("CharacterEnemyRunCircleScript")
        .field("characterTemplate", &Ring::characterTemplate).required().rootHas<engine::Animator>(kController)
        .field("runBackward", &Ring::runBackward)
        .field("reverse", &Ring::reverse)
        .field("radius", &Ring::radius).required().check(positive).max(kMaxRadius)
        .field("numberOfEnemies", &Ring::numberOfEnemies).range(0, kMaxCharacters)
        .field("enemyDuplicates", &Ring::enemyDuplicates).range(0, kMaxDuplicates);

    using Column = CharacterEnemySideStrafeScript;
    // Unlike the ring, a column accepts a radius of 0, which is why it uses range instead of the
    // positive check.
    r.add<Column>("CharacterEnemySideStrafeScript")
        .field("characterTemplate", &Column::characterTemplate).required().rootHas<engine::Animator>(kController)
        .field("radius", &Column::radius).range(0, kMaxRadius)
        .field("numberOfEnemies", &Column::numberOfEnemies).range(0, kMaxCharacters)
        .field("syncMove", &Column::syncMove);

    using Dancer = CharacterDancingScript;
    // The dance flags are independent optional fields: no rule here ties them together, so a scene
    // may set none or several.
    r.add<Dancer>("CharacterDancingScript")
        .field("characterTemplate", &Dancer::characterTemplate).required().rootHas<engine::Animator>(kController)
        .field("danceSamba", &Dancer::danceSamba)
        .field("danceMacarena", &Dancer::danceMacarena)
        .field("danceGangman", &Dancer::danceGangman);

    using Spectator = CharacterSpectatorScript;
    r.add<Spectator>("CharacterSpectatorScript")
        .field("characterTemplate", &Spectator::characterTemplate).required().rootHas<engine::Animator>(kController)
        .field("cheering", &Spectator::cheering)
        .field("cheering2", &Spectator::cheering2)
        .field("clapping", &Spectator::clapping)
        .field("sitting_clap", &Spectator::sitting_clap)
        .field("standing_cheering", &Spectator::standing_cheering);

    // Takes a reference to an existing animator instead of a template, so there is no root check.
    // The minimum size of 1 refuses an animation name that is present but empty.
    r.add<CharacterIconScript>("CharacterIconScript")
        .field("characterAnimator", &CharacterIconScript::characterAnimator).required()
        .field("animation", &CharacterIconScript::animation).required().sizeRange(1, kMaxAnimationName);

    using Group = MultipleEnemiesControllerScript;
    // waitTime must be written out even when it is 0, which is a valid value. The four animators
    // are optional, so a group can have fewer than four members.
    r.add<Group>("MultipleEnemiesControllerScript")
        .field("waitTime", &Group::waitTime).required().range(0, kMaxWaitSeconds)
        .field("animator1", &Group::animator1)
        .field("animator2", &Group::animator2)
        .field("animator3", &Group::animator3)
        .field("animator4", &Group::animator4);
}

void registerBonus(engine::ComponentRegistry& r) {
    r.add<BonusLevelCoinsManagerScript>("BonusLevelCoinsManagerScript")
        .field("bonusLevelCoinTemplate", &BonusLevelCoinsManagerScript::bonusLevelCoinTemplate)
        .required();
    // All three references are required, so a coin missing its object, animator or explosion is
    // reported as a content error and not discovered when the coin is used.
    r.add<BonusLevelCoinScript>("BonusLevelCoinScript")
        .field("coinObject", &BonusLevelCoinScript::coinObject).required()
        .field("coinAnimator", &BonusLevelCoinScript::coinAnimator).required()
        .field("explodeParticleSystem", &BonusLevelCoinScript::explodeParticleSystem).required();
}

void registerShop(engine::ComponentRegistry& r) {
    // The strings are the keys used in scene files, spelling included. Changing
    // shopPlatofrmAnimator in the string alone would stop files written with the present key from
    // matching.
    r.add<ShopPlatformScript>("ShopPlatformScript")
        .field("rotatingPlatform", &ShopPlatformScript::rotatingPlatform).required()
        .field("ballParent", &ShopPlatformScript::ballParent).required()
        .field("shopPlatofrmAnimator", &ShopPlatformScript::shopPlatofrmAnimator).required();
}

} // namespace

// A new world component has to be added to one of these helpers before scene files can use it;
// defining its class is not enough.
void registerWorldComponents(engine::ComponentRegistry& registry) {
    registerPath(registry);
    registerPlayer(registry);
    registerGoalAndCamera(registry);
    registerEnemies(registry);
    registerBonus(registry);
    registerShop(registry);
}
