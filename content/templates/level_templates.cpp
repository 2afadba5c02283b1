// What every level is made of besides its obstacles: the road, the dressing, the cameras and
// the light.
#include <array>
#include <memory>
#include <string_view>

#include "content/models/mesh_kit.h"
#include "content/models/scenery.h"
#include "content/templates/template_kit.h"
#include "content/templates/template_names.h"
#include "engine/mesh/material.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/model/game_constants.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/camera/ui_camera_script.h"
#include "game/world/path/path_mesh_creator_script.h"
#include "game/world/path/path_mesh_creator_script2.h"

namespace content::templates {

namespace {

using engine::Color32;
using engine::SceneObject;
using engine::Vec3;

std::shared_ptr<engine::Material> roadMaterial(const char* name, Color32 color, Color32 emission) {
    auto material = models::solidMaterial(name, color);
    material->emission = emission;
    return material;
}

// Under every course, below its ground tiles: the road stands at the origin and the courses run
// along +z from it.
void addLawn(SceneObject& road) {
    SceneObject& lawn = road.world().createObject("Lawn", &road.transform());
    lawn.setLayer(road.layer());
    lawn.transform().setLocalPosition(Vec3(0.0f, -0.06f, 150.0f));
    models::buildLawnModel(lawn);
}

// The road is built from the scene's path when the scene starts.
void buildRoad(SceneObject& root) {
    root.addComponent<PathMeshCreatorScript>().pathMaterial =
        roadMaterial("Road", Color32{255, 250, 240, 255}, Color32{40, 36, 30, 255});
    addLawn(root);
}

// The channel's normals point away from its centre line, so its inside, which the camera sees,
// takes little of the sun: its colour comes mostly from the emission. Its texture runs along the
// path, so bands across it stream past as the ball rolls.
void buildChannelRoad(SceneObject& root) {
    auto material = roadMaterial("ChannelRoad", Color32{255, 255, 255, 255}, Color32{90, 76, 120, 255});
    material->texture = {engine::TextureKind::Checker, Color32{226, 208, 255, 255}, Color32{200, 180, 246, 255}, 30.0f};
    root.addComponent<PathMeshCreatorScript2>().pathMaterial = material;
    addLawn(root);
}

struct Scenery {
    std::string_view name;
    models::SceneryKind kind;
    int variant;
};
constexpr std::array<Scenery, 17> kScenery{{
    {kPineTree1, models::SceneryKind::PineTree, 0},   {kPineTree2, models::SceneryKind::PineTree, 1},
    {kPineTree3, models::SceneryKind::PineTree, 2},   {kRoundTree1, models::SceneryKind::RoundTree, 0},
    {kRoundTree2, models::SceneryKind::RoundTree, 1}, {kRoundTree3, models::SceneryKind::RoundTree, 2},
    {kRock1, models::SceneryKind::Rock, 0},           {kRock2, models::SceneryKind::Rock, 1},
    {kRock3, models::SceneryKind::Rock, 2},           {kBush1, models::SceneryKind::Bush, 0},
    {kBush2, models::SceneryKind::Bush, 1},           {kBush3, models::SceneryKind::Bush, 2},
    {kCloud1, models::SceneryKind::Cloud, 0},         {kCloud2, models::SceneryKind::Cloud, 1},
    {kCloud3, models::SceneryKind::Cloud, 2},         {kGrassTile, models::SceneryKind::GrassTile, 0},
    {kWaterTile, models::SceneryKind::WaterTile, 0},
}};

void buildScenery(SceneObject& root, const Scenery& piece) {
    models::buildSceneryModel(piece.kind, root, piece.variant);
    if (piece.kind == models::SceneryKind::GrassTile || piece.kind == models::SceneryKind::WaterTile) {
        // Just below the road, which lies at the path's height.
        engine::Transform& tile = nodeOf(root, "Tile").transform();
        tile.setLocalPosition(tile.localPosition() + Vec3(0.0f, -0.03f, 0.0f));
        tile.sceneObject().getComponent<engine::MeshRenderer>()->castShadows = false;
    }
}

// The world camera. The camera manager keeps it behind the ball at the height it is given here
// (or in the scene) and turns it to look down on the road.
void buildMainCamera(SceneObject& root) {
    // High enough to show about a second of the road ahead at top speed.
    root.transform().setLocalPosition(Vec3(0.0f, 12.0f, -5.5f));
    root.transform().setLocalEulerAngles(Vec3(65.0f, 0.0f, 0.0f));
    auto& camera = root.addComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClip = 0.3f;
    camera.farClip = 250.0f;
    camera.cullingMask = engine::kAllLayers & ~engine::layerBit(GameConstants::UI_LAYER);
    camera.depth = 0.0f;
    camera.clear = engine::CameraClear::Sky;
    root.addComponent<MainCameraScript>().mainCameraTransform = &root.transform();
}

// At the world origin looking along +z: screens lie 100 units in front of it, the coin effect
// and the shop platform on the UI layer a little nearer.
void buildUICamera(SceneObject& root) {
    root.setLayer(GameConstants::UI_LAYER);
    auto& camera = root.addComponent<engine::Camera>();
    camera.uiCamera = true;
    camera.fieldOfView = 60.0f;
    camera.nearClip = 0.3f;
    camera.farClip = 200.0f;
    camera.cullingMask = engine::layerBit(GameConstants::UI_LAYER);
    camera.depth = 10.0f;
    camera.clear = engine::CameraClear::DepthOnly;
    root.addComponent<UICameraScript>();
}

// A soft sun from behind the camera's left shoulder, a blue sky and a pale haze at the horizon.
void buildLighting(SceneObject& root) {
    root.transform().setLocalEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
    auto& sun = root.addComponent<engine::Light>();
    sun.color = Color32{255, 246, 232, 255};
    sun.intensity = 1.0f;
    auto& look = root.addComponent<engine::RenderSettings>().values;
    look.ambientColor = Color32{126, 140, 168, 255};
    look.groundColor = Color32{124, 112, 96, 255};
    look.fog = true;
    look.fogColor = Color32{204, 230, 248, 255};
    look.fogStart = 30.0f;
    look.fogEnd = 95.0f;
    look.skyTopColor = Color32{70, 150, 236, 255};
    look.skyHorizonColor = Color32{204, 230, 248, 255};
    // Below the horizon the sky is only seen past the lawn's far fog, so it takes the fog's colour.
    look.skyBottomColor = look.fogColor;
}

} // namespace

void registerLevelTemplates(engine::TemplateRegistry& registry) {
    addTemplate(registry, kRoad, buildRoad);
    addTemplate(registry, kChannelRoad, buildChannelRoad);
    for (const Scenery& piece : kScenery)
        addTemplate(registry, piece.name, [&piece](SceneObject& root) { buildScenery(root, piece); });
    addTemplate(registry, kMainCamera, buildMainCamera);
    addTemplate(registry, kUICamera, buildUICamera);
    addTemplate(registry, kLighting, buildLighting);
}

} // namespace content::templates
