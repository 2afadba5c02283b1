#pragma once

#include <cstdint>

namespace engine {

// Game time: advanced once per frame by the frame's elapsed seconds.
class Time {
public:
    float deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    // Seconds of every frame stepped, the player's pause included: the clock of input scripts and
    // screenshots, which go on while the game's time stands still.
    double runTime() const { return runTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    // Frames per second the windowed loop aims at; 0 or less means as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    void advance(float deltaTime, float frameTime) {
        deltaTime_ = deltaTime;
        time_ += deltaTime;
        runTime_ += frameTime;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    double time_ = 0.0;
    double runTime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
};

} // namespace engine
