#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// How the simulated ad network behaves. All times are seconds of game time, so a run with the
// same seed and input replays exactly however fast the machine is.
struct AdNetworkBehaviour {
    double loadDelay = 1.0;    // from a load request to its answer
    double videoLength = 5.0;  // how long a video plays before it pays
    double fillRate = 1.0;     // chance that a load gets a video; 0 means no fill at all
    bool failLoad = false;     // every load fails with a network error
    bool failShow = false;     // every show fails
    std::uint32_t seed = 1;    // drives the fill draws

    // Reads "delay=S,video=S,fill=F,fail-load,fail-show" (any subset, any order). Throws
    // std::invalid_argument naming the part it could not read.
    static AdNetworkBehaviour parse(std::string_view spec);
    static const char* syntax();

    friend bool operator==(const AdNetworkBehaviour&, const AdNetworkBehaviour&) = default;
};

} // namespace engine
