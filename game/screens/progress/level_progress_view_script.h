#pragma once

#include "framework/views/ui_view_of.h"
#include "game/screens/progress/level_progress_view_data.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace RolvexGame::Screens {

// The bar at the top of the screen while a level is played: the displayed level number on the
// left, the next one on the right, and between them how far the ball has come. It keeps nothing
// between redraws.
class LevelProgressViewScript
    : public GameFramework::Views::UIViewOf<LevelProgressViewData, LevelProgressViewCallback> {
public:
    // Filled by the screen's template.
    engine::Text* levelTextLeft = nullptr;
    engine::Text* levelTextRight = nullptr;
    engine::Slider* progressSlider = nullptr;

    // Needs the data; the callback is ignored. Throws std::invalid_argument without data,
    // std::logic_error when the template left a field empty.
    void present(std::shared_ptr<LevelProgressViewData> data, std::shared_ptr<LevelProgressViewCallback>) override;
};

} // namespace RolvexGame::Screens
