#include "game/screens/progress/level_progress_view_script.h"

#include <stdexcept>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "game/screens/progress/level_progress_view_data.h"

namespace RolvexGame::Screens {

void LevelProgressViewScript::refreshPresentation(std::shared_ptr<GameFramework::Views::UIViewData> data,
                                                  std::shared_ptr<GameFramework::Views::UIViewCallback>) {
    auto* progress = dynamic_cast<LevelProgressViewData*>(data.get());
    if (!progress) throw std::invalid_argument("LevelProgressViewScript needs a LevelProgressViewData");
    const char* missing = !levelTextLeft ? "levelTextLeft" : !levelTextRight ? "levelTextRight"
                        : !progressSlider ? "progressSlider" : nullptr;
    if (missing)
        throw std::logic_error("LevelProgressViewScript on '" + sceneObject().name() + "': " + missing + " is not set");

    const Model::GameModel& model = progress->gameModel;
    // Displayed numbers, which keep counting after level 30; a bonus level reads like any other.
    levelTextLeft->text = std::to_string(model.gameSettings.levelDisplay);
    levelTextRight->text = std::to_string(model.gameSettings.levelDisplay + 1);
    progressSlider->setValue(model.playerBall.distanceTravelledPercentage / 100.0f);
}

} // namespace RolvexGame::Screens
