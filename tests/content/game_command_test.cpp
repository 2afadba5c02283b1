#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/game_command.h"
#include "engine/app/command_line.h"
#include "engine/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/ui_system.h"
#include "support/display.h"

// A run that starts in a level builds that level before its window opens: the haptics it
// initialises then must be the ones its buttons play, not a device the window brings later.
TEST(GameCommand, AWindowedRunStartedInALevelPlaysItsHapticsOnTheFacilityItInitialised) {
    if (!testsupport::hasDisplay()) GTEST_SKIP() << "no DISPLAY: a windowed run needs an X server";
    engine::RecordingHaptics haptics;
    engine::Locator<engine::Haptics>::Scoped provided(haptics);
    {
        engine::Engine engine;
        engine.setPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        // Vibration starts on: the gear taps once, and switching vibration off taps no more.
        engine::ScriptedInput script =
            engine::ScriptedInput::parse("0.6 tap SettingsButton\n1.2 tap VibrateButton\n", "haptics.txt");
        script.setTapResolver(engine.system<engine::UiSystem>().tapResolver());
        engine::CommandLine commandLine;
        commandLine.scene = "Level2Scene";
        engine::LoopOptions loop;
        loop.frames = 100;
        loop.fixedStep = true;
        loop.script = &script;
        loop.windowWidth = 360;
        loop.windowHeight = 640;
        ASSERT_EQ(content::runGameCommand(engine, commandLine, loop), 0);
    }
    EXPECT_EQ(haptics.initializeCount(), 1);
    EXPECT_GE(haptics.releaseCount(), 1);
    EXPECT_EQ(std::count(haptics.played().begin(), haptics.played().end(), engine::HapticImpact::Light), 1)
        << "the vibration toggle's tap";
}
