#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work that other threads hand to the main loop. Any thread may post; the engine runs what has
// arrived, in the order it arrived, at one point of the frame (see Engine). Work posted while the
// queue runs waits for the next frame, so a frame always ends.
class MainLoopQueue {
public:
    void post(std::function<void()> work);
    // Main thread: runs `work` at the first frame at least `seconds` of game time after the
    // current one, after that frame's posted work; work due together runs in posting order.
    void postAfter(double seconds, std::function<void()> work);
    // Main thread only: runs everything posted before the call, then the delayed work due by the
    // game time `now`. Returns how many ran.
    std::size_t runPending(double now = 0.0);
    std::size_t pendingCount() const;
    // How many posted pieces of work have run so far (main thread).
    std::size_t ranCount() const { return ran_; }

private:
    struct Delayed {
        double due;
        std::function<void()> work;
    };

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<Delayed> delayed_;  // main thread; in posting order
    double now_ = 0.0;
    std::size_t ran_ = 0;
};

} // namespace engine
