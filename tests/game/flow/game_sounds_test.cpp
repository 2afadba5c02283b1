/*
 * Runs the real game headless and checks what it asks of the audio service, here a recorder. The
 * fixture provides the recorder before it builds the session, so the game plays into it. A test
 * opens a level with level(), moves the game on by presses, taps and elapsed time, then reads back
 * the music, the rolling loop, the switches and the effects. No test clears the recorded effects,
 * so order is checked by index with at() and repeats by playCount().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "game/model/game_constants.h"
#include "game/sound/game_sounds.h"
#include "game/world/player/player_manager.h"
#include "support/game_session.h"

namespace {

namespace Sound = RolvexGame::Sound;
using RolvexGame::Model::LevelState;
using testsupport::GameSession;

const std::filesystem::path kScenes = std::filesystem::path(ROLVEX_SOURCE_DIR) / "content" / "scenes";

// The whole game, headless, with a recording sound service: what it names, where.
struct GameSounds : ::testing::Test {
    // Declaration order matters: the recorder is built first and destroyed last, so it outlives
    // the game that plays into it.
    engine::RecordingAudio audio;
    engine::Locator<engine::Audio>::Scoped provided{audio};
    GameSession game{kScenes};

    GameSounds() {
        engine::Log::setQuiet(true);
        // With consent already saved, StartupScene goes on to the level instead of waiting for an
        // answer.
        game.preferences().setString(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, "True");
    }
    ~GameSounds() override { engine::Log::setQuiet(false); }

    // The level of the saved settings, on its home screen.
    GameManagerScript& level(int number) {
        // Saved before StartupScene opens, since the start picks the level from it.
        game.preferences().setString(GameConstants::PREFS_GAME_STATE_LEVEL_INT, std::to_string(number));
        game.open("StartupScene");
        EXPECT_TRUE(game.until([&] { return game.level() && game.shows("SettingsButton"); }));
        return *game.level();
    }
    // Index of the first `sound` played from `from` on, or -1.
    int at(std::string_view sound, int from = 0) const {
        // `from` is clamped to the size, so the search cannot start past the end: with 4 sounds
        // played, from 9 gives -1. It must not be negative. The result counts from the start of
        // the whole record, so two results can be compared.
        const auto& p = audio.played();
        auto it = std::find(p.begin() + std::min<std::ptrdiff_t>(from, std::ssize(p)), p.end(), sound);
        return it == p.end() ? -1 : static_cast<int>(it - p.begin());
    }
    const engine::RecordingAudio::Loop& roll() const {
        // Stands in when no rolling loop was started; static, because a reference to it is
        // returned.
        static const engine::RecordingAudio::Loop none;
        const auto* l = audio.lastLoop(Sound::ROLL);
        return l ? *l : none;
    }
};

TEST_F(GameSounds, ALevelFromItsHomeScreenToTheGoalAndTheClaim) {
    GameManagerScript& lv = level(1);
    EXPECT_EQ(audio.music(), Sound::MUSIC_HOME);
    EXPECT_EQ(audio.preloaded().size(), Sound::EFFECTS.size());
    EXPECT_EQ(roll().volume, 0.f) << "the ball at rest is silent";

    game.press();
    game.seconds(0.2f);
    EXPECT_EQ(audio.music(), Sound::MUSIC_PLAY);
    const float earlyPitch = roll().pitch;
    EXPECT_GT(roll().volume, 0.f);
    game.seconds(1.0f);
    EXPECT_GT(roll().pitch, earlyPitch) << "faster, higher";
    game.release();
    game.seconds(0.1f);
    EXPECT_EQ(audio.playCount(Sound::BRAKE), 1) << "letting go at speed";
    game.seconds(2.0f);
    EXPECT_EQ(roll().volume, 0.f) << "stopped";

    game.press();
    game.frames(2);
    // The wait ends on a win or a loss alike; the next assertion tells them apart.
    ASSERT_TRUE(game.until([&] { return lv.gameModel.levelState != LevelState::LevelPlaying; }, 60.0f));
    ASSERT_EQ(lv.gameModel.levelState, LevelState::LevelCompleted);
    game.frames(2);
    EXPECT_EQ(roll().volume, 0.f);
    const int fanfare = at(Sound::FANFARE);
    ASSERT_GE(fanfare, 0);
    EXPECT_GE(at(Sound::CHEER), 0);
    EXPECT_GE(at(Sound::CONFETTI), 0);
    EXPECT_LT(audio.musicVolume(), 1.f) << "softer under the fanfare";
    game.release();

    ASSERT_TRUE(game.tapWhenShown("ClaimButton"));
    // Searching from the fanfare's own index accepts later sounds only: with the fanfare at 7, a
    // button at 12 passes, while a button heard only before it gives -1 and fails.
    EXPECT_GT(at(Sound::BUTTON, fanfare), fanfare);
    EXPECT_GT(at(Sound::COINS_FLY, fanfare), fanfare);
    game.seconds(2.0f);
    EXPECT_GE(audio.playCount(Sound::TICK), 3) << "the counter ticks as it counts";

    // The next level opens on the calm loop at full volume again.
    ASSERT_TRUE(game.until([&] { return game.level() && game.level() != &lv && game.shows("SettingsButton"); }, 30.0f));
    EXPECT_EQ(audio.music(), Sound::MUSIC_HOME);
    EXPECT_EQ(audio.musicVolume(), 1.f);
}

TEST_F(GameSounds, AFailureBurstsThenTheFailedScreenSighsAndAContinueIsPaid) {
    GameManagerScript& lv = level(3);  // held the whole way, level 3 is lost
    game.press();
    // Play must have begun before the wait below, which ends on any state but LevelPlaying.
    game.frames(2);
    ASSERT_TRUE(game.until([&] { return lv.gameModel.levelState != LevelState::LevelPlaying; }, 60.0f));
    ASSERT_EQ(lv.gameModel.levelState, LevelState::LevelFailed);
    game.release();
    EXPECT_EQ(audio.playCount(Sound::BURST), 1);
    EXPECT_EQ(audio.playCount(Sound::FAILED), 0) << "the screen comes later";
    ASSERT_TRUE(game.tapWhenShown("ContinueButton"));
    EXPECT_EQ(audio.playCount(Sound::FAILED), 1);
    EXPECT_GE(at(Sound::BUTTON, at(Sound::FAILED)), 0);
    EXPECT_TRUE(game.until([&] { return audio.musicVolume() < 1.f; }, 5.0f)) << "softer under the video";
    ASSERT_TRUE(game.until([&] { return lv.gameModel.levelState == LevelState::LevelPlaying; }, 30.0f));
    EXPECT_EQ(audio.playCount(Sound::REWARD_PAID), 1);
    EXPECT_EQ(audio.musicVolume(), 1.f) << "back up once the video closed";
}

// The strip's two switches: each flips its own key at once, is applied at once and is kept for
// the next start.
TEST_F(GameSounds, TheSoundAndMusicSwitchesAreSavedAppliedAndKept) {
    struct Switch {
        const char* button;
        std::string_view key;
        // A pointer to the getter lets one loop body check either switch.
        bool (engine::RecordingAudio::*applied)() const;
    };
    for (const Switch& s : {Switch{"SoundButton", GameConstants::PREFS_SETTING_SOUND_BOOL, &engine::RecordingAudio::soundOn},
                            Switch{"MusicButton", GameConstants::PREFS_SETTING_MUSIC_BOOL, &engine::RecordingAudio::musicOn}}) {
        SCOPED_TRACE(s.button);
        // Presses the switch on the strip: it is stored and applied as `on`.
        auto press = [&](bool on) {
            ASSERT_TRUE(game.tap("SettingsButton"));
            game.seconds(0.5f);  // the strip unrolls
            ASSERT_TRUE(game.tap(s.button));
            EXPECT_EQ(game.pref(s.key), on ? "True" : "False");
            EXPECT_EQ((audio.*s.applied)(), on);
        };
        level(1);
        EXPECT_TRUE((audio.*s.applied)());
        press(false);
        // The pressed switch is off by now, so this holds only if the other is still on.
        EXPECT_TRUE(audio.soundOn() || audio.musicOn()) << "the other switch is untouched";

        // Set on the service alone, leaving the saved key at "False": a switch found off after the
        // restart must then have come from the settings.
        audio.setSoundOn(true);
        audio.setMusicOn(true);
        level(1);  // a new start reads it back
        EXPECT_FALSE((audio.*s.applied)());
        // Back on, so that the next switch also starts with both on.
        press(true);
    }
}

// The player's pause holds the sound, and carries the strip's two switches.
TEST_F(GameSounds, ThePauseHoldsTheSoundAndCarriesBothSwitches) {
    level(1);
    game.press();
    game.seconds(0.5f);
    ASSERT_GT(roll().volume, 0.f);
    auto pauseKey = [&] {
        game.engine().input().pressKey(engine::KeyAction::Pause);
        game.frames(1);
    };
    pauseKey();
    ASSERT_TRUE(game.shows("PauseSoundButton"));
    EXPECT_TRUE(audio.paused());
    for (auto [button, key] : {std::pair{"PauseSoundButton", GameConstants::PREFS_SETTING_SOUND_BOOL},
                               std::pair{"PauseMusicButton", GameConstants::PREFS_SETTING_MUSIC_BOOL}}) {
        ASSERT_TRUE(game.tap(button));
        EXPECT_EQ(game.pref(key), "False") << button;
    }
    EXPECT_FALSE(audio.soundOn());
    EXPECT_FALSE(audio.musicOn());
    pauseKey();
    EXPECT_FALSE(audio.paused());
}

} // namespace
