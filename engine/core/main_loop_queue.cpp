/*
 * Collects work under a mutex and runs it in batches outside it.
 */
#include "engine/core/main_loop_queue.h"

namespace engine {

void MainLoopQueue::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t MainLoopQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return 0;
        // Swapping empties pending_, so work that posts while running neither deadlocks nor joins
        // this batch.
        batch.swap(pending_);
    }
    ran_ += batch.size();
    for (auto& work : batch) work();
    return batch.size();
}

std::size_t MainLoopQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

} // namespace engine
