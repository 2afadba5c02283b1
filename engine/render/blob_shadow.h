#pragma once

#include "engine/scene/component.h"

namespace engine {

// A soft dark disc on the ground under the object, for the ball and the characters. The disc
// lies flat `groundOffset` below the object's pivot (a ball's radius for a ball resting on the
// road, 0 for a figure whose pivot is at its feet) and follows the object sideways.
class BlobShadow : public Component {
public:
    float radius = 0.5f;
    float opacity = 0.5f;
    float groundOffset = 0.0f;
    // Fraction of the radius over which the disc fades out at its rim.
    float softness = 0.6f;
};

} // namespace engine
