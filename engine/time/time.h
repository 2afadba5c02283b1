#pragma once

#include <cstdint>

namespace engine {

// Game time: advanced once per frame by the frame's elapsed seconds.
class Time {
public:
    float deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    std::uint64_t frameCount() const { return frameCount_; }
    // Frames per second the windowed loop aims at; 0 or less means as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    void advance(float deltaTime) {
        deltaTime_ = deltaTime;
        time_ += deltaTime;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    double time_ = 0.0;
    std::uint64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
};

} // namespace engine
