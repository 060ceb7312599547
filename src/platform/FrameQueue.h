// Hands work from audio, network and decoder threads to the frame thread, run between frames.
#pragma once
#include <condition_variable>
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
    /// while draining waits for the next drain. Returns how many calls ran. While background
    /// work is awaited (see waitsForBackground), first waits until all of it has been posted.
    int drain();
    /// Number of calls waiting.
    size_t pending() const;
    /// Blocks until a call is waiting or `seconds` have passed; true when one is waiting.
    bool waitForWork(double seconds);

    /// Background work that will post its result (a file decoded on a worker): begin on the
    /// frame thread when giving it out, finish from the worker with the call that hands the
    /// result over.
    void beginBackground();
    void finishBackground(std::function<void()> fn);
    /// Background work begun and not yet finished.
    int backgroundPending() const;
    /// Whether drain() first waits for the background work begun so far. On by default: with
    /// virtual time (tests, headless runs) a frame then sees what a worker would have delivered
    /// by then, the same at every run. A host running in real time turns it off, so the frame
    /// thread never waits for a worker and results arrive as they are done.
    void setWaitsForBackground(bool wait);
    bool waitsForBackground() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::function<void()>> items_;
    int background_ = 0;
    bool waitForBackground_ = true;
};

}  // namespace pb
