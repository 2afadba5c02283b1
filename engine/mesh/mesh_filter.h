#pragma once

#include <memory>

#include "engine/mesh/mesh.h"
#include "engine/scene/component.h"

namespace engine {

// The mesh a scene object shows. Many filters may share one mesh; changing it changes them all,
// and the renderer notices by its version.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}

    std::shared_ptr<Mesh> sharedMesh;
};

} // namespace engine
