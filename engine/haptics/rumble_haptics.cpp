/*
 * Holds the first controller found with rumble from initialize until release; without one,
 * controller_ stays null and play does nothing, so a missing device is no error.
 */
#include "engine/haptics/rumble_haptics.h"

#include <SDL.h>

namespace engine {

RumbleHaptics::~RumbleHaptics() {
    // The controller has to be closed before its subsystem stops.
    release();
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void RumbleHaptics::initialize() {
    if (controller_) return;
    // A failed start is tried again at the next initialize, while a successful one is not
    // repeated, so the destructor's single quit balances it.
    if (!controllersStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        controllersStarted_ = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            if (SDL_GameControllerHasRumble(c)) {
                controller_ = c;
                break;
            }
            SDL_GameControllerClose(c);
        }
    }
}

void RumbleHaptics::release() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
}

void RumbleHaptics::play(HapticImpact impact) {
    if (!controller_) return;
    Uint16 strength = impact == HapticImpact::Light ? 0x3000 : impact == HapticImpact::Medium ? 0x7000 : 0xC000;
    Uint32 ms = impact == HapticImpact::Light ? 20 : impact == HapticImpact::Medium ? 40 : 70;
    SDL_GameControllerRumble(controller_, strength, strength, ms);
}

} // namespace engine
