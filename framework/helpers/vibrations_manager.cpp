/*
 * Forwards haptic requests to the located haptics service through a wrapper that logs exceptions
 * instead of passing them on. The impact triggers also obey a shared switch, which is off until
 * setVibrations turns it on.
 */
#include "framework/helpers/vibrations_manager.h"

#include "engine/haptics/haptics.h"
#include "framework/helpers/helper.h"

#include <exception>

namespace GameFramework::Vibrations {

namespace {

// Callers look the service up inside the callable, so an exception from the lookup is caught as
// well. The catch-all covers exceptions that offer no what() to log.
template <typename Call>
void guarded(Call call) {
    try {
        call();
    } catch (const std::exception& failure) {
        Helper::Log(failure.what());
    } catch (...) {
        Helper::Log("Haptics failed");
    }
}

void impact(bool vibrations, engine::HapticImpact kind) {
    if (vibrations) guarded([kind] { engine::Locator<engine::Haptics>::get().play(kind); });
}

} // namespace

void VibrationsManager::setVibrations(bool vibrations) { VibrationsManager::vibrations = vibrations; }

void VibrationsManager::initialize() { guarded([] { engine::Locator<engine::Haptics>::get().initialize(); }); }

void VibrationsManager::release() { guarded([] { engine::Locator<engine::Haptics>::get().release(); }); }

void VibrationsManager::triggerLightImpact() { impact(vibrations, engine::HapticImpact::Light); }

void VibrationsManager::triggerMediumImpact() { impact(vibrations, engine::HapticImpact::Medium); }

void VibrationsManager::triggerHeavyImpact() { impact(vibrations, engine::HapticImpact::Heavy); }

} // namespace GameFramework::Vibrations
