#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Animator;
}

// Starts one named animation on an animated character; no obstacle.
class CharacterIconScript : public engine::Component {
public:
    engine::Animator* characterAnimator = nullptr;
    std::string animation;  // trigger name

    void start() override;
};
