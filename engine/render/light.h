#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// The sun: a directional light shining along its object's +z. The renderer uses the first
// active one it finds; without any, a soft default sun from above and behind the camera.
class Light : public Component {
public:
    Color32 color{255, 244, 229, 255};
    float intensity = 1.0f;

    // The unit direction the light travels in world space.
    Vec3 direction() const;
};

} // namespace engine
