#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// The look of one world: ambient light, fog and the sky gradient. Put one on any object of a
// scene (the renderer uses the first active one); a scene without one gets these defaults.
// Fog is linear in the depth in front of the camera and fades towards `fogColor`, which reads best
// when it matches the sky's horizon.
class RenderSettings : public Component {
public:
    struct Values {
        Color32 ambientColor{118, 132, 160, 255};  // light from everywhere, on top of the sun
        Color32 groundColor{120, 104, 92, 255};    // fill reflected up from the ground
        bool fog = true;
        Color32 fogColor{198, 226, 246, 255};
        float fogStart = 25.0f;
        float fogEnd = 90.0f;
        Color32 skyTopColor{72, 146, 232, 255};
        Color32 skyHorizonColor{198, 226, 246, 255};
        Color32 skyBottomColor{226, 236, 242, 255};
    };
    Values values;
};

} // namespace engine
