#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class AnalyticsService;
}

namespace RolvexGame::Services {

// The names the game gives its three shop events.
struct ShopEventNames {
    std::string_view shop;
    std::string_view buyBall;
    std::string_view getCoins;
};

// Sends the game's custom events to the analytics service. Sending never affects the game: a
// failure of the service is logged and swallowed. Main loop only.
class AnalyticsManager {
public:
    AnalyticsManager(engine::AnalyticsService& service, ShopEventNames shopEvents)
        : service_(service), shopEvents_(shopEvents) {}

    // `level` is the display level written as a decimal integer, read when the event is sent.
    void logLevelStartEvent(std::string_view eventName, std::string_view level);
    void logLevelCompletedEvent(std::string_view eventName, std::string_view level);
    void logLevelFailedEvent(std::string_view eventName, std::string_view level);
    void logButtonClickShopEvent();
    void logButtonClickShopBuyBallEvent();
    void logButtonClickShopGetCoinsEvent();

private:
    void logLevelEvent(std::string_view eventName, std::string_view level);
    void logCustomAppEvent(std::string_view appEvent, const std::optional<std::map<std::string, std::string>>& parameters);

    engine::AnalyticsService& service_;
    ShopEventNames shopEvents_;
};

} // namespace RolvexGame::Services
