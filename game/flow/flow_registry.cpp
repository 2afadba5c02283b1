#include "game/flow/flow_registry.h"

#include "engine/content/component_fields.h"
#include "game/flow/game_manager_script.h"
#include "game/flow/startup_manager_script.h"

void registerFlowComponents(engine::ComponentRegistry& r) {
    // A level is built from the first three. A screen without its template is left out, with a
    // log line in the game (its command then opens nothing); the designer's preview needs none.
    using G = GameManagerScript;
    r.add<G>("GameManagerScript")
        .field("playerBallTemplate", &G::playerBallTemplate).required()
        .field("playerBallFactoryTemplate", &G::playerBallFactoryTemplate).required()
        .field("goalTemplate", &G::goalTemplate).required()
        .field("shopPlatformTemplate", &G::shopPlatformTemplate)
        .field("coinsRewardEffectTemplate", &G::coinsRewardEffectTemplate)
        .field("levelStartViewTemplate", &G::levelStartViewTemplate)
        .field("levelFailedViewTemplate", &G::levelFailedViewTemplate)
        .field("levelCompletedViewTemplate", &G::levelCompletedViewTemplate)
        .field("levelProgressViewTemplate", &G::levelProgressViewTemplate)
        .field("rateViewTemplate", &G::rateViewTemplate)
        .field("gdprViewTemplate", &G::gdprViewTemplate)
        .field("shopViewTemplate", &G::shopViewTemplate)
        .field("scoreViewTemplate", &G::scoreViewTemplate);
    r.add<StartupManagerScript>("StartupManagerScript")
        .field("gdprViewTemplate", &StartupManagerScript::gdprViewTemplate);
}
