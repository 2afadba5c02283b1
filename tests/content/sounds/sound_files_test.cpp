#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/content_paths.h"
#include "engine/audio/mixer_audio.h"
#include "engine/log/log.h"
#include "game/sound/game_sounds.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

std::filesystem::path sourceDir() { return ROLVEX_SOURCE_DIR; }

// The committed sounds and music are what scripts/make_sounds.py synthesises.
TEST(SoundFiles, FilesMatchTheirGenerator) {
    auto python = testsupport::run("/usr/bin/env", {"python3", "--version"});
    if (python.exitCode != 0) GTEST_SKIP() << "no python3 to run the sound generator";
    auto check = testsupport::run("/usr/bin/env", {"python3", (sourceDir() / "scripts" / "make_sounds.py").string(), "--check"});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// Every sound the game names has a file in the sounds folder that the mixer decodes, within the
// memory the game allows its decoded effects.
TEST(SoundFiles, EverySoundTheGameNamesDecodes) {
    testsupport::TempFolder folder;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder.path() / "out.raw").c_str(), 1);
    engine::Log::clearRecent();
    {
        engine::MixerAudio audio(content::findSoundsDir());
        ASSERT_TRUE(audio.deviceOpen());
        audio.preload(RolvexGame::Sound::EFFECTS);
        for (std::string_view music : RolvexGame::Sound::MUSIC) audio.playMusic(music);
        EXPECT_LE(audio.decodedBytes(), 6u << 20);
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    for (const std::string& line : engine::Log::recent()) EXPECT_EQ(line.find("silent"), std::string::npos) << line;
}

} // namespace
