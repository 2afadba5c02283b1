/*
 * Plays named effects and music through SDL_mixer, decoding each file on first use and keeping the
 * result until destruction. One-shots take any free channel above the reserved ones, while a held
 * effect owns a reserved channel whose samples pitchEffect rewrites on the audio thread. The main
 * thread hands that callback its data through HeldLoop, where the pitch is atomic because it
 * changes while the channel sounds. Switches, names and the music volume are remembered even
 * without a device, but nothing reaches the mixer unless open_ is set.
 */
#ifndef __EMSCRIPTEN__
#include "engine/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {

namespace {

// The first channels are kept for held effects, so a burst of one-shots never takes them.
constexpr int kLoopChannels = 2;
constexpr int kVoicesPerSound = 2;

// Scales 0 to 1 onto the mixer's 0 to 128, rounding to the nearest step: 0.5 gives 64, and 1.7 is
// clamped to 128.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// Replaces the channel's samples with the looped effect read at the held pitch. SDL_mixer
// applies the channel's volume after its effects, so the volume still follows Mix_Volume.
void pitchEffect(int, void* stream, int len, void* udata) {
    auto& held = *static_cast<MixerAudio::HeldLoop*>(udata);
    const int ch = held.deviceChannels;
    const auto* src = reinterpret_cast<const Sint16*>(held.chunk->abuf);
    // A frame is one sample per channel, so in stereo 4 bytes: a 2048-byte stream asks for 512
    // frames.
    const std::size_t frames = held.chunk->alen / (sizeof(Sint16) * ch);
    if (frames < 2) return;
    auto* out = static_cast<Sint16*>(stream);
    const int n = len / static_cast<int>(sizeof(Sint16) * ch);
    const double step = std::clamp(held.pitch.load(std::memory_order_relaxed), 0.25f, 4.f);
    double pos = held.position;
    for (int i = 0; i < n; ++i) {
        const auto i0 = static_cast<std::size_t>(pos);
        // The last frame blends into the first, which keeps the seam of the loop continuous.
        const std::size_t i1 = (i0 + 1) % frames;
        // At pitch 1.5 the positions run 0, 1.5, 3: the second output frame lies halfway between
        // source frames 1 and 2.
        const double frac = pos - static_cast<double>(i0);
        for (int c = 0; c < ch; ++c) {
            const double a = src[i0 * ch + c];
            const double b = src[i1 * ch + c];
            out[i * ch + c] = static_cast<Sint16>(a + (b - a) * frac);
        }
        // Subtracting the length rather than resetting to 0 keeps the fraction; a very short
        // effect may need several rounds, as a step can reach 4 frames.
        pos += step;
        while (pos >= static_cast<double>(frames)) pos -= static_cast<double>(frames);
    }
    held.position = pos;
}

} // namespace

