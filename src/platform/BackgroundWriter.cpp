// The one writer thread for saves made on the frame thread.
#include "platform/BackgroundWriter.h"

#include <algorithm>
#include <cstdlib>

#include "platform/FrameQueue.h"

namespace pb {

BackgroundWriter& BackgroundWriter::shared() {
    // Never destroyed: the exit handler below and a write still running at exit need it. The
    // handler only waits (no failure calls: the app that would log them may be gone by then);
    // a write that fails then still traces its own line.
    static BackgroundWriter* writer = [] {
        auto* w = new BackgroundWriter;
        std::atexit([] { shared().waitIdle(); });
        return w;
    }();
    return *writer;
}

BackgroundWriter::BackgroundWriter() : thread_([this] { work(); }) {}

void BackgroundWriter::queue(const std::string& key, std::function<bool()> write, std::function<void()> onFailure) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(items_, [&](const Item& item) { return item.key == key; });
        items_.push_back({key, std::move(write), std::move(onFailure)});
    }
    wake_.notify_one();
}

bool BackgroundWriter::flush() {
    waitIdle();
    bool ok;
    {
        std::lock_guard lock(mutex_);
        ok = allOk_;
        allOk_ = true;
    }
    reportFailures();
    return ok;
}

void BackgroundWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return items_.empty() && !busy_; });
}

void BackgroundWriter::reportFailures() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(failures_);
    }
    for (auto& fn : due) fn();
}

void BackgroundWriter::work() {
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !items_.empty(); });
            item = std::move(items_.front());
            items_.pop_front();
            busy_ = true;
        }
        const bool ok = item.write();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            if (!ok) allOk_ = false;
            if (!ok && item.onFailure) {
                failures_.push_back(std::move(item.onFailure));
                // Posted before a flush can return, so no call arrives after the flush that ran it.
                FrameQueue::main().post([] { shared().reportFailures(); });
            }
        }
        idle_.notify_all();
    }
}

}  // namespace pb
