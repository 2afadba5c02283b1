#include "game/world/world_registry.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/content/component_registry.h"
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

std::string positive(float value) { return value > 0.0f ? std::string() : "must be above 0"; }

void registerPath(engine::ComponentRegistry& r) {
    r.addStruct<BezierPathData>("BezierPath")
        .field("closed", &BezierPathData::closed)
        .field("anchors", &BezierPathData::anchors)
        .minSize(2)
        .field("handlesIn", &BezierPathData::handlesIn)
        .field("handlesOut", &BezierPathData::handlesOut)
        .field("normalsAngle", &BezierPathData::normalsAngle)
        .validate([](const BezierPathData& path) { return path.problem(); });
    r.add<PathScript>("PathScript").field("bezierPath", &PathScript::bezierPath).required();
    // The road's material is given by the template that carries the generator.
    r.add<PathMeshCreatorScript>("PathMeshCreatorScript").field("bezierPath", &PathMeshCreatorScript::bezierPath);
    r.add<PathMeshCreatorScript2>("PathMeshCreatorScript2").field("bezierPath", &PathMeshCreatorScript2::bezierPath);
}

void registerPlayer(engine::ComponentRegistry& r) {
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
    r.addStruct<Ball>("BallTemplates")
        .field("playerBall", &Ball::playerBall).required().min(-1)
        .field("ballTemplate", &Ball::ballTemplate).required()
        .field("trailTemplate", &Ball::trailTemplate).required()
        .field("explodeTemplate", &Ball::explodeTemplate).required();
    r.add<PlayerBallFactoryScript>("PlayerBallFactoryScript")
        .field("ballTemplates", &PlayerBallFactoryScript::ballTemplates).required().nonEmpty();
}

void registerGoalAndCamera(engine::ComponentRegistry& r) {
    r.add<GoalScript>("GoalScript")
        .field("confettiBlast", &GoalScript::confettiBlast).required()
        .field("confettiSpray1", &GoalScript::confettiSpray1).required()
        .field("confettiSpray2", &GoalScript::confettiSpray2).required()
        .field("goalAnimatorController", &GoalScript::goalAnimatorController).required()
        .field("spectatorTemplates", &GoalScript::spectatorTemplates)
        .field("spectatorsRows", &GoalScript::spectatorsRows);
    r.add<MainCameraScript>("MainCameraScript")
        .field("mainCameraTransform", &MainCameraScript::mainCameraTransform)
        .required();
    r.add<UICameraScript>("UICameraScript");
}

void registerEnemies(engine::ComponentRegistry& r) {
    r.add<DefaultEnemyScript>("DefaultEnemyScript");
    r.add<BoxGloveEnemyScript>("BoxGloveEnemyScript");
    r.add<RotatingBarEnemyScript>("RotatingBarEnemyScript")
        .field("rotateTransform", &RotatingBarEnemyScript::rotateTransform)
        .required()
        .field("reverse", &RotatingBarEnemyScript::reverse);

    using Ring = CharacterEnemyRunCircleScript;
    r.add<Ring>("CharacterEnemyRunCircleScript")
        .field("characterTemplate", &Ring::characterTemplate).required()
        .field("runBackward", &Ring::runBackward)
        .field("reverse", &Ring::reverse)
        .field("radius", &Ring::radius).required().check(positive)
        .field("numberOfEnemies", &Ring::numberOfEnemies).min(0)
        .field("enemyDuplicates", &Ring::enemyDuplicates).min(0);

    using Column = CharacterEnemySideStrafeScript;
    r.add<Column>("CharacterEnemySideStrafeScript")
        .field("characterTemplate", &Column::characterTemplate).required()
        .field("radius", &Column::radius).min(0)
        .field("numberOfEnemies", &Column::numberOfEnemies).min(0)
        .field("syncMove", &Column::syncMove);

    using Dancer = CharacterDancingScript;
    r.add<Dancer>("CharacterDancingScript")
        .field("characterTemplate", &Dancer::characterTemplate).required()
        .field("danceSamba", &Dancer::danceSamba)
        .field("danceMacarena", &Dancer::danceMacarena)
        .field("danceGangman", &Dancer::danceGangman);

    using Spectator = CharacterSpectatorScript;
    r.add<Spectator>("CharacterSpectatorScript")
        .field("characterTemplate", &Spectator::characterTemplate).required()
        .field("cheering", &Spectator::cheering)
        .field("cheering2", &Spectator::cheering2)
        .field("clapping", &Spectator::clapping)
        .field("sitting_clap", &Spectator::sitting_clap)
        .field("standing_cheering", &Spectator::standing_cheering);

    r.add<CharacterIconScript>("CharacterIconScript")
        .field("characterAnimator", &CharacterIconScript::characterAnimator).required()
        .field("animation", &CharacterIconScript::animation).required().nonEmpty();

    using Group = MultipleEnemiesControllerScript;
    r.add<Group>("MultipleEnemiesControllerScript")
        .field("waitTime", &Group::waitTime).required().min(0)
        .field("animator1", &Group::animator1)
        .field("animator2", &Group::animator2)
        .field("animator3", &Group::animator3)
        .field("animator4", &Group::animator4);
}

void registerBonus(engine::ComponentRegistry& r) {
    r.add<BonusLevelCoinsManagerScript>("BonusLevelCoinsManagerScript")
        .field("bonusLevelCoinTemplate", &BonusLevelCoinsManagerScript::bonusLevelCoinTemplate)
        .required();
    r.add<BonusLevelCoinScript>("BonusLevelCoinScript")
        .field("coinObject", &BonusLevelCoinScript::coinObject).required()
        .field("coinAnimator", &BonusLevelCoinScript::coinAnimator).required()
        .field("explodeParticleSystem", &BonusLevelCoinScript::explodeParticleSystem).required();
}

void registerShop(engine::ComponentRegistry& r) {
    r.add<ShopPlatformScript>("ShopPlatformScript")
        .field("rotatingPlatform", &ShopPlatformScript::rotatingPlatform).required()
        .field("ballParent", &ShopPlatformScript::ballParent).required()
        .field("shopPlatofrmAnimator", &ShopPlatformScript::shopPlatofrmAnimator).required();
}

} // namespace

void registerWorldComponents(engine::ComponentRegistry& registry) {
    registerPath(registry);
    registerPlayer(registry);
    registerGoalAndCamera(registry);
    registerEnemies(registry);
    registerBonus(registry);
    registerShop(registry);
}
