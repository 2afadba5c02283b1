#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };

// The platform's haptics facility. Plays on a rumble device where the platform provides one and
// always records what was played, so tests can read it. Failures are thrown as
// std::runtime_error for the caller to handle.
class Haptics {
public:
    struct Device {
        std::function<void()> open;
        std::function<void()> close;
        std::function<void(HapticImpact)> play;
    };

    static void initialize();
    static void release();
    static void play(HapticImpact impact);

    static void setDevice(Device device);
    static void clearDevice();

    static bool initialized();
    static std::vector<HapticImpact> played();
    static int initializeCount();
    static int releaseCount();
    // Makes every call throw with `message` (empty: no failure); for tests.
    static void setFailure(std::string message);
    static void resetRecord();
};

} // namespace engine
