#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/audio_recording.h"
#include "support/display.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::AudioRecording;

const fs::path kSource = ROLVEX_SOURCE_DIR;

std::string read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Windowed runs of the real binary whose sound SDL's disk driver records, over a data folder
// whose switches a headless run set through the settings strip first.
class SoundRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::hasDisplay()) GTEST_SKIP() << "no X display";
    }
    void TearDown() override {
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "ROLVEX_SOUNDS_DIR"}) unsetenv(name);
    }

    // Consent, then the named switches pressed off on the home screen's strip.
    void switchOff(const std::vector<std::string>& buttons) {
        std::string script = "0.5 tap AcceptButton\n0.8 tap OkButton\n2 tap SettingsButton\n";
        double t = 2.6;
        for (const std::string& b : buttons) {
            script += std::to_string(t) + " tap " + b + "\n";
            t += 0.3;
        }
        auto seeded = play("seed.txt", script, {"--headless", "--frames", "240"});
        ASSERT_EQ(seeded.exitCode, 0) << seeded.output;
    }

    testsupport::ProcessResult play(const std::string& scriptName, const std::string& script,
                                    std::vector<std::string> args) {
        const fs::path file = dir.path() / scriptName;
        std::ofstream(file) << script;
        args.insert(args.end(), {"--seed", "5", "--data-dir", dir.path().string(), "--input", file.string()});
        return testsupport::run(ROLVEX_BINARY, args);
    }

    // A windowed run recorded by the disk driver. The recording starts as the device opens, before
    // the game's first frame, and slow first frames hold the game's clock back a little: times
    // in it are measured from a sound of the run itself.
    AudioRecording record(const std::string& script, int frames, std::vector<std::string> options) {
        const fs::path raw = dir.path() / "played.raw";
        fs::remove(raw);
        std::ofstream(dir.path() / "rolvex.log", std::ios::trunc);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        options.insert(options.end(), {"--window", "180x320", "--frames", std::to_string(frames)});
        auto r = play("run.txt", script, options);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return AudioRecording::read(raw);
    }

    testsupport::TempFolder dir;
};

// The bonus level played bare on its designed run: a silent start, the ball from its first press
// to the goal with the coins of its line over it, the fanfare where the goal is reached, then
// silence.
TEST_F(SoundRun, ABonusLevelsCoinsAndGoalAreHeardWhereTheyHappen) {
    const std::string run = read(kSource / "content" / "scenes" / "designed_runs" / "Level5Scene.txt");
    AudioRecording rec = record(run, 20 * 60, {"--scene", "Level5Scene", "--preview"});
    const double toGoal = 13.23;  // from the first press, as the run's header has it
    const double rolled = rec.firstSound();
    ASSERT_GT(rolled, 0.2) << "nothing before the first press";

    // The fanfare's root and fifth stand out where the goal is reached.
    double fanfare = -1;
    for (double t = rolled; t + 0.1 < rec.seconds(); t += 0.05)
        if (rec.toneShare(523.25, t, t + 0.1) > 0.08 && rec.toneShare(783.99, t, t + 0.1) > 0.08) {
            fanfare = t;
            break;
        }
    ASSERT_GT(fanfare, 0) << "no fanfare";
    // Never early; late by what a loaded machine's slow frames hold the game's clock back.
    EXPECT_GT(fanfare - rolled, toGoal - 0.3);
    EXPECT_LT(fanfare - rolled, 2 * toGoal);

    // Coins on the way: the coin's high note over the rolling, and not before the ball moves.
    int coinWindows = 0;
    for (double t = rolled; t + 0.06 < fanfare - 0.2; t += 0.03)
        if (rec.toneShare(1318.5, t, t + 0.06) > 0.1) ++coinWindows;
    EXPECT_GT(coinWindows, 20) << "the line of coins is heard";
    EXPECT_LT(rec.toneShare(1318.5, rolled, rolled + 0.1), 0.1);

    // The cheer and the confetti fade; nothing else plays.
    EXPECT_EQ(rec.peak(fanfare + 3.0, rec.seconds()), 0.0);
    EXPECT_GT(rec.seconds(), fanfare + 3.5);
}

// The game with its music switched off on the strip: the two presses of the settings gear are
// heard half a second apart (a little more on a loaded machine), and nothing else until the ball
// rolls at 3 s.
TEST_F(SoundRun, ButtonPressesAreHeardWhereTheyHappenWithTheMusicOff) {
    switchOff({"MusicButton"});
    AudioRecording rec = record("1.0 tap SettingsButton\n1.5 tap SettingsButton\n3 down\n4 up\n", 5 * 60,
                                {"--scene", "Level1Scene"});
    const auto spans = rec.sounding(0.05);
    ASSERT_GE(spans.size(), 3u) << "two presses and the roll, apart";
    EXPECT_GT(spans[0].from, 0.5) << "a silent start";
    EXPECT_GT(spans[1].from - spans[0].from, 0.45);
    EXPECT_LT(spans[1].from - spans[0].from, 1.0);
    for (int i = 0; i < 2; ++i) EXPECT_LT(spans[i].to - spans[i].from, 0.15) << "press " << i;
    EXPECT_GT(spans[2].from - spans[0].from, 1.9) << "then nothing until the ball rolls";
    EXPECT_LT(spans[2].from - spans[0].from, 4.0);
}

TEST_F(SoundRun, BothSwitchesOffLeaveTheRecordingSilent) {
    switchOff({"SoundButton", "MusicButton"});
    AudioRecording rec = record("1.0 tap SettingsButton\n1.5 tap SettingsButton\n2 down\n4 up\n", 5 * 60,
                                {"--scene", "Level1Scene"});
    EXPECT_GT(rec.seconds(), 4.0);
    EXPECT_TRUE(rec.silent());
}

// Sound off and music on: the music plays from the home screen on, without a break.
TEST_F(SoundRun, MusicAloneIsHeardWithTheSoundOff) {
    switchOff({"SoundButton"});
    AudioRecording rec = record("1.0 tap SettingsButton\n2 down\n4 up\n", 5 * 60, {"--scene", "Level1Scene"});
    const auto spans = rec.sounding(0.3);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_LT(spans[0].from, 1.5);
    EXPECT_GT(spans[0].to, rec.seconds() - 0.5);
}

// A damaged effect costs one line naming it, and the run goes on with its other sounds.
TEST_F(SoundRun, ADamagedSoundFileCostsOneLogLine) {
    fs::copy(kSource / "content" / "sounds", dir.path() / "sounds");
    std::ofstream(dir.path() / "sounds" / "button.wav", std::ios::trunc) << "RIFF, but not a sound";
    setenv("ROLVEX_SOUNDS_DIR", (dir.path() / "sounds").c_str(), 1);
    switchOff({"MusicButton"});
    AudioRecording rec = record("1.0 tap SettingsButton\n1.5 tap SettingsButton\n2 down\n3 up\n", 4 * 60,
                                {"--scene", "Level1Scene"});
    const std::string log = read(dir.path() / "rolvex.log");
    std::size_t lines = 0;
    for (std::size_t at = log.find("button.wav"); at != std::string::npos; at = log.find("button.wav", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << log;
    const auto spans = rec.sounding(0.05);
    ASSERT_FALSE(spans.empty()) << "the rolling still sounds";
    const auto loud = rec.sounding(0.05);
    ASSERT_EQ(loud.size(), 1u) << "the presses were silent; the ball rolled";
    EXPECT_GT(loud[0].to - loud[0].from, 0.5);
}

} // namespace
