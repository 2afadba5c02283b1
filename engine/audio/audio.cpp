/*
 * Keeps what the game asks for in lists instead of sounding it, so it can be counted or looked up
 * later. One-shots are appended on each call, while a held effect has one entry that later calls
 * overwrite.
 */
#include "engine/audio/audio.h"

#include <algorithm>

namespace engine {

void RecordingAudio::preload(std::span<const std::string_view> sounds) {
    for (std::string_view s : sounds) preloaded_.emplace_back(s);
}

void RecordingAudio::play(std::string_view sound, float) { played_.emplace_back(sound); }

void RecordingAudio::loop(std::string_view sound, float volume, float pitch) {
    for (Loop& l : loops_) {
        if (l.sound == sound) {
            l.volume = volume;
            l.pitch = pitch;
            return;
        }
    }
    loops_.push_back({std::string(sound), volume, pitch});
}

void RecordingAudio::playMusic(std::string_view music) { music_ = music; }

int RecordingAudio::playCount(std::string_view sound) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), sound));
}

// The pointer reaches into loops_, so a later loop() that adds a sound may invalidate it.
const RecordingAudio::Loop* RecordingAudio::lastLoop(std::string_view sound) const {
    for (const Loop& l : loops_)
        if (l.sound == sound) return &l;
    return nullptr;
}

} // namespace engine
