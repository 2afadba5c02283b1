#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Sound through SDL2_mixer on the default device. The device is opened here and closed with the
// object; without one the game runs silent, with one log line. A file that is missing or that
// will not decode leaves that sound silent, with one log line naming it.
class MixerAudio final : public Audio {
public:
#ifdef __EMSCRIPTEN__
    static constexpr bool kAvailable = false;  // the web build is silent: no SDL2_mixer there
#else
    static constexpr bool kAvailable = true;
#endif
    static constexpr int kRate = 44100;
    // Frames a mix: 512 at 44.1 kHz is 11.6 ms from a press to its sound leaving the mixer.
    static constexpr int kBufferFrames = 512;
    static constexpr int kChannels = 16;

    explicit MixerAudio(std::filesystem::path soundsDir);
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;
    ~MixerAudio() override;

    void preload(std::span<const std::string_view> sounds) override;
    void play(std::string_view sound, float volume) override;
    void loop(std::string_view sound, float volume, float pitch) override;
    void playMusic(std::string_view music) override;
    void setMusicVolume(float volume) override;
    void setSoundOn(bool on) override;
    void setMusicOn(bool on) override;
    void setPaused(bool paused) override;

    bool deviceOpen() const { return open_; }
    // What the decoded effects hold, in the device's format.
    std::size_t decodedBytes() const;

    // A held effect on its own channel; the audio thread reads it through the pitch effect.
    struct HeldLoop {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        int deviceChannels = 2;
        double position = 0.0;       // audio thread only
        std::atomic<float> pitch{1.f};
    };

private:
    Mix_Chunk* effect(std::string_view sound);
    _Mix_Music* musicFile(std::string_view music);
    void startMusic();

    std::filesystem::path dir_;
    bool open_ = false;
    bool soundOn_ = true;
    bool musicOn_ = true;
    bool paused_ = false;
    float musicVolume_ = 1.f;
    int deviceChannels_ = 2;
    // nullptr once a file failed: it was reported and is not tried again.
    std::map<std::string, Mix_Chunk*, std::less<>> effects_;
    std::map<std::string, _Mix_Music*, std::less<>> music_;
    std::map<std::string, std::unique_ptr<HeldLoop>, std::less<>> loops_;
    // When each channel's one-shot started, in order, and whether it is fading out.
    std::array<std::uint64_t, kChannels> startedAt_{};
    std::array<bool, kChannels> fading_{};
    std::uint64_t starts_ = 0;
    std::string musicName_;
    bool musicPlaying_ = false;
};

} // namespace engine
