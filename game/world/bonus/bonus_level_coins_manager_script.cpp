#include "game/world/bonus/bonus_level_coins_manager_script.h"

#include <cmath>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/model/game_constants.h"
#include "game/world/path/path_script.h"

void BonusLevelCoinsManagerScript::start() {
    pathScript = world().findComponent<PathScript>();
    placePathCoins();
}

void BonusLevelCoinsManagerScript::placePathCoins() {
    // A level without a path is refused where the level starts; there is nowhere to lay coins.
    if (!pathScript || !bonusLevelCoinTemplate.build) return;
    const PathScript& path = *pathScript;
    const float span = (path.getPathLength() - BONUS_COINS_END_OFFSET - BONUS_COINS_START_OFFSET) / BONUS_COINS_DISTANCE;
    // Halves go to the even neighbour.
    const int count = static_cast<int>(std::nearbyint(span));

    engine::SceneObject& holder = world().createObject("Bonus Level Coins");
    if (count <= 0) return;
    const engine::Template& coin = bonusLevelCoinTemplate;
    float distance = BONUS_COINS_START_OFFSET;
    for (int i = 0; i < count; ++i) {
        const RolvexGame::Model::PathPoint point = path.calculatePointOnPath(distance);
        engine::SceneObject& instance = world().instantiate(coin, &holder.transform());
        // Upright at the ball's height, whatever the path's height and heading there.
        instance.transform().setPositionAndRotation(engine::Vec3(point.position.x, GameConstants::PLAYER_BALL_RADIUS, point.position.z),
                                                    engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        distance += BONUS_COINS_DISTANCE;
    }
}
