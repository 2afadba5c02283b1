/*
 * Converts between canvas units, screen pixels and world positions, and ranks sorting layers. The
 * scale comes from the height alone, and the size and root frame both derive from it, so they
 * agree for a given screen size. A layer's rank is its index in the name list, so reordering the
 * list changes ranks already handed out.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scaleFactor(Vec2 screenSize) const {
    // The fallback of 1 keeps size() from dividing by zero. A 720x1440 screen with a 1280-unit
    // reference gives 1.125, hence 640 units across.
    if (referenceResolution.y <= 0.0f || screenSize.y <= 0.0f) return 1.0f;
    return screenSize.y / referenceResolution.y;
}

Vec2 Canvas::size(Vec2 screenSize) const { return screenSize / scaleFactor(screenSize); }

UiFrame Canvas::rootFrame(Vec2 screenSize) const {
    float k = scaleFactor(screenSize);
    Vec2 units = size(screenSize);
    Vec2 pivot(0.5f);
    if (auto* r = getComponent<RectTransform>()) pivot = r->pivot;
    const Transform& t = transform();
    UiFrame f;
    // Measured from the pivot: 640x1280 units with a centred pivot start at (-320, -640).
    f.local = {-pivot.x * units.x, -pivot.y * units.y, units.x, units.y};
    f.pivot = pivot * screenSize;
    f.scale = Vec2(k) * Vec2(t.localScale().x, t.localScale().y);
    const Quat& q = t.localRotation();
    f.rotation = (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) ? 0.0f : eulerFromQuat(q).z;
    return f;
}

Camera* Canvas::camera() const {
    if (worldCamera) return worldCamera;
    World& w = world();
    if (!worldCameraName.empty()) {
        if (SceneObject* o = w.findObject(worldCameraName)) return o->getComponent<Camera>();
        return nullptr;
    }
    std::vector<Camera*> cameras;
    w.findComponents<Camera>(cameras);
    for (Camera* c : cameras)
        if (c->uiCamera && c->isActiveAndEnabled()) return c;
    return nullptr;
}

Vec3 Canvas::screenToWorld(Vec2 pixel, Vec2 screenSize) const {
    Camera* cam = camera();
    float fov = cam ? cam->fieldOfView : 60.0f;
    float halfHeight = planeDistance * std::tan(glm::radians(fov) * 0.5f);
    float h = screenSize.y > 0.0f ? screenSize.y : 1.0f;
    // Both axes divide by half the height, which keeps pixels square. At 60 degrees and distance
    // 100 the top edge lies about 57.7 units above the centre.
    Vec2 fromCentre = (pixel - screenSize * 0.5f) / (h * 0.5f) * halfHeight;
    Vec3 view(fromCentre.x, fromCentre.y, planeDistance);
    if (!cam) return view;
    const Transform& t = cam->transform();
    return t.position() + t.rotation() * view;
}

void Canvas::onEnable() { engine().system<UiSystem>().addCanvas(*this); }

void Canvas::onDisable() {
    if (auto* ui = engine().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

SortingLayers::SortingLayers() : names_{"Default"} {}

int SortingLayers::add(const std::string& name) {
    int r = rank(name);
    if (r >= 0) return r;
    names_.push_back(name);
    return static_cast<int>(names_.size()) - 1;
}

void SortingLayers::raiseToTop(const std::string& name) {
    if (name == names_.front()) return;  // "Default" stays the bottom
    // Erasing first keeps the name unique. Layers that stood above it each drop one rank.
    std::erase(names_, name);
    names_.push_back(name);
}

int SortingLayers::rank(const std::string& name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

} // namespace engine
