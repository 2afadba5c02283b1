#pragma once

#include <string>
#include <vector>

#include "engine/core/locator.h"

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };

// The platform's haptics facility, a service found through Locator<Haptics>: SDL rumble in a
// windowed run (RumbleHaptics), nothing otherwise. Failures are thrown as std::runtime_error for the caller to
// handle.
class Haptics {
public:
    class Null;

    virtual ~Haptics() = default;
    virtual void initialize() = 0;
    virtual void release() = 0;
    virtual void play(HapticImpact impact) = 0;
};

class Haptics::Null final : public Haptics {
public:
    void initialize() override {}
    void release() override {}
    void play(HapticImpact) override {}
};

// Records what was asked of it, so tests can read what was played; can be told to fail.
class RecordingHaptics final : public Haptics {
public:
    void initialize() override;
    void release() override;
    void play(HapticImpact impact) override;

    bool initialized() const { return initialized_; }
    const std::vector<HapticImpact>& played() const { return played_; }
    int initializeCount() const { return initializeCount_; }
    int releaseCount() const { return releaseCount_; }
    // Makes every call throw with `message` (empty: no failure).
    void setFailure(std::string message) { failure_ = std::move(message); }

private:
    void failIfAsked() const;

    bool initialized_ = false;
    std::vector<HapticImpact> played_;
    int initializeCount_ = 0;
    int releaseCount_ = 0;
    std::string failure_;
};

} // namespace engine
