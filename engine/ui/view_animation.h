#pragma once

#include <memory>
#include <string>

#include "engine/animation/animator.h"

namespace engine {

class SceneObject;

// How long a screen takes to open or close, and how far open it is `shown` (0 to 1) of the way:
// quick at first, settling gently. Whatever appears with a screen follows the same curve.
inline constexpr float kViewAnimationSeconds = 0.4f;
float viewOpenEase(float shown);

// A screen's open and close animation for an Animator, driven by one bool parameter. The screen
// rests hidden in "Closed"; true plays "Open" (it grows from `closedScale` to full size and fades
// in over `duration` seconds), false plays "Close" (the same backwards), true again "Open" from its
// start. While closing its own buttons take no presses, and while it opens or closes its canvas
// shields everything beneath it from presses.
std::shared_ptr<const AnimatorController> makeOpenCloseController(const std::string& parameter,
                                                                  float duration = kViewAnimationSeconds,
                                                                  float closedScale = 0.85f);

// Gives a screen's root a canvas group (unless it has one) and an Animator playing that controller.
Animator& addOpenCloseAnimation(SceneObject& root, const std::string& parameter,
                                float duration = kViewAnimationSeconds);

} // namespace engine
