// The coin counter at the top right, pulsing when a payment starts counting up.
#include "content/templates/screen_kit.h"
#include "content/templates/screen_templates.h"
#include "engine/animation/animator.h"
#include "game/screens/score/score_view_script.h"

namespace content::templates::screens {

using namespace kit;

namespace {

// Builds a controller that rests at normal scale and swells once for each trigger.
std::shared_ptr<const engine::AnimatorController> pulseController() {
    auto controller = std::make_shared<engine::AnimatorController>("ScorePulse");
    // This name must match the trigger parameter ScoreViewScript sets, or the count-up runs
    // without a pulse.
    controller->addTrigger("playScoreAnimation");
    engine::AnimatorLayer& layer = controller->addLayer("Base");
    layer.addState("Idle", {"Idle", 1.0f, true, [](float, float, engine::SceneObject& o) {
        o.transform().setLocalScale(engine::Vec3(1.0f));
    }});
    layer.addState("Pulse", {"Pulse", 0.35f, false, [](float, float n, engine::SceneObject& o) {
        // Half a sine wave: the scale is 1 at n = 0, 1.25 at n = 0.5 and 1 again at n = 1, so it
        // meets Idle without a jump.
        float s = 1.0f + 0.25f * std::sin(n * 3.14159265f);
        o.transform().setLocalScale(engine::Vec3(s, s, 1.0f));
    }});
    layer.setDefaultState("Idle");
    // With toSelf, a payment that arrives during a pulse starts the pulse over.
    layer.addAnyStateTransition("Pulse").whenTrigger("playScoreAnimation").toSelf();
    layer.addTransition("Pulse", "Idle").withExitTime(1.0f);
    return controller;
}

} // namespace

void buildScoreView(engine::SceneObject& root) {
    auto& view = screen<RolvexGame::Screens::ScoreViewScript>(root);
    engine::SceneObject& area = safeArea(root);
    CoinCounterParts counter = coinCounter(area, "ScoreCounter", {kTopRight, {-150, -84}, {250, 80}});
    // Stands in the label until present writes the stored score.
    counter.number.text = "0";
    view.scoreText = &counter.number;
    view.scorePosition = &counter.coin;
    // The animator goes on the number's parent, so the pulse scales that object and what hangs
    // under it, not the number alone.
    view.scoreAnimator = &counter.number.sceneObject().parent()->addComponent<engine::Animator>(pulseController());
}

} // namespace content::templates::screens
