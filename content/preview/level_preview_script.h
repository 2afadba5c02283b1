#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/model/game_model.h"
#include "game/world/player/player_collision_callback.h"

namespace GameFramework::TouchInput {
class TouchInputManager;
}

class CameraManager;
class GoalManager;
class GoalScript;
class MainCameraScript;
class PathScript;
class PlayerBallFactoryScript;
class PlayerManager;
class PlayerScript;

namespace RolvexGame::Screens {
class LevelProgressViewScript;
class LevelProgressViewData;
} // namespace RolvexGame::Screens

namespace content::preview {

class LevelPreview;

// Runs one level scene the way the game does while a level is playing, without screens: on its
// first frame it builds the ball, the catalogue and the goal from their templates with the
// managers that drive them and starts the level at once; every frame the held finger rolls the
// ball and the camera follows.
class LevelPreviewScript : public engine::Component, public PlayerCollisionCallback {
public:
    explicit LevelPreviewScript(LevelPreview& preview);
    ~LevelPreviewScript() override;

    void start() override;
    void update() override;
    void onDestroy() override;

    void handleLevelFailed(BaseEnemyScript& enemyScript) override;
    void handleLevelCompleted() override;

    RolvexGame::Model::GameModel gameModel;

    // Built on the first frame.
    PathScript* pathScript() const { return pathScript_; }
    PlayerScript* playerScript() const { return playerScript_; }
    PlayerManager* playerManager() const { return playerManager_.get(); }
    GoalScript* goalScript() const { return goalScript_; }
    // Seconds of game time since the level's first frame began.
    float levelTime() const;
    float distance() const;
    float speed() const;
    // The hold signal of the latest frame.
    bool held() const { return held_; }

private:
    void finish(bool won, std::string cause, float restartAfter);

    LevelPreview& preview_;
    RolvexGame::Screens::LevelProgressViewScript* progressView_ = nullptr;
    std::shared_ptr<RolvexGame::Screens::LevelProgressViewData> progressData_;
    PathScript* pathScript_ = nullptr;
    PlayerScript* playerScript_ = nullptr;
    GoalScript* goalScript_ = nullptr;
    std::unique_ptr<GameFramework::TouchInput::TouchInputManager> touchInputManager_;
    std::unique_ptr<PlayerManager> playerManager_;
    std::unique_ptr<GoalManager> goalManager_;
    std::unique_ptr<CameraManager> cameraManager_;
    double startTime_ = 0.0;
    bool held_ = false;
};

} // namespace content::preview
