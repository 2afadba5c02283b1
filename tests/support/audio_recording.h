#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace testsupport {

// What SDL's disk audio driver wrote: 16-bit stereo at 44.1 kHz, the mixer's format, read whole.
struct AudioRecording {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    std::vector<std::int16_t> samples;

    static AudioRecording read(const std::filesystem::path& file) {
        AudioRecording r;
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        r.samples.resize(bytes.size() / sizeof(std::int16_t));
        for (std::size_t i = 0; i < r.samples.size(); ++i)
            r.samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                                     (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
        return r;
    }

    double seconds() const { return static_cast<double>(samples.size()) / (kRate * kChannels); }

    // Peak of the left channel over [from, to) seconds, 0 to 1.
    double peak(double from, double to) const {
        double top = 0;
        for (std::size_t f = frame(from); f < frame(to); ++f) top = std::max(top, std::abs(samples[f * kChannels] / 32768.0));
        return top;
    }
    bool silent() const { return peak(0, seconds()) == 0; }

    // Where sound starts after `from` seconds, or a negative value when it stays silent.
    double firstSound(double from = 0) const {
        for (std::size_t f = frame(from); f < frame(seconds()); ++f)
            if (samples[f * kChannels] != 0) return static_cast<double>(f) / kRate;
        return -1;
    }

    // The stretches with sound, merged across gaps shorter than `gap` seconds.
    struct Span {
        double from, to;
    };
    std::vector<Span> sounding(double gap = 0.05) const {
        std::vector<Span> spans;
        const std::size_t frames = frame(seconds());
        for (std::size_t f = 0; f < frames; ++f) {
            if (samples[f * kChannels] == 0) continue;
            const double t = static_cast<double>(f) / kRate;
            if (!spans.empty() && t - spans.back().to < gap) spans.back().to = t;
            else spans.push_back({t, t});
        }
        return spans;
    }

    // How strongly the left channel holds `hz` over [from, to): the Goertzel magnitude of the
    // stretch against its own mean level, so a tone stands out of other sound.
    double toneShare(double hz, double from, double to) const {
        const std::size_t a = frame(from), b = frame(to);
        if (b <= a) return 0;
        const double w = 2 * std::numbers::pi * hz / kRate;
        double s1 = 0, s2 = 0, energy = 0;
        for (std::size_t f = a; f < b; ++f) {
            const double x = samples[f * kChannels] / 32768.0;
            energy += x * x;
            const double s = x + 2 * std::cos(w) * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
        const double n = static_cast<double>(b - a);
        return energy > 0 ? power / (energy * n / 2) : 0;
    }

    // Sign changes a second of the left channel over [from, to): twice a pure tone's frequency.
    double crossingsPerSecond(double from, double to) const {
        int count = 0;
        for (std::size_t f = frame(from) + 1; f < frame(to); ++f)
            if ((samples[(f - 1) * kChannels] < 0) != (samples[f * kChannels] < 0)) ++count;
        return count / (to - from);
    }

private:
    std::size_t frame(double t) const {
        const std::size_t total = samples.size() / kChannels;
        const auto f = static_cast<std::size_t>(std::max(0.0, t) * kRate);
        return std::min(f, total);
    }
};

// A mono 16-bit WAV of a sine of `hz` for `seconds` at 44.1 kHz and amplitude `level`.
inline void writeSineWav(const std::filesystem::path& file, double hz, double seconds, double level = 0.5) {
    const int rate = 44100;
    const auto n = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.put(static_cast<char>(v >> (8 * i))); };
    out << "RIFF";
    u32(36 + 2 * n);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(2 * n);
    for (std::uint32_t i = 0; i < n; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(level * 32767 * std::sin(2 * std::numbers::pi * hz * i / rate)))));
}

} // namespace testsupport
