#pragma once

#include <array>

namespace engine {
class SceneObject;
}

// Level dressing: plants, rocks, clouds and ground tiles. Every piece stands at its root's origin;
// `variant` picks one of many deterministic variations of size, shape and shade, so a row of
// trees built with different variants does not look copied.
namespace content::models {

enum class SceneryKind { PineTree, RoundTree, Rock, Bush, Cloud, GrassTile, WaterTile };
inline constexpr std::array<SceneryKind, 7> kSceneryKinds = {
    SceneryKind::PineTree, SceneryKind::RoundTree, SceneryKind::Rock,     SceneryKind::Bush,
    SceneryKind::Cloud,    SceneryKind::GrassTile, SceneryKind::WaterTile,
};
void buildSceneryModel(SceneryKind kind, engine::SceneObject& root, int variant = 0);

// About 2.4 tall: a trunk and three stacked cones ("Trunk", "Crown").
void buildPineTreeModel(engine::SceneObject& root, int variant = 0);
// About 2 tall: a trunk and a round crown of blobs ("Trunk", "Crown").
void buildRoundTreeModel(engine::SceneObject& root, int variant = 0);
// A grey boulder about 0.8 across ("Rock").
void buildRockModel(engine::SceneObject& root, int variant = 0);
// A low cluster of green blobs ("Bush").
void buildBushModel(engine::SceneObject& root, int variant = 0);
// A puffy white cloud about 4 across, to hang in the sky ("Cloud"); casts no shadow.
void buildCloudModel(engine::SceneObject& root, int variant = 0);
// Square ground tiles of 10 x 10 units at y = 0, to lay edge to edge ("Tile"): lawn with mown
// stripes, and water.
inline constexpr float kGroundTileSize = 10.0f;
void buildGrassTileModel(engine::SceneObject& root, int variant = 0);
void buildWaterTileModel(engine::SceneObject& root, int variant = 0);
// The lawn beyond the tiles, a square of kLawnSize centred on its root ("Lawn"): it reaches past
// where the fog is thickest, however wide the window, so no view sees the world's edge.
inline constexpr float kLawnSize = 1200.0f;
void buildLawnModel(engine::SceneObject& root);

} // namespace content::models
