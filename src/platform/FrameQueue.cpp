// Cross-thread handoff to the frame thread.
#include "platform/FrameQueue.h"

namespace pb {

FrameQueue& FrameQueue::main() {
    static FrameQueue q;
    return q;
}

void FrameQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(fn));
}

int FrameQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(items_);
    }
    for (auto& fn : batch) fn();
    return static_cast<int>(batch.size());
}

size_t FrameQueue::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace pb