MixerAudio::MixerAudio(std::filesystem::path soundsDir) : dir_(std::move(soundsDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::write(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        Log::write(std::string("audio: the sound device did not open (") + Mix_GetError() + "); the game runs silent");
        // Undone here because open_ stays false and the destructor then does nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    int rate = 0;
    Uint16 format = 0;
    // The device's own channel count, which pitchEffect needs to step through frames.
    Mix_QuerySpec(&rate, &format, &deviceChannels_);
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kLoopChannels);
    open_ = true;
    // Also the moment the device starts to play, which recordings of a run are measured from.
    Log::write("audio: " + std::to_string(rate) + " Hz, " + std::to_string(deviceChannels_) + " channels, " +
               std::to_string(kBufferFrames) + "-frame mix");
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    // Everything stops before its samples are freed, and the device closes before loops_ goes,
    // since the callback holds pointers into it.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, m] : music_)
        if (m) Mix_FreeMusic(m);
    for (auto& [name, c] : effects_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Opens NAME + extension once; a failure is logged once and remembered as nullptr.
template <class T, class Open>
T* openOnce(std::map<std::string, T*, std::less<>>& opened, const std::filesystem::path& dir, std::string_view name,
            const char* extension, const char* kind, Open open) {
    if (auto it = opened.find(name); it != opened.end()) return it->second;
    const std::filesystem::path file = dir / (std::string(name) + extension);
    T* done = nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::write("audio: " + file.string() + ": no such file; that " + kind + " stays silent");
    } else if (!(done = open(file.c_str()))) {
        Log::write("audio: " + file.string() + ": " + Mix_GetError() + "; that " + kind + " stays silent");
    }
    // Failures are stored too, so a missing file costs one disk check and one log line however
    // often it is named.
    opened.emplace(std::string(name), done);
    return done;
}

} // namespace

Mix_Chunk* MixerAudio::effect(std::string_view sound) {
    return openOnce(effects_, dir_, sound, ".wav", "sound", [](const char* f) { return Mix_LoadWAV(f); });
}

_Mix_Music* MixerAudio::musicFile(std::string_view music) {
    return openOnce(music_, dir_, music, ".ogg", "music", [](const char* f) { return Mix_LoadMUS(f); });
}

void MixerAudio::preload(std::span<const std::string_view> sounds) {
    if (!open_) return;
    for (std::string_view s : sounds) effect(s);
}

void MixerAudio::play(std::string_view sound, float volume) {
    if (!open_ || !soundOn_ || paused_ || volume <= 0.f) return;
    Mix_Chunk* chunk = effect(sound);
    if (!chunk) return;
    // A sound named faster than it ends (a line of coins) keeps two voices: the oldest fades out
    // in a few milliseconds rather than piling up into a drone, or clicking off.
    int voices = 0, oldest = -1;
    for (int ch = kLoopChannels; ch < kChannels; ++ch) {
        // A fading channel still counts as playing for a few milliseconds; skipping it avoids
        // choosing the same voice twice.
        if (!Mix_Playing(ch) || Mix_GetChunk(ch) != chunk || fading_[ch]) continue;
        ++voices;
        if (oldest < 0 || startedAt_[ch] < startedAt_[oldest]) oldest = ch;
    }
    // With a sound on channels 2 (start 5) and 3 (start 6), a third play fades channel 2 and
    // starts on another channel.
    if (voices >= kVoicesPerSound) {
        Mix_FadeOutChannel(oldest, 15);
        fading_[oldest] = true;
    }
    int channel = Mix_PlayChannel(-1, chunk, 0);
    // Every channel busy: the oldest one-shot gives way.
    if (channel < 0) {
        const int busiest = Mix_GroupOldest(-1);
        if (busiest < kLoopChannels) return;
        Mix_HaltChannel(busiest);
        channel = Mix_PlayChannel(busiest, chunk, 0);
    }
    if (channel < 0) return;
    Mix_Volume(channel, mixerVolume(volume));
    startedAt_[channel] = ++starts_;
    // The flag may be left over from the channel's previous sound, which would hide this one from
    // the voice count.
    fading_[channel] = false;
}

void MixerAudio::loop(std::string_view sound, float volume, float pitch) {
    if (!open_ || paused_) return;
    auto it = loops_.find(sound);
    if (volume <= 0.f || !soundOn_) {
        // The entry stays in loops_, so the effect returns to the same channel when it is next
        // asked for.
        if (it != loops_.end() && Mix_Playing(it->second->channel)) Mix_HaltChannel(it->second->channel);
        return;
    }
    Mix_Chunk* chunk = effect(sound);
    if (!chunk) return;
    if (it == loops_.end()) {
        // Entries are never removed: the first two names take channels 0 and 1 for good, and a
        // third held effect is ignored.
        if (static_cast<int>(loops_.size()) >= kLoopChannels) return;
        auto held = std::make_unique<HeldLoop>();
        held->channel = static_cast<int>(loops_.size());
        it = loops_.emplace(std::string(sound), std::move(held)).first;
    }
    HeldLoop& held = *it->second;
    held.pitch.store(pitch, std::memory_order_relaxed);
    Mix_Volume(held.channel, mixerVolume(volume));
    // A sounding loop only takes the new volume and pitch. The fields below are read by the audio
    // thread, so they are written only while the channel is stopped.
    if (Mix_Playing(held.channel)) return;
    held.chunk = chunk;
    held.deviceChannels = deviceChannels_;
    held.position = 0.0;
    // A halted channel loses its effects, so every start registers it again.
    Mix_RegisterEffect(held.channel, pitchEffect, nullptr, &held);
    // Endless looping keeps the channel alive; what is heard comes from pitchEffect, which
    // overwrites these samples.
    Mix_PlayChannel(held.channel, chunk, -1);
}

void MixerAudio::startMusic() {
    if (!open_ || !musicOn_ || musicName_.empty()) return;
    Mix_Music* m = musicFile(musicName_);
    if (!m) return;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    if (Mix_PlayMusic(m, -1) != 0) {
        Log::write("audio: " + musicName_ + ": " + Mix_GetError());
        return;
    }
    musicPlaying_ = true;
    // Music started during a pause is held at once, and setPaused(false) lets it go.
    if (paused_) Mix_PauseMusic();
}

void MixerAudio::playMusic(std::string_view music) {
    // The same name goes through again when nothing plays, for instance after the music was
    // switched off.
    if (music == musicName_ && musicPlaying_) return;
    musicName_ = music;
    if (!open_) return;
    Mix_HaltMusic();
    musicPlaying_ = false;
    startMusic();
}

void MixerAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

void MixerAudio::setSoundOn(bool on) {
    soundOn_ = on;
    // Switching back on restarts nothing here: a held effect returns with its next loop() call.
    if (open_ && !on) Mix_HaltChannel(-1);
}

void MixerAudio::setMusicOn(bool on) {
    if (on == musicOn_) return;
    musicOn_ = on;
    if (!open_) return;
    if (on) {
        // Starts the remembered music from its beginning, as switching off halted it rather than
        // pausing it.
        startMusic();
    } else {
        Mix_HaltMusic();
        musicPlaying_ = false;
    }
}

void MixerAudio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

std::size_t MixerAudio::decodedBytes() const {
    std::size_t total = 0;
    // Files that failed are stored as nullptr and add nothing; music is not counted.
    for (const auto& [name, c] : effects_)
        if (c) total += c->alen;
    return total;
}

} // namespace engine
#endif
