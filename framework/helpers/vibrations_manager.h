#pragma once

namespace GameFramework::Vibrations {

// Haptic feedback that the player can switch off. A failure of the haptics facility is logged
// and never reaches the caller.
class VibrationsManager {
public:
    VibrationsManager() = delete;

    static void setVibrations(bool vibrations);
    // These two reach the haptics facility whatever the switch says.
    static void initialize();
    static void release();
    static void triggerLightImpact();
    static void triggerMediumImpact();
    static void triggerHeavyImpact();

private:
    static inline bool vibrations = false;
};

} // namespace GameFramework::Vibrations
