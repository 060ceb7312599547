// Cross-thread handoff to the frame thread.
#include "platform/FrameQueue.h"

#include <chrono>

namespace pb {

// Collects callbacks from any thread and runs them on whichever thread calls `drain`. Work arrives
// through `post`, or through a `beginBackground` and `finishBackground` pair that also counts
// unfinished jobs. One mutex guards the list, the count and the wait flag.
FrameQueue& FrameQueue::main() {
    // Never destroyed: a worker or the audio thread may still hand work over while the process
    // exits, after the statics are gone.
    static FrameQueue* q = new FrameQueue;
    return *q;
}

void FrameQueue::post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(fn));
    }
    changed_.notify_all();
}

int FrameQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::unique_lock lock(mutex_);
        // Waiting releases the mutex, so workers can still get in to finish.
        if (waitForBackground_) changed_.wait(lock, [this] { return background_ == 0; });
        // Taking the whole list lets callbacks run unlocked: they may post again, and that work
        // waits for the next drain.
        batch.swap(items_);
    }
    for (auto& fn : batch) fn();
    return static_cast<int>(batch.size());
}

size_t FrameQueue::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

bool FrameQueue::waitForWork(double seconds) {
    std::unique_lock lock(mutex_);
    // Zero or negative seconds only polls.
    if (seconds > 0)
        changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !items_.empty(); });
    return !items_.empty();
}

void FrameQueue::beginBackground() {
    std::lock_guard lock(mutex_);
    ++background_;
}

void FrameQueue::finishBackground(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(fn));
        // Shares one lock with the push, so a drain that sees zero also finds the last result
        // queued.
        --background_;
    }
    changed_.notify_all();
}

int FrameQueue::backgroundPending() const {
    std::lock_guard lock(mutex_);
    return background_;
}

void FrameQueue::setWaitsForBackground(bool wait) {
    {
        std::lock_guard lock(mutex_);
        waitForBackground_ = wait;
    }
    changed_.notify_all();
}

bool FrameQueue::waitsForBackground() const {
    std::lock_guard lock(mutex_);
    return waitForBackground_;
}

}  // namespace pb
