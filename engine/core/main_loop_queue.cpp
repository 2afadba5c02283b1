/*
 * Collects callbacks in two lists, one guarded by a mutex and one not, and moves what is ready
 * into local lists before running it.
 */
#include "engine/core/main_loop_queue.h"

#include <algorithm>

namespace engine {

void MainLoopQueue::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainLoopQueue::postAfter(double seconds, std::function<void()> work) {
    if (!work) return;
    // Counts from the time last given to runPending: at 5.0, a delay of 2 is due at 7.0.
    delayed_.push_back({now_ + std::max(seconds, 0.0), std::move(work)});
}

std::size_t MainLoopQueue::runPending(double now) {
    now_ = now;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping under the lock lets the work run unlocked, so it can call post without
        // deadlocking.
        batch.swap(pending_);
    }
    // Due work is taken out before any of it runs: what it posts again waits for a later frame.
    std::vector<Delayed> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) { return a.due < b.due; });
    for (auto& work : batch) work();
    for (auto& d : due) d.work();
    const std::size_t ran = batch.size() + due.size();
    ran_ += ran;
    return ran;
}

std::size_t MainLoopQueue::pendingCount() const {
    // Delayed work is not counted.
    std::lock_guard lock(mutex_);
    return pending_.size();
}

} // namespace engine
