/*
 * Plays sounds through a real MixerAudio whose output SDL writes to a file, then measures that
 * file for bursts, peaks and pitch. A test opens the mixer, makes calls with real waits between
 * them, and closes it to get the recording. The environment has to name the driver and the file
 * before the mixer opens, and the recording is read only after it closes. Log lines are the second
 * thing checked, for files or devices that fail.
 */
#include "engine/audio/mixer_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/log/log.h"
#include "support/audio_recording.h"
#include "support/temp_folder.h"

namespace {

using testsupport::AudioRecording;

// The sound advances in real time, so these waits decide how long each part of a recording lasts.
void wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A mixer on SDL's disk driver over a folder of test sounds: `tone` (441 Hz, 0.2 s) and `hum`
// (441 Hz, 1 s, for loops). What it played is read once the mixer is closed.
class MixerAudioTest : public ::testing::Test {
protected:
    // Leaves the mixer unopened, so that a test can still add files or choose another driver. The
    // recent log is cleared because the tests count lines, and those of an earlier test would be
    // counted too.
    void SetUp() override {
        testsupport::writeSineWav(folder.path() / "tone.wav", 441, 0.2);
        testsupport::writeSineWav(folder.path() / "hum.wav", 441, 1.0);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", recordingFile().c_str(), 1);
        engine::Log::clearRecent();
        engine::Log::setQuiet(true);
    }
    void TearDown() override {
        engine::Log::setQuiet(false);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    std::filesystem::path recordingFile() const { return folder.path() / "played.raw"; }
    // The reference is good until `close()` or the next `open()`, since `emplace` destroys the
    // mixer it replaces.
    engine::MixerAudio& open() { return mixer.emplace(folder.path()); }
    AudioRecording close() {
        // The mixer has to go first: it still has the file open for writing while it plays.
        mixer.reset();
        return AudioRecording::read(recordingFile());
    }
    std::vector<std::string> logLinesWith(const std::string& text) const {
        std::vector<std::string> lines;
        for (const std::string& line : engine::Log::recent())
            if (line.find(text) != std::string::npos) lines.push_back(line);
        return lines;
    }

    // Declared before the mixer and so destroyed after it: a mixer left open by a failed assertion
    // still has its folder while it shuts down.
    testsupport::TempFolder folder;
    std::optional<engine::MixerAudio> mixer;
};

TEST_F(MixerAudioTest, AnEffectSoundsWhereItIsPlayedAndSilenceSurroundsIt) {
    engine::MixerAudio& audio = open();
    ASSERT_TRUE(audio.deviceOpen());
    wait(0.3);
    audio.play("tone", 1.f);
    // Longer than the 0.2 s tone, so closing does not cut it short.
    wait(0.5);
    AudioRecording rec = close();

    auto spans = rec.sounding();
    ASSERT_EQ(spans.size(), 1u) << "one burst of sound, nothing else";
    EXPECT_GT(spans[0].from, 0.2) << "silent until the play";
    EXPECT_NEAR(spans[0].to - spans[0].from, 0.2, 0.02) << "the whole tone, once";
    EXPECT_NEAR(rec.peak(spans[0].from, spans[0].to), 0.5, 0.02);
    EXPECT_GT(rec.toneShare(441, spans[0].from, spans[0].to), 0.9);
}

TEST_F(MixerAudioTest, SwitchesAndPauseSilenceWhatTheyCover) {
    struct Case {
        const char* name;
        void (*act)(engine::Audio&);
    };
    const Case cases[] = {
        {"sound off", [](engine::Audio& a) { a.setSoundOn(false); a.play("tone", 1.f); a.loop("hum", 1.f, 1.f); }},
        {"music off", [](engine::Audio& a) { a.setMusicOn(false); a.playMusic("theme"); }},
        {"paused", [](engine::Audio& a) { a.setPaused(true); a.play("tone", 1.f); a.loop("hum", 1.f, 1.f); }},
        {"zero volume", [](engine::Audio& a) { a.play("tone", 0.f); a.loop("hum", 0.f, 1.f); }},
    };
    testsupport::writeSineWav(folder.path() / "theme.ogg", 441, 1.0);  // never opened: music is off
    for (const Case& c : cases) {
        // Each case gets a new mixer, so a switch set by one case does not carry over to the next.
        c.act(open());
        wait(0.3);
        EXPECT_TRUE(close().silent()) << c.name;
    }
}

TEST_F(MixerAudioTest, SoundOffStopsAHeldLoopAtOnce) {
    engine::MixerAudio& audio = open();
    audio.loop("hum", 1.f, 1.f);
    wait(0.3);
    audio.setSoundOn(false);
    wait(0.4);
    AudioRecording rec = close();
    auto spans = rec.sounding();
    ASSERT_EQ(spans.size(), 1u);
    // The loop is switched off at about 0.3 s of a 0.7 s recording, which leaves about 0.4 s of
    // silence at the end. A hum allowed to finish its 1 s would sound right up to the close.
    EXPECT_LT(spans[0].to, rec.seconds() - 0.3) << "the loop stopped at once, not at its end";
}

TEST_F(MixerAudioTest, MusicPlaysUntilSwitchedOffAndTheSameMusicComesBackWhenSwitchedOn) {
    // Uses the game's own sounds folder instead of the temporary one, as the music has to be a
    // real file.
    engine::MixerAudio& audio = mixer.emplace(std::filesystem::path(ROLVEX_SOURCE_DIR) / "content" / "sounds");
    audio.playMusic("music_home");
    wait(0.5);
    audio.setMusicOn(false);
    // Asking for music while it is switched off must stay silent, and must not stop it from
    // returning once music is on again.
    audio.playMusic("music_home");
    wait(0.5);
    audio.setMusicOn(true);
    wait(0.5);
    AudioRecording rec = close();
    auto spans = rec.sounding(0.2);
    ASSERT_EQ(spans.size(), 2u) << "music, silence while off, music";
    EXPECT_GT(spans[1].from - spans[0].to, 0.3);
    EXPECT_TRUE(logLinesWith("silent").empty());
}

TEST_F(MixerAudioTest, AHeldLoopFollowsItsPitchAndResumesAfterAPause) {
    engine::MixerAudio& audio = open();
    audio.loop("hum", 1.f, 1.f);
    wait(0.4);
    // The same name again changes the pitch of the loop already sounding; the recording must show
    // no break here.
    audio.loop("hum", 1.f, 2.f);
    wait(0.4);
    audio.setPaused(true);
    wait(0.4);
    audio.setPaused(false);
    wait(0.3);
    AudioRecording rec = close();

    auto spans = rec.sounding();
    ASSERT_EQ(spans.size(), 2u) << "sound, a silent pause, sound again";
    const double start = spans[0].from;
    // A sine crosses zero twice in each cycle, so 441 Hz gives 882 crossings a second, and pitch 2
    // gives 1764. The windows stay 0.05 s clear of each change.
    EXPECT_NEAR(rec.crossingsPerSecond(start + 0.05, start + 0.3), 2 * 441, 20);
    EXPECT_NEAR(rec.crossingsPerSecond(spans[0].to - 0.25, spans[0].to - 0.05), 2 * 882, 40);
    EXPECT_GT(spans[1].from - spans[0].to, 0.3);
    EXPECT_NEAR(rec.crossingsPerSecond(spans[1].from + 0.05, spans[1].to - 0.05), 2 * 882, 40)
        << "the loop resumes where it was, at its pitch";
}

TEST_F(MixerAudioTest, ASoundNamedFasterThanItEndsKeepsTwoVoices) {
    testsupport::writeSineWav(folder.path() / "faint.wav", 441, 0.3, 0.2);
    engine::MixerAudio& audio = open();
    // The calls follow each other far faster than the 0.3 s the sound lasts, so without a limit
    // all ten would overlap.
    for (int i = 0; i < 10; ++i) audio.play("faint", 1.f);
    wait(0.5);
    AudioRecording rec = close();
    const auto spans = rec.sounding();
    ASSERT_EQ(spans.size(), 1u);
    // Ten voices in step would reach 2.0 and clip; two reach 0.4 once the others have faded.
    EXPECT_NEAR(rec.peak(spans[0].from + 0.03, spans[0].to), 0.4, 0.02);
}

TEST_F(MixerAudioTest, AMissingOrDamagedFileSilencesThatSoundWithOneLineNamingIt) {
    std::ofstream(folder.path() / "broken.wav") << "RIFF not really a wave file";
    engine::MixerAudio& audio = open();
    // Asking three times shows that a failure is logged on the first request and not repeated on
    // later ones.
    for (int i = 0; i < 3; ++i) {
        audio.play("broken", 1.f);
        audio.play("absent", 1.f);
    }
    wait(0.1);
    audio.play("tone", 1.f);
    wait(0.4);
    AudioRecording rec = close();

    EXPECT_EQ(logLinesWith("broken.wav").size(), 1u);
    EXPECT_EQ(logLinesWith("absent.wav").size(), 1u);
    ASSERT_EQ(rec.sounding().size(), 1u) << "the good sound still plays";
    EXPECT_GT(rec.toneShare(441, rec.sounding()[0].from, rec.sounding()[0].to), 0.9);
}

TEST_F(MixerAudioTest, NoDeviceRunsSilentWithOneLine) {
    // Replaces the driver set by `SetUp`, and so must come before `open()`.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::MixerAudio& audio = open();
    EXPECT_FALSE(audio.deviceOpen());
    audio.play("tone", 1.f);
    audio.loop("hum", 1.f, 1.f);
    audio.playMusic("theme");
    audio.setPaused(true);
    // Reset directly instead of through `close()`, because without a device there is no recording
    // to read.
    mixer.reset();
    EXPECT_EQ(logLinesWith("audio:").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(recordingFile()));
}

TEST_F(MixerAudioTest, DecodedEffectsAreCountedInTheDeviceFormat) {
    engine::MixerAudio& audio = open();
    // `tone` is named twice but counted once: 0.2 s and 1.0 s make 52920 frames of 4 bytes, 211680
    // in all. Counting it again would give 1.4 s.
    const std::string_view names[] = {"tone", "hum", "tone"};
    audio.preload(names);
    // 1.2 s of 16-bit stereo at 44.1 kHz.
    EXPECT_EQ(audio.decodedBytes(), std::size_t(44100 * 12 / 10) * 4);
}

} // namespace
