#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/locator.h"

namespace engine {

// The platform's sound, a service found through Locator<Audio>: SDL2_mixer in a windowed run
// (MixerAudio), nothing otherwise. Sounds and music are named, never given as files: the effect
// `coin` is NAME.wav and the music `music_home` is NAME.ogg in the sounds folder. Volumes are
// 0 to 1. Main thread only.
class Audio {
public:
    class Null;

    virtual ~Audio() = default;

    // Decodes the effects ahead of their first play, so that the first press is not late and a
    // missing file is reported as the game starts.
    virtual void preload(std::span<const std::string_view> sounds) = 0;
    // One shot of an effect.
    virtual void play(std::string_view sound, float volume) = 0;
    // A held effect (the ball rolling): the first call starts it looping, later ones follow the
    // volume and the pitch (1 = as made); volume 0 stops it.
    virtual void loop(std::string_view sound, float volume, float pitch) = 0;
    // The music loop until another is named; naming the one that plays changes nothing.
    virtual void playMusic(std::string_view music) = 0;
    // Softer under a video or a fanfare, 1 otherwise.
    virtual void setMusicVolume(float volume) = 0;
    // The player's switches: off silences at once what plays and what is asked later; music
    // switched back on resumes the music last named.
    virtual void setSoundOn(bool on) = 0;
    virtual void setMusicOn(bool on) = 0;
    // The game's pause: everything holds where it is, and nothing new starts until resumed.
    virtual void setPaused(bool paused) = 0;
};

class Audio::Null final : public Audio {
public:
    void preload(std::span<const std::string_view>) override {}
    void play(std::string_view, float) override {}
    void loop(std::string_view, float, float) override {}
    void playMusic(std::string_view) override {}
    void setMusicVolume(float) override {}
    void setSoundOn(bool) override {}
    void setMusicOn(bool) override {}
    void setPaused(bool) override {}
};

// Records what the game asked for, so tests can read what it named and when.
class RecordingAudio final : public Audio {
public:
    void preload(std::span<const std::string_view> sounds) override;
    void play(std::string_view sound, float volume) override;
    void loop(std::string_view sound, float volume, float pitch) override;
    void playMusic(std::string_view music) override;
    void setMusicVolume(float volume) override { musicVolume_ = volume; }
    void setSoundOn(bool on) override { soundOn_ = on; }
    void setMusicOn(bool on) override { musicOn_ = on; }
    void setPaused(bool paused) override { paused_ = paused; }

    struct Loop {
        std::string sound;
        float volume = 0.f;
        float pitch = 1.f;
    };

    // Every one-shot asked for, in order, whatever the switches say.
    const std::vector<std::string>& played() const { return played_; }
    int playCount(std::string_view sound) const;
    const std::vector<std::string>& preloaded() const { return preloaded_; }
    // The last call of loop() for each held effect.
    const std::vector<Loop>& loops() const { return loops_; }
    const Loop* lastLoop(std::string_view sound) const;
    const std::string& music() const { return music_; }
    float musicVolume() const { return musicVolume_; }
    bool soundOn() const { return soundOn_; }
    bool musicOn() const { return musicOn_; }
    bool paused() const { return paused_; }
    void clear() { played_.clear(); }

private:
    std::vector<std::string> played_;
    std::vector<std::string> preloaded_;
    std::vector<Loop> loops_;
    std::string music_;
    float musicVolume_ = 1.f;
    bool soundOn_ = true;
    bool musicOn_ = true;
    bool paused_ = false;
};

} // namespace engine
