/*
 * Looks the camera up on its own object at each call, keeping no pointer.
 */
#include "game/world/camera/ui_camera_script.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

engine::Camera* UICameraScript::getUICamera() const { return getComponent<engine::Camera>(); }
