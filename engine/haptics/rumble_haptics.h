#pragma once

#include "engine/haptics/haptics.h"

struct _SDL_GameController;

namespace engine {

// Rumble on the first game controller that has it; the desktop's stand-in for a phone's motor.
// A windowed run provides it for the whole process, before its first scene is loaded, so the
// level that initialises the haptics is the one that plays them whichever scene it starts in.
class RumbleHaptics final : public Haptics {
public:
    RumbleHaptics() = default;
    RumbleHaptics(const RumbleHaptics&) = delete;
    RumbleHaptics& operator=(const RumbleHaptics&) = delete;
    ~RumbleHaptics() override;

    void initialize() override;
    void release() override;
    void play(HapticImpact impact) override;

private:
    _SDL_GameController* controller_ = nullptr;
    // Started once, at the first initialize, and stopped with the device: levels come and go.
    bool controllersStarted_ = false;
};

} // namespace engine
