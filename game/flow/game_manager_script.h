#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "game/model/game_model.h"
#include "game/world/player/player_collision_callback.h"

namespace GameFramework::CommandsManager {
class CommandsManager;
}
namespace GameFramework::Views {
class UIViewsManager;
}
namespace RolvexGame::Flow {
struct SceneComposition;
}
namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}
namespace RolvexGame::Screens {
class LevelProgressViewData;
}

class CameraManager;
class GoalManager;
class GoalScript;
class LevelDriver;
class PathScript;
class PlayerManager;
class PlayerScript;

// Runs a level scene: on its first frame it finds the scene's path and cameras, makes the ball,
// the catalogue and the goal, has the scene builder compose the rest and shows the home screen;
// every frame it rolls the ball by the held finger, moves the camera and redraws the progress
// bar; the ball's contacts become the failed and completed sequences.
class GameManagerScript : public engine::Component, public PlayerCollisionCallback {
public:
    // Designer fields: the templates the level is built from.
    engine::Template playerBallTemplate;
    engine::Template playerBallFactoryTemplate;
    engine::Template goalTemplate;
    engine::Template shopPlatformTemplate;
    engine::Template coinsRewardEffectTemplate;
    // One a screen (levelStartViewTemplate, ...), from the table of screens.
#define SCREEN(field, key, name) engine::Template field;
#include "game/screens/screens.inc"
#undef SCREEN

    GameManagerScript();
    ~GameManagerScript() override;

    // Before the first frame: a preview or proof drives the level instead of the game's screens.
    void setDriver(LevelDriver* driver) { driver_ = driver; }

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;
    void onApplicationPause(bool isPaused) override;

    void handleLevelFailed(BaseEnemyScript& enemyScript) override;
    void handleLevelCompleted() override;

    // Puts the level into play at once, as the home screen's start does: for drivers and tests.
    void startLevel();

    // Built on the first frame; null before it and when the level could not be built.
    RolvexGame::Model::GameModel gameModel;
    PathScript* pathScript() const { return pathScript_; }
    PlayerScript* playerScript() const { return playerScript_; }
    GoalScript* goalScript() const { return goalScript_; }
    PlayerManager* playerManager() const;
    GoalManager* goalManager() const;
    CameraManager* cameraManager() const;
    GameFramework::Views::UIViewsManager* uiViewsManager() const;
    RolvexGame::GameSettingsStore::GameSettingsStoreManager* gameSettingsStoreManager() const;
    GameFramework::CommandsManager::CommandsManager* commandsManager() const;
    bool built() const { return scene_ != nullptr; }
    // The hold signal of the latest frame.
    bool held() const { return held_; }
    // Seconds of game time since the level's first frame began.
    float levelTime() const;

private:
    bool compose();
    void answerKeys();
    // The scene this script runs, for log lines.
    std::string sceneName() const;
    // A level that cannot be built: the player goes on with the next one.
    void abandon(const std::string& problem);

    LevelDriver* driver_ = nullptr;
    PathScript* pathScript_ = nullptr;
    PlayerScript* playerScript_ = nullptr;
    GoalScript* goalScript_ = nullptr;
    // Everything else the first frame built.
    std::unique_ptr<RolvexGame::Flow::SceneComposition> scene_;
    // One data object for every redraw of the progress bar: it reads the model each time.
    std::shared_ptr<RolvexGame::Screens::LevelProgressViewData> progressViewData_;
    double startTime_ = 0.0;
    bool held_ = false;
};

// The screens' designer fields, in the order of RolvexGame::Screens::kScreens.
inline constexpr std::array kScreenTemplateFields{
#define SCREEN(field, key, name) &GameManagerScript::field,
#include "game/screens/screens.inc"
#undef SCREEN
};
