#pragma once

#include <chrono>
#include <string>

#include "engine/scene/component.h"

namespace engine {

class Text;
class World;

// The on-screen frame-rate counter: frames a second of wall-clock time over the last half
// second and the slowest frame in it ("60 fps 16.7 ms, slowest 18.2 ms"), in the bottom-left
// corner over everything else. Kept across scene loads.
class FrameRateCounter : public Component {
public:
    static constexpr const char* kRootName = "FrameRateCounter";
    static constexpr const char* kSortingLayer = "FrameRateCounter";
    static constexpr double kWindowSeconds = 0.5;

    // Puts a counter on screen; a second call returns the first counter.
    static FrameRateCounter& show(World& world);

    void update() override;
    // Counts one frame that took `seconds`; the label changes once a window is full.
    void addFrame(double seconds);
    const std::string& label() const { return label_; }

private:
    Text* text_ = nullptr;
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
    double windowSeconds_ = 0.0;
    double slowest_ = 0.0;
    int frames_ = 0;
    std::string label_;
};

} // namespace engine
