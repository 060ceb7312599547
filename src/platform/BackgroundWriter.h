// Writes files on one background thread, in order, so a save never waits for the disk on the frame thread.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pb {

/// One writer thread running writes in the order they were queued. A write still waiting is
/// dropped when a newer one for the same key (the file's path) is queued, and the newer one
/// goes to the end: the file always ends as the last text queued for it. A write must not touch
/// app state: it takes everything it writes with it.
class BackgroundWriter {
public:
    /// The app's writer. Made on first use and never destroyed; at the process's normal end
    /// (return from main, exit) everything queued is written before the process goes.
    static BackgroundWriter& shared();

    /// Queues `write` (true when it wrote the file) to run on the writer thread after the writes
    /// queued before it, dropping a write for `key` still waiting. When it fails, `onFailure` runs
    /// on the frame thread: at the next frame (FrameQueue::main()) or in flush(), whichever comes first.
    void queue(const std::string& key, std::function<bool()> write, std::function<void()> onFailure = {});
    /// Waits until every write queued so far has run, then runs the failure calls due. True when
    /// every write that ran since the last flush succeeded. Call from the frame thread (before
    /// reading a file back, and when the app may be ended, as when it goes to the background).
    bool flush();

private:
    BackgroundWriter();
    struct Item {
        std::string key;
        std::function<bool()> write;
        std::function<void()> onFailure;
    };
    void work();
    void waitIdle();
    void reportFailures();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Item> items_;
    bool busy_ = false;   // a write is running
    bool allOk_ = true;   // since the last flush
    std::vector<std::function<void()>> failures_;  // failure calls not run yet
    std::thread thread_;
};

}  // namespace pb
