#pragma once

namespace GameFramework::Lerping {

// A countdown advanced by its owner's frame time.
class WaitForTime {
public:
    void start(float seconds) {
        this->seconds = seconds;
        elapsed = 0.0f;
    }
    // Counts deltaTime and tells whether the span has passed.
    bool update(float deltaTime) {
        elapsed += deltaTime;
        return elapsed >= seconds;
    }

private:
    float seconds = 0.0f;
    float elapsed = 0.0f;
};

} // namespace GameFramework::Lerping
