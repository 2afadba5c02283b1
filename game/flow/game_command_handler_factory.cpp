/*
 * Maps the runtime class of a command to a function that builds its handler. An init call fills
 * the table; createCommandHandler then looks up the command it is given and makes a new handler on
 * each call. The stored functions hold references to the managers themselves, not to the struct
 * passed to init, so the managers have to outlive the use of the table, while the struct may be a
 * temporary.
 */
#include "game/flow/game_command_handler_factory.h"

#include <cxxabi.h>

#include <cstdlib>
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

// The name the log gives a command: its class without namespaces.
std::string shortName(const Command& command) {
    const char* mangled = typeid(command).name();
    int status = 0;
    // With a null buffer, __cxa_demangle allocates the result with malloc, so it has to go back
    // through free. On failure it returns null, which free accepts, and the mangled name is used
    // instead.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // For a::b::Foo the last colons are at 4, so the name starts at 6 and comes out as Foo.
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

} // namespace

// The managers reach the handler's constructor in the order given here. Binding a kind again
// replaces its earlier entry.
void GameCommandHandlerFactory::init(const SceneManagers& m) {
    bind<GdprViewCommand, GdprViewCommandHandler>(m.gameSettingsStoreManager, m.uiViewsManager, m.application);
    bind<LevelLoadCommand, LevelLoadCommandHandler>(m.gameSettingsStoreManager, m.world);
}

void GameCommandHandlerFactory::init(const LevelManagers& m) {
    // The cast picks the other overload; passing m as it is would choose this one again and
    // recurse without end.
    init(static_cast<const SceneManagers&>(m));
    bind<RateViewCommand, RateViewCommandHandler>(m.gameSettingsStoreManager, m.uiViewsManager, m.application);
    bind<LevelCompletedCommand, LevelCompletedCommandHandler>(m.gameSettingsStoreManager, m.playerManager,
                                                              m.goalManager, m.cameraManager, m.analyticsManager);
    bind<LevelCompletedViewCommand, LevelCompletedViewCommandHandler>(m.gameSettingsStoreManager, m.uiViewsManager,
                                                                      m.adsManager, m.coinsRewardEffectManager);
    bind<LevelFailedCommand, LevelFailedCommandHandler>(m.playerManager, m.analyticsManager);
    bind<LevelFailedViewCommand, LevelFailedViewCommandHandler>(m.gameSettingsStoreManager, m.uiViewsManager,
                                                                m.adsManager, m.playerManager);
    bind<ShopViewCommand, Shop::ShopViewCommandHandler>(m.gameSettingsStoreManager, m.uiViewsManager,
                                                        m.shopPlatformManager, m.playerManager, m.adsManager,
                                                        m.coinsRewardEffectManager, m.analyticsManager);
    // engine() is called once, at binding time, and the table keeps a reference to its result.
    bind<PauseViewCommand, PauseViewCommandHandler>(m.gameSettingsStoreManager, m.uiViewsManager, m.world.engine());
    bind<HomeViewCommand, HomeViewCommandHandler>(m.gameSettingsStoreManager, m.uiViewsManager, m.playerManager,
                                                  m.analyticsManager, m.commandsManager, m.application);
}

std::shared_ptr<CommandHandler> GameCommandHandlerFactory::createCommandHandler(const std::shared_ptr<Command>& command) {
    // Null has no class to look up; it returns without the log line that an unbound kind gets.
    if (!command) return nullptr;
    // The match is on the object's exact class: a class derived from a bound command finds no
    // entry unless it is bound itself.
    auto binding = bindings_.find(std::type_index(typeid(*command)));
    if (binding != bindings_.end()) return binding->second();
    Helper::Log("No handler for " + shortName(*command) + ": this scene binds none to it; its sequence ends here");
    return nullptr;
}

} // namespace RolvexGame::CommandHandlerFactory
