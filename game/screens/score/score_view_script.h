#pragma once

#include "engine/scene/routine.h"
#include "framework/helpers/lerp_helper.h"
#include "framework/helpers/wait_for_time.h"
#include "game/screens/score/score_view.h"

namespace engine {
class Animator;
class RectTransform;
class Text;
} // namespace engine

namespace RolvexGame::Screens {

// The coin counter in the top corner. A count-up belongs to the view: it runs only while the
// view is active, so closing the counter drops a pending one and stops a running one where it is.
class ScoreViewScript : public ScoreView {
public:
    static constexpr float VIBRATIONS_FREQ = 0.06f;  // seconds between haptic ticks of a count-up

    // Filled by the screen's template.
    engine::Text* scoreText = nullptr;
    engine::RectTransform* scorePosition = nullptr;
    engine::Animator* scoreAnimator = nullptr;

    void present(std::shared_ptr<ScoreViewData> data, std::shared_ptr<ScoreViewCallback> callback) override;
    void refreshScore() override;
    engine::Vec3 getScorePosition() override;
    void startScoreAnimationDelayed(float startDelayTime, float scoreAnimationDuration, int rewardCoins) override;

    bool counting() const { return scoreValueLerpAnimation; }

    void update() override;
    void onDisable() override { scoreValueLerpAnimation = false; }

private:
    engine::Routine startScoreAnimationDelayedTask(float startDelayTime, float scoreAnimationDuration, int startScore,
                                                   int rewardCoins);
    void show(int value);

    std::shared_ptr<ScoreViewData> scoreViewData;
    GameFramework::Lerping::LerpHelper scoreValueLerpHelper;
    bool scoreValueLerpAnimation = false;
    GameFramework::Lerping::WaitForTime vibrationsWaitForTime;
    int shown_ = -1;  // the number on the label, so an unchanged frame writes nothing
};

} // namespace RolvexGame::Screens
