#pragma once

#include "framework/views/ui_view.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace RolvexGame::Screens {

// The bar at the top of the screen while a level is played: the displayed level number on the
// left, the next one on the right, and between them how far the ball has come. It keeps nothing
// between redraws.
class LevelProgressViewScript : public GameFramework::Views::UIView {
public:
    // Filled by the screen's template.
    engine::Text* levelTextLeft = nullptr;
    engine::Text* levelTextRight = nullptr;
    engine::Slider* progressSlider = nullptr;

    // `data` must be a LevelProgressViewData; the callback is ignored. Throws std::invalid_argument
    // for other data, std::logic_error when the template left a field empty.
    void refreshPresentation(std::shared_ptr<GameFramework::Views::UIViewData> data,
                             std::shared_ptr<GameFramework::Views::UIViewCallback> callback) override;
};

} // namespace RolvexGame::Screens
