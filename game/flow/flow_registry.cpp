#include "game/flow/flow_registry.h"

#include "engine/content/component_fields.h"
#include "game/flow/game_manager_script.h"
#include "game/flow/startup_manager_script.h"
#include "game/screens/screens.h"
#include "game/world/goal/goal_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_script.h"

void registerFlowComponents(engine::ComponentRegistry& r) {
    // A level is built from the first three, so a level file that names the wrong kind is not
    // loaded (the game goes on with the next level). A screen without its template is left out,
    // with a log line in the game (its command then opens nothing); the designer's preview needs none.
    using G = GameManagerScript;
    auto manager = r.add<G>("GameManagerScript");
    manager
        .field("playerBallTemplate", &G::playerBallTemplate).required().rootHas<PlayerScript>("PlayerScript")
        .field("playerBallFactoryTemplate", &G::playerBallFactoryTemplate).required()
            .rootHas<PlayerBallFactoryScript>("PlayerBallFactoryScript")
        .field("goalTemplate", &G::goalTemplate).required().rootHas<GoalScript>("GoalScript")
        .field("shopPlatformTemplate", &G::shopPlatformTemplate)
        .field("coinsRewardEffectTemplate", &G::coinsRewardEffectTemplate);
    for (std::size_t i = 0; i < RolvexGame::Screens::kScreens.size(); ++i)
        manager.field(std::string(RolvexGame::Screens::kScreens[i].field), kScreenTemplateFields[i]);
    r.add<StartupManagerScript>("StartupManagerScript")
        .field("gdprViewTemplate", &StartupManagerScript::gdprViewTemplate);
}
