/*
 * Sends level and shop events by funnelling the public methods into logCustomAppEvent, the one
 * place that calls the service. Level events pass through logLevelEvent first, which attaches the
 * level as a parameter; shop events go straight there with their stored name and no parameters.
 */
#include "services/analytics_manager.h"

#include <exception>

#include "engine/analytics/analytics_service.h"
#include "framework/helpers/helper.h"

namespace RolvexGame::Services {

void AnalyticsManager::logLevelStartEvent(std::string_view eventName, std::string_view level) {
    logLevelEvent(eventName, level);
}

void AnalyticsManager::logLevelCompletedEvent(std::string_view eventName, std::string_view level) {
    logLevelEvent(eventName, level);
}

void AnalyticsManager::logLevelFailedEvent(std::string_view eventName, std::string_view level) {
    logLevelEvent(eventName, level);
}

void AnalyticsManager::logButtonClickShopEvent() {
    logCustomAppEvent(shopEvents_.shop, std::nullopt);
}

void AnalyticsManager::logButtonClickShopBuyBallEvent() {
    logCustomAppEvent(shopEvents_.buyBall, std::nullopt);
}

void AnalyticsManager::logButtonClickShopGetCoinsEvent() {
    logCustomAppEvent(shopEvents_.getCoins, std::nullopt);
}

void AnalyticsManager::logLevelEvent(std::string_view eventName, std::string_view level) {
    // The view is copied into the map, so the parameter owns its text: level "12" becomes
    // {"level": "12"}.
    logCustomAppEvent(eventName, std::map<std::string, std::string>{{"level", std::string(level)}});
}

void AnalyticsManager::logCustomAppEvent(std::string_view appEvent,
                                         const std::optional<std::map<std::string, std::string>>& parameters) {
    try {
        // An empty optional selects the overload that takes a name alone.
        if (parameters) service_.logEvent(appEvent, *parameters);
        else service_.logEvent(appEvent);
    } catch (const std::exception& e) {
        Helper::Log(e.what());
    }
}

} // namespace RolvexGame::Services
