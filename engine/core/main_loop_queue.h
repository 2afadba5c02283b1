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
    // Main thread only: runs everything posted before the call. Returns how many ran.
    std::size_t runPending();
    std::size_t pendingCount() const;
    // How many posted pieces of work have run so far (main thread).
    std::size_t ranCount() const { return ran_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::size_t ran_ = 0;
};

} // namespace engine
