/*
 * Writes the current level number, the next one and the slider position from the model at each
 * presentation, keeping neither data nor callback.
 */
#include "game/screens/progress/level_progress_view_script.h"
#include "game/model/saturating.h"

#include <stdexcept>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

namespace RolvexGame::Screens {

using GameFramework::Views::requireField;

void LevelProgressViewScript::present(std::shared_ptr<LevelProgressViewData> data,
                                      std::shared_ptr<LevelProgressViewCallback>) {
    if (!data) throw std::invalid_argument("LevelProgressViewScript needs a LevelProgressViewData");
    requireField(*this, levelTextLeft, "levelTextLeft");
    requireField(*this, levelTextRight, "levelTextRight");
    requireField(*this, progressSlider, "progressSlider");

    const Model::GameModel& model = data->gameModel;
    // Displayed numbers, which keep counting after level 30; a bonus level reads like any other.
    levelTextLeft->text = std::to_string(model.gameSettings.levelDisplay);
    // Level 30 shows 30 on the left and 31 here; a plain + 1 could overflow at the largest number.
    levelTextRight->text = std::to_string(Model::saturatingAdd(model.gameSettings.levelDisplay, 1));
    // The model holds a percentage and the slider is given a fraction: 45 becomes 0.45.
    progressSlider->setValue(model.playerBall.distanceTravelledPercentage / 100.0f);
}

} // namespace RolvexGame::Screens
