#pragma once

#include "engine/scene/component.h"

namespace engine {
class Camera;
}

// Marks the UI camera, so the screens, the coin effect and the shop preview can find it.
class UICameraScript : public engine::Component {
public:
    // The camera on this object.
    engine::Camera* getUICamera() const;
};
