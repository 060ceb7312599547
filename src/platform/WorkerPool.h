// A few worker threads for decoding loaded files off the frame thread.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pb {

/// Jobs run on the workers in the order given, several at once. A job must not touch app state:
/// it hands its result to the frame thread with FrameQueue::main().finishBackground().
class WorkerPool {
public:
    /// The app's pool: one worker per core but one (the frame thread's), at least 1 and at most 4.
    /// Made on first use and kept for the process (workers idle on a condition when there is no work).
    static WorkerPool& shared();

    explicit WorkerPool(int threads);
    /// Finishes the jobs already given, then joins the workers.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void run(std::function<void()> job);
    int threads() const { return int(workers_.size()); }

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace pb
