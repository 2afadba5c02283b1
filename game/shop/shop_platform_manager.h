#pragma once

#include "engine/scene/template.h"
#include "game/model/player_ball_enum.h"

class PlayerBallFactoryScript;
class ShopPlatformScript;
class UICameraScript;

// The 3D stand above the shop screen: made under the UI camera the first time the shop shows a
// ball, then shown and hidden with the shop for the rest of the level.
class ShopPlatformManager {
public:
    ShopPlatformManager(engine::Template shopPlatformTemplate, PlayerBallFactoryScript& playerBallFactoryScript,
                        UICameraScript& uiCameraScript);

    // Shows the platform with a new instance of the ball's model.
    void showPlayerBall(RolvexGame::Model::PlayerBallEnum playerBallEnum);
    // Removes the shown ball and hides the platform; it stays for the next showPlayerBall.
    void hideShopPlatform();

    ShopPlatformScript* platform() const { return shopPlatformScript; }

private:
    engine::Template shopPlatformTemplate;
    PlayerBallFactoryScript& playerBallFactoryScript;
    UICameraScript& uiCameraScript;
    ShopPlatformScript* shopPlatformScript = nullptr;
};
