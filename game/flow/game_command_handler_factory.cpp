#include "game/flow/game_command_handler_factory.h"

#include <string>
#include <typeinfo>

#include "framework/helpers/helper.h"
#include "game/flow/level_commands.h"
#include "game/flow/level_lifecycle_handlers.h"
#include "game/screens/completed/level_completed_view_command.h"
#include "game/screens/completed/level_completed_view_command_handler.h"
#include "game/screens/failed/level_failed_view_command.h"
#include "game/screens/failed/level_failed_view_command_handler.h"
#include "game/screens/gdpr/gdpr_view_command.h"
#include "game/screens/gdpr/gdpr_view_command_handler.h"
#include "game/screens/home/home_view_command.h"
#include "game/screens/home/home_view_command_handler.h"
#include "game/screens/pause/pause_view_command.h"
#include "game/screens/pause/pause_view_command_handler.h"
#include "game/screens/rate/rate_view_command.h"
#include "game/screens/rate/rate_view_command_handler.h"
#include "game/shop/shop_view_command.h"
#include "game/shop/shop_view_command_handler.h"

namespace RolvexGame::CommandHandlerFactory {

using GameFramework::CommandsManager::Command;
using GameFramework::CommandsManager::CommandHandler;
using namespace RolvexGame::Commands;
using namespace RolvexGame::CommandHandlers;

namespace {

template <class C> bool is(const Command& command) { return typeid(command) == typeid(C); }

// The name the log gives a command: its class without namespaces.
std::string shortName(const Command& command) {
    if (is<GdprViewCommand>(command)) return "GdprViewCommand";
    if (is<HomeViewCommand>(command)) return "HomeViewCommand";
    if (is<LevelCompletedCommand>(command)) return "LevelCompletedCommand";
    if (is<LevelCompletedViewCommand>(command)) return "LevelCompletedViewCommand";
    if (is<LevelFailedCommand>(command)) return "LevelFailedCommand";
    if (is<LevelFailedViewCommand>(command)) return "LevelFailedViewCommand";
    if (is<LevelLoadCommand>(command)) return "LevelLoadCommand";
    if (is<PauseViewCommand>(command)) return "PauseViewCommand";
    if (is<RateViewCommand>(command)) return "RateViewCommand";
    if (is<ShopViewCommand>(command)) return "ShopViewCommand";
    return typeid(command).name();
}

std::shared_ptr<CommandHandler> missing(const Command& command, const char* what) {
    Helper::Log("No handler for " + shortName(command) + ": " + what + "; its sequence ends here");
    return nullptr;
}

} // namespace

std::shared_ptr<CommandHandler> GameCommandHandlerFactory::createCommandHandler(
    const std::shared_ptr<Command>& command) {
    if (!command) return nullptr;
    const Command& c = *command;
    const Managers& m = managers;
    if (is<LevelLoadCommand>(c)) {
        if (!m.gameSettingsStoreManager || !m.world) return missing(c, "the scene has no settings store or world");
        return std::make_shared<LevelLoadCommandHandler>(*m.gameSettingsStoreManager, *m.world);
    }
    if (is<LevelCompletedCommand>(c)) {
        if (!m.gameSettingsStoreManager || !m.playerManager || !m.goalManager || !m.cameraManager ||
            !m.analyticsManager)
            return missing(c, "the scene has no level");
        return std::make_shared<LevelCompletedCommandHandler>(*m.gameSettingsStoreManager, *m.playerManager,
                                                              *m.goalManager, *m.cameraManager, *m.analyticsManager);
    }
    if (is<LevelFailedCommand>(c)) {
        if (!m.playerManager || !m.analyticsManager) return missing(c, "the scene has no level");
        return std::make_shared<LevelFailedCommandHandler>(*m.playerManager, *m.analyticsManager);
    }
    if (is<GdprViewCommand>(c)) {
        if (!m.gameSettingsStoreManager || !m.uiViewsManager || !m.application)
            return missing(c, "the scene has no screens");
        return std::make_shared<GdprViewCommandHandler>(*m.gameSettingsStoreManager, *m.uiViewsManager, *m.application);
    }
    if (is<RateViewCommand>(c)) {
        if (!m.gameSettingsStoreManager || !m.uiViewsManager || !m.application)
            return missing(c, "the scene has no screens");
        return std::make_shared<RateViewCommandHandler>(*m.gameSettingsStoreManager, *m.uiViewsManager, *m.application);
    }
    if (is<LevelCompletedViewCommand>(c)) {
        if (!m.gameSettingsStoreManager || !m.uiViewsManager || !m.adsManager || !m.coinsRewardEffectManager)
            return missing(c, "the scene has no level screens");
        return std::make_shared<LevelCompletedViewCommandHandler>(*m.gameSettingsStoreManager, *m.uiViewsManager,
                                                                  *m.adsManager, *m.coinsRewardEffectManager);
    }
    if (is<LevelFailedViewCommand>(c)) {
        if (!m.gameSettingsStoreManager || !m.uiViewsManager || !m.adsManager || !m.playerManager)
            return missing(c, "the scene has no level screens");
        return std::make_shared<LevelFailedViewCommandHandler>(*m.gameSettingsStoreManager, *m.uiViewsManager,
                                                               *m.adsManager, *m.playerManager);
    }
    if (is<HomeViewCommand>(c)) {
        if (!m.gameSettingsStoreManager || !m.uiViewsManager || !m.playerManager || !m.analyticsManager ||
            !m.commandsManager || !m.application)
            return missing(c, "the scene has no level screens");
        return std::make_shared<HomeViewCommandHandler>(*m.gameSettingsStoreManager, *m.uiViewsManager,
                                                        *m.playerManager, *m.analyticsManager, *m.commandsManager,
                                                        *m.application);
    }
    if (is<ShopViewCommand>(c)) {
        if (!m.gameSettingsStoreManager || !m.uiViewsManager || !m.shopPlatformManager || !m.playerManager ||
            !m.adsManager || !m.coinsRewardEffectManager || !m.analyticsManager)
            return missing(c, "the scene has no shop");
        return std::make_shared<Shop::ShopViewCommandHandler>(*m.gameSettingsStoreManager, *m.uiViewsManager,
                                                              *m.shopPlatformManager, *m.playerManager, *m.adsManager,
                                                              *m.coinsRewardEffectManager, *m.analyticsManager);
    }
    if (is<PauseViewCommand>(c)) {
        if (!m.gameSettingsStoreManager || !m.uiViewsManager || !m.world) return missing(c, "the scene has no screens");
        return std::make_shared<PauseViewCommandHandler>(*m.gameSettingsStoreManager, *m.uiViewsManager,
                                                         m.world->engine());
    }
    return missing(c, "none is bound to it");
}

} // namespace RolvexGame::CommandHandlerFactory
