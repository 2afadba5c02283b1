#include "engine/ui/view_animation.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

// Cubic ease-out on the clamped input: 0.5 gives 1 - 0.5 * 0.5 * 0.5 = 0.875.
float viewOpenEase(float shown) {
    float p = std::clamp(shown, 0.0f, 1.0f);
    return 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p);
}

namespace {

// Poses the screen `shown` of the way between hidden (0) and fully open (1).
// While it moves, the screen shields what lies beneath it from presses.
void pose(SceneObject& root, float shown, float closedScale, bool opening, bool moving) {
    float eased = viewOpenEase(shown);
    float s = closedScale + (1.0f - closedScale) * eased;
    root.transform().setLocalScale(Vec3(s, s, 1.0f));
    if (auto* group = root.getComponent<CanvasGroup>()) {
        group->alpha = eased;
        group->blocksRaycasts = opening;
    }
    if (auto* canvas = root.getComponent<Canvas>()) canvas->shieldsBelow = moving;
}

AnimationClip clip(std::string name, float length, bool loop, ClipFunction f) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    c.sample = std::move(f);
    return c;
}

} // namespace

std::shared_ptr<const AnimatorController> makeOpenCloseController(const std::string& parameter, float duration,
                                                                  float closedScale) {
    float length = std::max(duration, 1e-3f);
    auto controller = std::make_shared<AnimatorController>("OpenClose");
    controller->addBool(parameter, false);
    AnimatorLayer& layer = controller->addLayer("Base");
    layer.addState("Closed", clip("Closed", 1.0f, true, [closedScale](float, float, SceneObject& root) {
        pose(root, 0.0f, closedScale, false, false);
    }));
    layer.addState("Open", clip("Open", length, false, [closedScale](float, float n, SceneObject& root) {
        pose(root, n, closedScale, true, n < 1.0f);
    }));
    layer.addState("Close", clip("Close", length, false, [closedScale](float, float n, SceneObject& root) {
        pose(root, 1.0f - n, closedScale, false, n < 1.0f);
    }));
    layer.setDefaultState("Closed");
    layer.addTransition("Closed", "Open").when(parameter, true);
    layer.addTransition("Open", "Close").when(parameter, false);
    layer.addTransition("Close", "Open").when(parameter, true);
    return controller;
}

Animator& addOpenCloseAnimation(SceneObject& root, const std::string& parameter, float duration) {
    if (!root.getComponent<CanvasGroup>()) root.addComponent<CanvasGroup>();
    // Hidden from the start, so a screen opened after this frame's animation step does not
    // show at full size for a frame before its animation begins.
    const float closedScale = 0.85f;
    pose(root, 0.0f, closedScale, false, false);
    return root.addComponent<Animator>(makeOpenCloseController(parameter, duration, closedScale));
}

} // namespace engine
