#include "engine/haptics/haptics.h"

#include <stdexcept>

namespace engine {

namespace {
struct HapticsState {
    Haptics::Device device;
    bool initialized = false;
    std::vector<HapticImpact> played;
    int initializeCount = 0;
    int releaseCount = 0;
    std::string failure;
};
HapticsState& state() {
    static HapticsState s;
    return s;
}
void failIfAsked() {
    if (!state().failure.empty()) throw std::runtime_error(state().failure);
}
} // namespace

void Haptics::initialize() {
    auto& s = state();
    ++s.initializeCount;
    failIfAsked();
    if (s.device.open) s.device.open();
    s.initialized = true;
}

void Haptics::release() {
    auto& s = state();
    ++s.releaseCount;
    failIfAsked();
    if (s.device.close) s.device.close();
    s.initialized = false;
}

void Haptics::play(HapticImpact impact) {
    auto& s = state();
    failIfAsked();
    // The record is for tests; a long session must not grow it without bound.
    if (s.played.size() >= 4096) s.played.erase(s.played.begin(), s.played.begin() + 2048);
    s.played.push_back(impact);
    if (s.device.play) s.device.play(impact);
}

void Haptics::setDevice(Device device) { state().device = std::move(device); }
void Haptics::clearDevice() { state().device = {}; }
bool Haptics::initialized() { return state().initialized; }
std::vector<HapticImpact> Haptics::played() { return state().played; }
int Haptics::initializeCount() { return state().initializeCount; }
int Haptics::releaseCount() { return state().releaseCount; }
void Haptics::setFailure(std::string message) { state().failure = std::move(message); }

void Haptics::resetRecord() {
    auto& s = state();
    s.played.clear();
    s.initializeCount = 0;
    s.releaseCount = 0;
    s.failure.clear();
}

} // namespace engine
