#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

namespace RolvexGame::Screens {

// The small icon that tells the player progress cannot be saved right now (a full disk, a data
// folder gone or read-only); it follows the preference store every frame, and goes once a save
// works again.
class SaveWarningScript : public engine::Component {
public:
    engine::SceneObject* icon = nullptr;

    void start() override { refresh(); }
    void update() override { refresh(); }

private:
    void refresh();
};

// Puts the icon on a screen at `position` from `anchor`, in canvas units (a screen's template).
void addSaveWarning(engine::SceneObject& parent, engine::Vec2 anchor, engine::Vec2 position);

} // namespace RolvexGame::Screens
