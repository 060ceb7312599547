// The background writer: order, a newer write replacing one still waiting, and failures reported
// on the frame thread.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/BackgroundWriter.h"
#include "platform/FrameQueue.h"

namespace {

using pb::BackgroundWriter;

// What the writes ran, and on which thread.
struct Runs {
    std::mutex mutex;
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;
    std::function<bool()> write(const std::string& name) {
        return [this, name] {
            std::lock_guard lock(mutex);
            names.push_back(name);
            threads.push_back(std::this_thread::get_id());
            return true;
        };
    }
};

// Keeps the writer busy until released, so what is queued meanwhile waits.
struct Hold {
    std::promise<void> release;
    Hold() {
        BackgroundWriter::shared().queue("held", [done = release.get_future().share()] {
            done.wait();
            return true;
        });
    }
};

TEST(BackgroundWriterTest, WritesRunInOrderOnOneThreadAndANewerWriteReplacesOneStillWaiting) {
    auto& writer = BackgroundWriter::shared();
    ASSERT_TRUE(writer.flush());
    Runs runs;
    {
        Hold hold;
        for (const char* name : {"a1", "b1", "a2", "c1", "a3", "b2"}) writer.queue(std::string(1, name[0]), runs.write(name));
        hold.release.set_value();
    }
    EXPECT_TRUE(writer.flush());
    // Each key's last write, in the order those were queued.
    EXPECT_EQ(runs.names, (std::vector<std::string>{"c1", "a3", "b2"}));
    for (auto id : runs.threads) {
        EXPECT_NE(id, std::this_thread::get_id()) << "a write ran on the queuing thread";
        EXPECT_EQ(id, runs.threads.front()) << "writes ran on more than one thread";
    }

    // Without a hold nothing is dropped that has not been replaced: every key's last write runs.
    runs.names.clear();
    for (int i = 0; i < 100; ++i) writer.queue("k" + std::to_string(i % 7), runs.write(std::to_string(i)));
    EXPECT_TRUE(writer.flush());
    ASSERT_GE(runs.names.size(), 7u);
    std::vector<std::string> last(runs.names.end() - 7, runs.names.end());
    EXPECT_EQ(last, (std::vector<std::string>{"93", "94", "95", "96", "97", "98", "99"}));
}

TEST(BackgroundWriterTest, AFailedWriteMakesTheNextFlushFalseAndReportsOnceOnTheFrameThread) {
    auto& writer = BackgroundWriter::shared();
    ASSERT_TRUE(writer.flush());
    pb::FrameQueue::main().drain();
    struct Case {
        const char* what;
        bool frameFirst;  // a frame's drain comes before the flush
    };
    for (const Case c : {Case{"flushed", false}, Case{"a frame first", true}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::thread::id> reported;
        writer.queue("bad", [] { return false; }, [&] { reported.push_back(std::this_thread::get_id()); });
        writer.queue("good", [] { return true; });
        if (c.frameFirst) {
            ASSERT_TRUE(pb::FrameQueue::main().waitForWork(30));
            pb::FrameQueue::main().drain();
            EXPECT_EQ(reported.size(), 1u);
        }
        EXPECT_FALSE(writer.flush()) << "a later good write does not hide the failure";
        pb::FrameQueue::main().drain();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], std::this_thread::get_id());
        EXPECT_TRUE(writer.flush()) << "nothing failed since the last flush";
    }
}

}  // namespace
