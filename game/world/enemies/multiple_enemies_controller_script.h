#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Animator;
}

// Restarts up to four animations together every `waitTime` seconds, so a group stays in step.
class MultipleEnemiesControllerScript : public engine::Component {
public:
    static constexpr std::string_view START_ANIMATION_NAME = "start";

    float waitTime = 0.0f;
    engine::Animator* animator1 = nullptr;
    engine::Animator* animator2 = nullptr;
    engine::Animator* animator3 = nullptr;
    engine::Animator* animator4 = nullptr;
    std::vector<engine::Animator*> animators;
    float currentTime = 0.0f;

    void start() override;
    void update() override;
};
