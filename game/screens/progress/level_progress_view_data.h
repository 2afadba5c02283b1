#pragma once

#include "framework/views/ui_view.h"
#include "game/model/game_model.h"

namespace RolvexGame::Screens {

// What the progress view shows: read from the model at each redraw, owned by no one.
class LevelProgressViewData : public GameFramework::Views::UIViewData {
public:
    explicit LevelProgressViewData(Model::GameModel& gameModel) : gameModel(gameModel) {}

    Model::GameModel& gameModel;
};

// The progress view has no buttons; it is always opened and redrawn without a callback.
class LevelProgressViewCallback : public GameFramework::Views::UIViewCallback {};

} // namespace RolvexGame::Screens
