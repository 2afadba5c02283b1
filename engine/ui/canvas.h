#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Camera;

// The root of a screen's UI. It is drawn in screen space by a camera, `planeDistance` in front
// of it, on a sorting layer and with a sorting order: canvases on higher layers draw above lower
// ones, then higher orders above lower, then later canvases in the hierarchy above earlier.
//
// Everything inside is measured in canvas units: the reference resolution scaled by the window's
// height, so a 720x1280 reference shows 1280 units from top to bottom on any window and as many
// across as the window's aspect allows. A Canvas below another Canvas is part of the outer one.
class Canvas : public Component {
public:
    Camera* worldCamera = nullptr;  // null: the scene's UI camera, as the renderer finds it
    std::string worldCameraName;    // names the camera's object when set from a scene file
    float planeDistance = 100.0f;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Vec2 referenceResolution{720.0f, 1280.0f};
    // Drawn after every camera, over the 3D objects the UI camera shows in front of the screens
    // too: where a platform's own view (a video advert) would lie. Sorting still orders overlays
    // among themselves and decides which buttons take presses first.
    bool overlay = false;
    // Set while a screen opens or closes: a press where one of its elements would be at full size
    // stops there, so nothing beneath a screen that is still growing in (or shrinking away) hears a
    // press at its edge.
    bool shieldsBelow = false;

    // Screen pixels per canvas unit for a screen of this size.
    float scaleFactor(Vec2 screenSize) const;
    // The canvas's size in canvas units.
    Vec2 size(Vec2 screenSize) const;
    // The frame of the canvas itself: the whole screen, scaled and turned about its pivot by the
    // canvas object's own transform (which is how a view's open animation scales it).
    UiFrame rootFrame(Vec2 screenSize) const;

    // The camera that renders it: `worldCamera`, else the camera on the object named
    // `worldCameraName`, else the scene's UI camera; null when there is none.
    Camera* camera() const;
    // The point of the canvas's plane (`planeDistance` in front of its camera) seen at a pixel.
    // Without a camera: as seen by one at the origin looking along +z with a 60-degree view,
    // where the UI camera stands.
    Vec3 screenToWorld(Vec2 pixel, Vec2 screenSize) const;

    void onEnable() override;
    void onDisable() override;
};

// Fades and disables a whole subtree: its alpha multiplies the alpha of everything below it,
// `interactable` false makes every button and slider below it non-interactable, and
// `blocksRaycasts` false lets presses pass through it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips everything below it to its rectangle (the scroll-snap control's viewport).
class RectMask : public Component {};

// Named sorting layers in drawing order; "Default" is always the first.
class SortingLayers {
public:
    SortingLayers();
    // Appends a layer unless it exists; returns its rank.
    int add(const std::string& name);
    // Makes the layer the topmost one, adding it if needed (what must cover everything).
    void raiseToTop(const std::string& name);
    // The rank of a layer, or -1 when there is none of that name.
    int rank(const std::string& name) const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
};

} // namespace engine
