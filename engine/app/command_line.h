#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ads/ad_network_behaviour.h"

namespace engine {

// A bad flag or value; what() is the one line to print before exiting with code 2.
class CommandLineError : public std::runtime_error {
public:
    explicit CommandLineError(const std::string& message);
};

// One argument as an option: "--opt=value" is the flag "--opt" with the value attached (split at
// the first '='); anything else is the flag itself, with nothing attached.
struct OptionArgument {
    std::string flag;
    std::optional<std::string> attached;
};
OptionArgument splitOption(const std::string& arg);

struct CommandLine {
    std::string scene;           // --scene NAME
    bool preview = false;        // --preview
    bool headless = false;       // --headless
    int frames = -1;             // --frames N
    std::optional<std::uint32_t> seed;  // --seed S
    std::string dataDir;         // --data-dir DIR
    std::string contentDir;      // --content-dir DIR
    std::string lang;            // --lang CODE
    int windowWidth = 720;       // --window WxH
    int windowHeight = 1280;
    bool windowGiven = false;
    std::string screenshot;      // --screenshot FILE
    std::optional<double> at;    // --at SECONDS
    std::string input;           // --input FILE
    AdNetworkBehaviour ads;      // --ads SPEC
    bool showFps = false;        // --show-fps
    bool uncapped = false;       // --uncapped
    bool help = false;           // --help, -h
    bool version = false;        // --version

    // An hour of game time: a screenshot later than that is a typo, not a wait.
    static constexpr double kMaxScreenshotAt = 3600;

    static CommandLine parse(const std::vector<std::string>& args);
    static std::string usage();
};

} // namespace engine
