/*
 * Puts a chosen ball on a platform under the UI camera, building the platform on first use and
 * reusing it afterwards. showPlayerBall switches the platform on, has the factory make the ball
 * under its parent and hands it to the platform script, which carries out the swap.
 */
#include "game/shop/shop_platform_manager.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/model/game_constants.h"
#include "game/shop/shop_platform_script.h"
#include "game/world/camera/ui_camera_script.h"
#include "game/world/player/player_ball_factory_script.h"

ShopPlatformManager::ShopPlatformManager(engine::Template shopPlatformTemplate,
                                         PlayerBallFactoryScript& playerBallFactoryScript,
                                         UICameraScript& uiCameraScript)
    : shopPlatformTemplate(std::move(shopPlatformTemplate)),
      playerBallFactoryScript(playerBallFactoryScript),
      uiCameraScript(uiCameraScript) {}

void ShopPlatformManager::showPlayerBall(RolvexGame::Model::PlayerBallEnum playerBallEnum) {
    if (!shopPlatformScript) {
        if (!shopPlatformTemplate.build) throw std::logic_error("ShopPlatformManager: the shop platform template is empty");
        // The platform becomes a child of the camera's transform, so the local position set below
        // is relative to the camera.
        engine::SceneObject& platform = uiCameraScript.world().instantiate(shopPlatformTemplate, &uiCameraScript.transform());
        shopPlatformScript = platform.getComponent<ShopPlatformScript>();
        if (!shopPlatformScript)
            throw std::logic_error("ShopPlatformManager: template '" + shopPlatformTemplate.name +
                                   "' has no ShopPlatformScript on its root");
        if (!shopPlatformScript->ballParent)
            throw std::logic_error("ShopPlatformScript on '" + platform.name() + "': field 'ballParent' is not set");
        platform.transform().setLocalPosition(GameConstants::SHOP_PLATFORM_POSITION);
        // This covers the platform's own parts; the ball does not exist yet and gets the layer
        // from the platform script when it is shown.
        platform.setLayerRecursively(GameConstants::UI_LAYER);
    }
    shopPlatformScript->sceneObject().setActive(true);
    engine::SceneObject& ball =
        playerBallFactoryScript.createPlayerBallInstance(playerBallEnum, &shopPlatformScript->ballParent->transform());
    shopPlatformScript->setPlayerBall(ball);
}

void ShopPlatformManager::hideShopPlatform() {
    // Null until the first showPlayerBall, so hiding a platform that was never made does nothing.
    if (!shopPlatformScript) return;
    // With the old ball gone, the next one shown appears at once instead of waiting for a hide
    // animation.
    shopPlatformScript->destroyCurrentPlayerBall();
    shopPlatformScript->sceneObject().setActive(false);
}
