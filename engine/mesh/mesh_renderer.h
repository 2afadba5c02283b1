#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/mesh/material.h"
#include "engine/mesh/mesh.h"
#include "engine/scene/component.h"

namespace engine {

// Draws the mesh of the MeshFilter on the same object while the renderer is active and enabled.
// Sub-mesh i is drawn with material i; a sub-mesh without a material is not drawn, and materials
// beyond the sub-meshes are unused.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::vector<std::shared_ptr<Material>> materials)
        : sharedMaterials(std::move(materials)) {}

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    // Casts a blob shadow on the ground below it.
    bool castShadows = true;
    // Darkened by shadows cast on it.
    bool receiveShadows = true;

    // The first material, or null.
    Material* sharedMaterial() const;
    // Makes `material` the only one.
    void setSharedMaterial(std::shared_ptr<Material> material);
    // The material sub-mesh `subMesh` is drawn with, or null when it is not drawn.
    Material* materialFor(std::size_t subMesh) const;

    // The world-space box around the mesh (from its bounds and the object's transform); an empty
    // box at the object's position when there is no mesh.
    Bounds bounds() const;
};

} // namespace engine
