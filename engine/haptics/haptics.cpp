/*
 * Calls are recorded for tests: a failing initialize or release is still counted but leaves
 * initialized_ alone, and a failing play records nothing.
 */
#include "engine/haptics/haptics.h"

#include <stdexcept>

namespace engine {

void RecordingHaptics::failIfAsked() const {
    if (!failure_.empty()) throw std::runtime_error(failure_);
}

void RecordingHaptics::initialize() {
    ++initializeCount_;
    failIfAsked();
    initialized_ = true;
}

void RecordingHaptics::release() {
    ++releaseCount_;
    failIfAsked();
    initialized_ = false;
}

void RecordingHaptics::play(HapticImpact impact) {
    failIfAsked();
    played_.push_back(impact);
}

} // namespace engine
