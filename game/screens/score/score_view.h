#pragma once

#include "engine/core/math.h"
#include "framework/views/ui_view_of.h"
#include "game/model/game_model.h"

namespace RolvexGame::Screens {

// The counter shows the coins the model holds, read at each redraw.
class ScoreViewData : public GameFramework::Views::UIViewData {
public:
    explicit ScoreViewData(Model::GameModel& gameModel) : gameModel(gameModel) {}

    Model::GameModel& gameModel;
};

// The counter has no buttons; it is always opened without a callback.
class ScoreViewCallback : public GameFramework::Views::UIViewCallback {};

// The coin counter as the screens that pay coins use it.
class ScoreView : public GameFramework::Views::UIViewOf<ScoreViewData, ScoreViewCallback> {
public:
    // Shows the stored score at once.
    virtual void refreshScore() = 0;
    // Where flying coins should land, in the world.
    virtual engine::Vec3 getScorePosition() = 0;
    // After `startDelayTime` counts the number up from the score as it is now to that plus
    // `rewardCoins` in `scoreAnimationDuration`, with a pulse and a train of haptic ticks. Callers
    // start it before they add the coins to the score.
    virtual void startScoreAnimationDelayed(float startDelayTime, float scoreAnimationDuration, int rewardCoins) = 0;
};

} // namespace RolvexGame::Screens
