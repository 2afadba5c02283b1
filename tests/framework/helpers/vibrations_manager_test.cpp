/*
 * Checks the static VibrationsManager against a recording device that it finds through
 * engine::Locator. The on/off switch is static and outlives each test, so it is always put back to
 * off. The switch decides only whether impacts are played, and errors from the device end up in
 * the log instead of reaching the caller.
 */
#include "framework/helpers/vibrations_manager.h"

#include "engine/haptics/haptics.h"
#include "engine/log/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::HapticImpact;
using engine::Haptics;
using GameFramework::Vibrations::VibrationsManager;

namespace {

struct VibrationsFixture : ::testing::Test {
    VibrationsFixture() { engine::Log::clearRecent(); }
    // Without this a test that switched vibrations on would leave them on for the next one.
    ~VibrationsFixture() override { VibrationsManager::setVibrations(false); }

    engine::RecordingHaptics haptics;
    // Declared after the device so that it is destroyed first and the locator never points at a
    // device that is gone.
    engine::Locator<Haptics>::Scoped provided{haptics};

    static void playAll() {
        VibrationsManager::triggerLightImpact();
        VibrationsManager::triggerMediumImpact();
        VibrationsManager::triggerHeavyImpact();
    }
};

using Vibrations = VibrationsFixture;

TEST_F(Vibrations, SwitchedOffPlaysNothingButStillInitializesAndReleases) {
    VibrationsManager::setVibrations(false);
    VibrationsManager::initialize();
    playAll();
    VibrationsManager::release();
    EXPECT_TRUE(haptics.played().empty());
    // initialize and release reach the device even while the switch is off; only the impacts are
    // held back.
    EXPECT_EQ(haptics.initializeCount(), 1);
    EXPECT_EQ(haptics.releaseCount(), 1);
}

TEST_F(Vibrations, SwitchedOnPlaysEachImpact) {
    VibrationsManager::setVibrations(true);
    playAll();
    EXPECT_THAT(haptics.played(), ::testing::ElementsAre(HapticImpact::Light, HapticImpact::Medium, HapticImpact::Heavy));
    VibrationsManager::setVibrations(false);
    VibrationsManager::triggerMediumImpact();
    // Still the three from playAll, so switching off takes effect on the very next impact.
    EXPECT_EQ(haptics.played().size(), 3u);
}

TEST_F(Vibrations, FailuresAreLoggedAndNeverReachTheCaller) {
    VibrationsManager::setVibrations(true);
    haptics.setFailure("rumble device unplugged");
    EXPECT_NO_THROW({
        VibrationsManager::initialize();
        playAll();
        VibrationsManager::release();
    });
    const auto lines = engine::Log::recent();
    // One line for each failing call: initialize, three impacts and release. A failure in one does
    // not stop the following calls.
    EXPECT_EQ(lines.size(), 5u);
    for (const auto& line : lines) EXPECT_EQ(line, "rumble device unplugged");
}

// Uses no fixture, so no device is registered with the locator. Vibrations are switched on to make
// sure the calls get past the switch and meet the absent device.
TEST(VibrationsWithoutADevice, PlayNothingAndFailNothing) {
    VibrationsManager::setVibrations(true);
    EXPECT_FALSE(engine::Locator<Haptics>::provided());
    EXPECT_NO_THROW({
        VibrationsManager::initialize();
        VibrationsManager::triggerMediumImpact();
        VibrationsManager::release();
    });
    // No fixture destructor runs here, so the shared switch is reset by hand.
    VibrationsManager::setVibrations(false);
}

} // namespace
