/*
 * Parses a comma-separated settings string on top of the defaults, so a setting left out keeps its
 * default value. Bare flags and key=value pairs take separate branches, numbers share one range
 * check, and the first bad part throws, so no half-read result is returned.
 */
#include "engine/ads/ad_network_behaviour.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

double number(std::string_view key, std::string_view text, double max) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed, so "5s" is refused, as are "nan" and "-1".
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || v < 0 || v > max)
        throw std::invalid_argument(std::string(key) + " needs a number from 0 to " + std::to_string(static_cast<int>(max)) +
                                    ", not '" + std::string(text) + "'");
    return v;
}

} // namespace

AdNetworkBehaviour AdNetworkBehaviour::parse(std::string_view spec) {
    AdNetworkBehaviour b;
    while (!spec.empty()) {
        const std::size_t comma = spec.find(',');
        const std::string_view part = spec.substr(0, comma);
        // One trailing comma is accepted because nothing remains to loop over, while a leading or
        // doubled comma gives an empty part and throws.
        spec = comma == std::string_view::npos ? std::string_view() : spec.substr(comma + 1);
        if (part.empty()) throw std::invalid_argument("empty setting (two commas in a row?)");
        const std::size_t eq = part.find('=');
        const std::string_view key = part.substr(0, eq);
        if (eq == std::string_view::npos) {
            if (key == "fail-load") b.failLoad = true;
            else if (key == "fail-show") b.failShow = true;
            else if (key == "delay" || key == "video" || key == "fill")
                throw std::invalid_argument(std::string(key) + " needs a value, as in " + std::string(key) + "=1");
            else throw std::invalid_argument("unknown setting '" + std::string(key) + "'");
            continue;
        }
        // A repeated key overwrites the earlier value; a flag given a value, such as fail-load=1,
        // ends as unknown.
        const std::string_view value = part.substr(eq + 1);
        if (key == "delay") b.loadDelay = number(key, value, 3600);
        else if (key == "video") b.videoLength = number(key, value, 3600);
        else if (key == "fill") b.fillRate = number(key, value, 1);
        else throw std::invalid_argument("unknown setting '" + std::string(key) + "'");
    }
    return b;
}

const char* AdNetworkBehaviour::syntax() { return "delay=S,video=S,fill=F,fail-load,fail-show"; }

} // namespace engine
