// Hands work from audio, network and decoder threads to the frame thread, run between frames.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace pb {

class FrameQueue {
public:
    /// The one queue the frame loop drains.
    static FrameQueue& main();
    /// Queues `fn` to run on the frame thread at the next drain; safe from any thread.
    void post(std::function<void()> fn);
    /// Runs everything queued so far (called by the frame loop between frames); work posted
    /// while draining waits for the next drain. Returns how many calls ran.
    int drain();
    /// Number of calls waiting.
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
};

}  // namespace pb
