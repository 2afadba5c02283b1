/*
 * Looks up materials by sub-mesh index and computes the renderer's world box from the sibling
 * MeshFilter and the object's transform. The material pointers returned do not own anything; the
 * list does.
 */
#include "engine/mesh/mesh_renderer.h"

#include <glm/common.hpp>

#include "engine/mesh/mesh_filter.h"
#include "engine/scene/scene_object.h"

namespace engine {

Material* MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    // Replaces the whole list; a null material leaves one null entry, for which the lookups also
    // return null.
    sharedMaterials.assign(1, std::move(material));
}

Material* MeshRenderer::materialFor(std::size_t subMesh) const {
    return subMesh < sharedMaterials.size() ? sharedMaterials[subMesh].get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = getComponent<MeshFilter>();
    const Mat4& toWorld = transform().localToWorldMatrix();
    if (!filter || !filter->sharedMesh) {
        Vec3 at(toWorld[3]);
        return {at, at};
    }
    const Bounds& local = filter->sharedMesh->bounds();
    Bounds world;
    // All eight corners are needed because a rotation can make any of them the outermost. The bits
    // of `corner` choose max or min for x, y and z: 5 is max x, min y, max z. The result encloses
    // the mesh but may be looser than a box fitted to its vertices.
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
               (corner & 4) ? local.max.z : local.min.z);
        Vec3 q(toWorld * Vec4(p, 1.0f));
        // The first corner seeds both ends, so the initial value of `world` has no influence.
        world.min = corner == 0 ? q : glm::min(world.min, q);
        world.max = corner == 0 ? q : glm::max(world.max, q);
    }
    return world;
}

} // namespace engine
