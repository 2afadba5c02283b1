#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "game/model/player_ball_enum.h"

// The names scene files use for the designer's templates (registerTemplates adds every one).
namespace content::templates {

// The ball the player rolls: move node, rolling node, animated node, collider, path trail.
inline constexpr std::string_view kPlayerBall = "PlayerBall";
// The ball catalogue, with the three templates of every ball below filled in.
inline constexpr std::string_view kPlayerBallFactory = "PlayerBallFactory";

// Each ball of the catalogue: its model, the trail that follows it and its explosion. The names
// follow from the ball table (models/balls.h): the ball's name, then "Trail" and "Explode".
struct BallTemplateNames {
    RolvexGame::Model::PlayerBallEnum ball;
    std::string model;
    std::string trail;
    std::string explode;
};
// Every ball's, in catalogue order.
std::span<const BallTemplateNames> ballTemplateNames();
// The names of `ball`'s templates (the football's for a value outside the catalogue).
const BallTemplateNames& ballTemplateNames(RolvexGame::Model::PlayerBallEnum ball);

// The finish with its trigger, confetti and spectator rows (it fills them from the four crowd
// templates below).
inline constexpr std::string_view kGoal = "Goal";
inline constexpr std::string_view kSpectatorFan = "SpectatorFan";
inline constexpr std::string_view kSpectatorBigFan = "SpectatorBigFan";
inline constexpr std::string_view kSpectatorTallFan = "SpectatorTallFan";
inline constexpr std::string_view kSpectatorKidFan = "SpectatorKidFan";
inline constexpr std::array<std::string_view, 4> kSpectatorTemplates{kSpectatorFan, kSpectatorBigFan,
                                                                     kSpectatorTallFan, kSpectatorKidFan};

// Still obstacles (DefaultEnemyScript), each with its collider on the enemy layer.
inline constexpr std::string_view kObstacleCone = "ObstacleCone";
inline constexpr std::string_view kObstacleBlock = "ObstacleBlock";
inline constexpr std::string_view kObstacleSpikes = "ObstacleSpikes";
inline constexpr std::string_view kObstacleBarrier = "ObstacleBarrier";
inline constexpr std::array<std::string_view, 4> kObstacleTemplates{kObstacleCone, kObstacleBlock, kObstacleSpikes,
                                                                    kObstacleBarrier};

// A glove punching along the root's +x; its animator answers "start", so a
// MultipleEnemiesControllerScript can restart a group of them together.
inline constexpr std::string_view kBoxGlove = "BoxGlove";

// A pole with a bar turning about it (RotatingBarEnemyScript; set "reverse" in the scene).
inline constexpr std::string_view kRotatingBarShort = "RotatingBarShort";  // 2 units across
inline constexpr std::string_view kRotatingBar = "RotatingBar";            // 2.8 units across
inline constexpr std::string_view kRotatingBarLong = "RotatingBarLong";    // 4 units across

// Characters for CharacterEnemyRunCircleScript, CharacterEnemySideStrafeScript,
// CharacterDancingScript and CharacterSpectatorScript ("characterTemplate"): animator and
// collider on the root, answering every character trigger and "start".
inline constexpr std::string_view kCharacterRunner = "CharacterRunner";
inline constexpr std::string_view kCharacterBruiser = "CharacterBruiser";
inline constexpr std::string_view kCharacterFan = "CharacterFan";  // dressed like the crowd
inline constexpr std::array<std::string_view, 3> kCharacterTemplates{kCharacterRunner, kCharacterBruiser,
                                                                     kCharacterFan};

// A bonus level's coin, and the object that lines the path with them.
inline constexpr std::string_view kBonusCoin = "BonusCoin";
inline constexpr std::string_view kBonusCoinsLine = "BonusCoinsLine";

// The road along the level's path: a flat ribbon, or a half-round channel.
inline constexpr std::string_view kRoad = "Road";
inline constexpr std::string_view kChannelRoad = "ChannelRoad";

// Level dressing; the numbered ones are variations of size and shape.
inline constexpr std::string_view kPineTree1 = "PineTree1";
inline constexpr std::string_view kPineTree2 = "PineTree2";
inline constexpr std::string_view kPineTree3 = "PineTree3";
inline constexpr std::string_view kRoundTree1 = "RoundTree1";
inline constexpr std::string_view kRoundTree2 = "RoundTree2";
inline constexpr std::string_view kRoundTree3 = "RoundTree3";
inline constexpr std::string_view kRock1 = "Rock1";
inline constexpr std::string_view kRock2 = "Rock2";
inline constexpr std::string_view kRock3 = "Rock3";
inline constexpr std::string_view kBush1 = "Bush1";
inline constexpr std::string_view kBush2 = "Bush2";
inline constexpr std::string_view kBush3 = "Bush3";
inline constexpr std::string_view kCloud1 = "Cloud1";
inline constexpr std::string_view kCloud2 = "Cloud2";
inline constexpr std::string_view kCloud3 = "Cloud3";
inline constexpr std::string_view kGrassTile = "GrassTile";  // 10 x 10, lay edge to edge
inline constexpr std::string_view kWaterTile = "WaterTile";  // 10 x 10
inline constexpr std::array<std::string_view, 17> kSceneryTemplates{
    kPineTree1, kPineTree2, kPineTree3, kRoundTree1, kRoundTree2, kRoundTree3, kRock1,     kRock2,    kRock3,
    kBush1,     kBush2,     kBush3,     kCloud1,     kCloud2,     kCloud3,     kGrassTile, kWaterTile};

// The shop's turning stand (ShopPlatformScript), made under the UI camera when the shop opens.
inline constexpr std::string_view kShopPlatform = "ShopPlatform";

// The world camera (MainCameraScript), the UI camera (UICameraScript, canvases and the UI layer),
// and the sun with the sky and fog.
inline constexpr std::string_view kMainCamera = "MainCamera";
inline constexpr std::string_view kUICamera = "UICamera";
inline constexpr std::string_view kLighting = "Lighting";

// Screens (kHomeView, ...: one a row of game/screens/screens.inc), and the coins that fly to the
// counter when the player is paid.
#define SCREEN(field, key, name) inline constexpr std::string_view k##name = #name;
#include "game/screens/screens.inc"
#undef SCREEN
inline constexpr std::string_view kCoinsRewardEffect = "CoinsRewardEffect";

} // namespace content::templates
