#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "game/model/game_model.h"

namespace RolvexGame::Flow {
struct SceneComposition;
}

// The first scene's script: asks for consent to data processing if the player never gave it,
// then loads the saved level's scene.
class StartupManagerScript : public engine::Component {
public:
    // Designer field: the consent screen.
    engine::Template gdprViewTemplate;

    StartupManagerScript();
    ~StartupManagerScript() override;

    void start() override;
    // On every return to the foreground.
    void onApplicationPause(bool isPaused) override;

    // Connects the install-attribution client of the game's key.
    void AttributionConnect();

    // The model the start-up sequence runs on; filled on the first frame.
    RolvexGame::Model::GameModel gameModel;

private:
    // Lives until the level scene replaces this one: the consent screen's handler needs it.
    std::unique_ptr<RolvexGame::Flow::SceneComposition> scene_;
};
