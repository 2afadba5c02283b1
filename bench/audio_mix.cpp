// What mixing costs: the audio thread's CPU time for one mix of the mixer's buffer, scaled to a
// 60 Hz frame, while the music, the rolling loop and a burst of effects play at once; and how long
// a press's sound takes from the call to the end of the mix that holds it. SDL's disk driver
// writes to /dev/null at the device's pace. Also reports the decoded effects' memory.
#include <benchmark/benchmark.h>

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <cstdlib>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "content/content_paths.h"
#include "engine/audio/mixer_audio.h"

namespace {

struct MixClock {
    std::mutex lock;
    std::condition_variable ticked;
    double last = -1;
    double cost = 0;
    long mixes = 0;
};
MixClock mixClock;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs on the audio thread after every mix: the CPU it spent since the previous one.
void afterMix(void*, Uint8*, int) {
    const double now = threadCpuSeconds();
    {
        std::lock_guard hold(mixClock.lock);
        if (mixClock.last >= 0) {
            mixClock.cost = now - mixClock.last;
            ++mixClock.mixes;
        }
        mixClock.last = now;
    }
    mixClock.ticked.notify_one();
}

void BM_MixABusyMoment(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    const std::filesystem::path dir = content::findSoundsDir();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".wav") names.push_back(entry.path().stem().string());
    std::vector<std::string_view> views(names.begin(), names.end());

    engine::MixerAudio audio(dir);
    if (!audio.deviceOpen()) {
        state.SkipWithError("no audio device");
        return;
    }
    audio.preload(views);
    Mix_SetPostMix(afterMix, nullptr);
    audio.playMusic("music_play");
    audio.loop("roll", 0.8f, 1.3f);

    const double frameShare = engine::MixerAudio::kRate / 60.0 / engine::MixerAudio::kBufferFrames;
    long seen = 0;
    int n = 0;
    for (auto _ : state) {
        // A busy moment: every effect again every half second.
        if (n++ % 43 == 0)
            for (std::string_view name : views) audio.play(name, 0.7f);
        std::unique_lock hold(mixClock.lock);
        mixClock.ticked.wait(hold, [&] { return mixClock.mixes > seen; });
        seen = mixClock.mixes;
        state.SetIterationTime(mixClock.cost * frameShare);
    }
    Mix_SetPostMix(nullptr, nullptr);
    state.counters["decoded_MiB"] = static_cast<double>(audio.decodedBytes()) / (1024.0 * 1024.0);
    state.counters["buffer_ms"] = 1000.0 * engine::MixerAudio::kBufferFrames / engine::MixerAudio::kRate;
}
BENCHMARK(BM_MixABusyMoment)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// The end of the first mix after a play that carries sound; the device then holds one more
// buffer before the speaker.
std::atomic<bool> listening{false};
std::atomic<std::int64_t> heardAt{0};

void listen(void*, Uint8* stream, int len) {
    if (!listening.load()) return;
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    for (int i = 0; i < len / 2; ++i)
        if (samples[i] != 0) {
            heardAt = std::chrono::steady_clock::now().time_since_epoch().count();
            listening = false;
            return;
        }
}

void BM_PressToMixed(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    engine::MixerAudio audio(content::findSoundsDir());
    if (!audio.deviceOpen()) {
        state.SkipWithError("no audio device");
        return;
    }
    const std::string_view button[] = {"button"};
    audio.preload(button);
    Mix_SetPostMix(listen, nullptr);
    for (auto _ : state) {
        heardAt = 0;
        listening = true;
        const auto pressed = std::chrono::steady_clock::now();
        audio.play("button", 1.f);
        while (listening.load()) std::this_thread::yield();
        const auto heard = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(heardAt.load()));
        state.SetIterationTime(std::chrono::duration<double>(heard - pressed).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the press ends before the next
    }
    Mix_SetPostMix(nullptr, nullptr);
}
BENCHMARK(BM_PressToMixed)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
