/*
 * Turns the forward axis by the object's rotation, normalised to unit length.
 */
#include "engine/render/light.h"

#include "engine/scene/transform.h"

namespace engine {

Vec3 Light::direction() const { return glm::normalize(transform().rotation() * kForward); }

} // namespace engine
