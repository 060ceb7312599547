// Delayed calls (cancel by key, calls scheduled during an advance, order) and timers (repeat
// counts, one complete event, setDelay restarts the interval, large steps, listener rules).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DelayedCalls.h"
#include "platform/Log.h"
#include "platform/Timer.h"

using namespace pb;

namespace {
// Three of these frames make 100 ms and thirty make 1 s. The tests count frames on that basis, so
// changing the rate would shift the expected tick counts and due frames.
constexpr double kFrame = 1.0 / 30.0;

// Callbacks run inside Clock::advance, so when this returns the counters and vectors of a test
// already hold the results of those n steps.
void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) Clock::advance(dt);
}

class TimeTest : public ::testing::Test {
protected:
    // The clock is static state shared by the tests. Without a reset, time left by one test would
    // carry into the next, and the first check below needs exactly 0.
    void SetUp() override { Clock::reset(); }
    void TearDown() override { Clock::reset(); }
};
}  // namespace

// ---- Clock ----------------------------------------------------------------------------------

TEST_F(TimeTest, ClockAdvancesOnlyByTheFrameLoopAndIgnoresBadSteps) {
    EXPECT_EQ(Clock::now(), 0.0);
    frames(3);
    EXPECT_NEAR(Clock::now(), 0.1, 1e-12);
    Clock::advance(-1);
    Clock::advance(std::nan(""));
    EXPECT_NEAR(Clock::now(), 0.1, 1e-12);
    // The three good frames and the two refused steps all count: frames() rises by one for each
    // advance here, even when the time does not move.
    EXPECT_EQ(Clock::frames(), 5u);
    // In total 3003 good frames have run, and 3003 / 30 = 100.1 s.
    frames(3000);  // 100 s of frames: the compensated sum does not drift
    EXPECT_NEAR(Clock::now(), 100.1, 1e-9);
    Clock::reset();
    EXPECT_EQ(Clock::now(), 0.0);
}

TEST_F(TimeTest, AdvanceFromInsideAnAdvanceIsIgnored) {
    setTraceQuiet(true);
    int nested = 0;
    // A delay of 0 makes the call due in the next advance, so the inner advance(10) happens while
    // the outer one is still running. If it counted, now() would be about 10.03 instead of one
    // frame.
    DelayedCalls::call(0, [&] {
        Clock::advance(10);
        ++nested;
    });
    frames(1);
    setTraceQuiet(false);
    EXPECT_EQ(nested, 1);
    EXPECT_NEAR(Clock::now(), kFrame, 1e-12);
}

// ---- Delayed calls --------------------------------------------------------------------------

TEST_F(TimeTest, DelayedCallRunsOnceWhenDue) {
    int runs = 0;
    DelayedCalls::call(1.0, [&] { ++runs; });
    // 29 frames are about 0.967 s, one frame short of the due time.
    frames(29);
    EXPECT_EQ(runs, 0);
    frames(1);  // 30 frames of 1/30 s reach 1 s
    EXPECT_EQ(runs, 1);
    frames(60);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(DelayedCalls::pendingCount(), 0u);
}

TEST_F(TimeTest, CancelByKeyRemovesEveryCallOfThatKeyOnly) {
    int owner = 0;  // any address serves as the owner
    std::vector<std::string> ran;
    // A key is the owner's address together with a name. The four calls cover both near misses:
    // the same owner with another name, and the same name with another owner. A match on one half
    // is not enough to cancel.
    DelayedCalls::call(0.2, [&] { ran.push_back("read1"); }, {&owner, "startReading"});
    DelayedCalls::call(0.5, [&] { ran.push_back("read2"); }, {&owner, "startReading"});
    DelayedCalls::call(0.2, [&] { ran.push_back("next"); }, {&owner, "StartNextReader"});
    int other = 0;
    DelayedCalls::call(0.2, [&] { ran.push_back("other"); }, {&other, "startReading"});
    EXPECT_EQ(DelayedCalls::pending({&owner, "startReading"}), 2u);
    EXPECT_EQ(DelayedCalls::cancel(CallKey{&owner, "startReading"}), 2u);
    EXPECT_EQ(DelayedCalls::cancel(CallKey{}), 0u);  // an empty key cancels nothing
    // One second passes both 0.2 and 0.5, so a cancelled call that was still queued would show up
    // in the list.
    frames(30);
    EXPECT_EQ(ran, (std::vector<std::string>{"next", "other"}));
}

TEST_F(TimeTest, CancelByOwnerAndByHandle) {
    int a = 0, b = 0;
    int runs = 0;
    DelayedCalls::call(0.1, [&] { ++runs; }, {&a, "x"});
    DelayedCalls::call(0.1, [&] { ++runs; }, {&a, "y"});
    // The weights 1, 10 and 100 make the sum tell which calls ran. A result of 100 means just the
    // unkeyed one did.
    auto h = DelayedCalls::call(0.1, [&] { runs += 10; }, {&b, "x"});
    auto kept = DelayedCalls::call(0.1, [&] { runs += 100; });
    // cancelOwner ignores the name, so both "x" and "y" of a go. The "x" of b stays pending, which
    // is why cancelling by its handle still returns true below.
    EXPECT_EQ(DelayedCalls::cancelOwner(&a), 2u);
    EXPECT_TRUE(DelayedCalls::cancel(h));
    // The handle's call is gone after the first cancel, so a repeated cancel is harmless and
    // reports false.
    EXPECT_FALSE(DelayedCalls::cancel(h));
    EXPECT_TRUE(DelayedCalls::isPending(kept));
    frames(5);
    EXPECT_EQ(runs, 100);
    EXPECT_FALSE(DelayedCalls::isPending(kept));
}

TEST_F(TimeTest, CallScheduledDuringAnAdvanceRunsNoEarlierThanTheNextAdvance) {
    std::vector<std::string> ran;
    DelayedCalls::call(0, [&] {
        ran.push_back("first");
        DelayedCalls::call(0, [&] { ran.push_back("second"); });
        // A negative delay gains nothing over 0: the call still waits for the next advance and
        // runs after "second", which was scheduled before it. Ordering by a raw due time of now -
        // 5 would put "third" first.
        DelayedCalls::call(-5, [&] { ran.push_back("third"); });
    });
    EXPECT_TRUE(ran.empty());  // never during call()
    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(TimeTest, DueCallsRunInDueOrderThenSchedulingOrder) {
    std::vector<int> ran;
    DelayedCalls::call(0.3, [&] { ran.push_back(3); });
    DelayedCalls::call(0.1, [&] { ran.push_back(1); });
    DelayedCalls::call(0.2, [&] { ran.push_back(2); });
    // This ties with the earlier 0.1 call, so scheduling order decides and 11 follows 1.
    DelayedCalls::call(0.1, [&] { ran.push_back(11); });
    Clock::advance(1.0);  // one large step covers all
    EXPECT_EQ(ran, (std::vector<int>{1, 11, 2, 3}));
}

TEST_F(TimeTest, CallCancelledByAnEarlierCallOfTheSamePassDoesNotRun) {
    int owner = 0;
    std::vector<std::string> ran;
    // Both calls are due in the same advance and this one was scheduled first. The cancel
    // therefore hits a call that is already due, so a pass must check that each call is still
    // wanted right before running it.
    DelayedCalls::call(0.1, [&] {
        ran.push_back("a");
        DelayedCalls::cancel(CallKey{&owner, "b"});
    });
    DelayedCalls::call(0.1, [&] { ran.push_back("b"); }, {&owner, "b"});
    frames(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
}

TEST_F(TimeTest, GuardedCallIsSkippedWhenItsOwnerIsGone) {
    auto owner = std::make_shared<int>(0);
    int runs = 0;
    DelayedCalls::callGuarded(0.1, owner, [&] { ++runs; });
    // The first call is due on frame 3 and finds the owner alive. This one is due at 0.5 s, after
    // the owner is released. The scheduler must not keep the owner alive itself, or the guard
    // would never fail and runs would reach 2.
    DelayedCalls::callGuarded(0.5, owner, [&] { ++runs; });
    frames(4);
    EXPECT_EQ(runs, 1);
    owner.reset();
    frames(30);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimeTest, DelayedCallsGoOnWithoutAnyAppPause) {
    // The app's pause does not reach the clock: only the frame loop's advance matters.
    int runs = 0;
    DelayedCalls::call(2.0, [&] { ++runs; });
    frames(60);
    EXPECT_EQ(runs, 1);
}

// ---- Timers ---------------------------------------------------------------------------------

TEST_F(TimeTest, TimerTicksItsRepeatCountThenCompletesExactlyOnce) {
    Timer t(100, 3);
    int ticks = 0, completes = 0;
    std::vector<bool> runningAtTick;
    t.addTickListener(&ticks, [&](Timer& tm) {
        ++ticks;
        // On the last tick the timer already reports that it is not running, hence true, true,
        // false. Tick listeners can use this to recognise the final tick before the complete event
        // comes.
        runningAtTick.push_back(tm.running());
    });
    t.addCompleteListener(&completes, [&](Timer& tm) {
        ++completes;
        EXPECT_EQ(tm.currentCount(), 3);
    });
    t.start();
    frames(2);  // 67 ms
    EXPECT_EQ(ticks, 0);
    frames(1);  // 100 ms
    EXPECT_EQ(ticks, 1);
    // Two more seconds would allow 20 further ticks, so the count of 3 and the single completion
    // show that the timer really stopped.
    frames(60);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t.currentCount(), 3);
    EXPECT_FALSE(t.running());
    EXPECT_EQ(runningAtTick, (std::vector<bool>{true, true, false}));
}

TEST_F(TimeTest, TimerWithRepeatZeroRunsForEver) {
    // Leaving out the repeat count gives an endless timer. 300 frames at three frames per tick
    // give the 100 ticks expected below.
    Timer t(100);
    int ticks = 0, completes = 0;
    t.addTickListener(&ticks, [&](Timer&) { ++ticks; });
    t.addCompleteListener(&completes, [&](Timer&) { ++completes; });
    t.start();
    frames(300);  // 10 s
    EXPECT_EQ(ticks, 100);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.running());
}

TEST_F(TimeTest, LargeStepDeliversEveryDueTickAndOneComplete) {
    Timer forever(100), three(100, 3);
    int a = 0, b = 0, done = 0;
    forever.addTickListener(&a, [&](Timer&) { ++a; });
    three.addTickListener(&b, [&](Timer&) { ++b; });
    three.addCompleteListener(&done, [&](Timer&) { ++done; });
    forever.start();
    three.start();
    // Ticks are due at 100, 200, 300, 400 and 500 ms, so the endless timer gets five calls within
    // one advance. The other one is cut off by its repeat count at three and then completes.
    Clock::advance(0.55);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(done, 1);
    // Ticks stay on the grid set by start(). Counting the interval from the end of the large step
    // would put the next tick at 650 ms, and a would still be 5.
    Clock::advance(0.05);  // 600 ms: the next tick keeps the timer's own rhythm
    EXPECT_EQ(a, 6);
}

TEST_F(TimeTest, HugeStepIsBoundedAndTheTimerGoesOnFromNow) {
    Timer t(1);
    int ticks = 0;
    t.addTickListener(&ticks, [&](Timer&) { ++ticks; });
    t.start();
    Clock::advance(60);  // 60000 due ticks
    // The cap limits how many ticks one advance can deliver. The remaining due ticks are dropped
    // rather than queued: the next one is set at 60000 + 1 ms, so later frames do not work off a
    // backlog.
    EXPECT_EQ(ticks, Timer::kMaxTicksPerAdvance);
    EXPECT_NEAR(t.nextTickMs(), 60001, 1e-6);
}

TEST_F(TimeTest, TicksOfSeveralTimersComeInTimeOrderWithinOneStep) {
    Timer slow(300), fast(100);
    std::vector<std::string> order;
    slow.addTickListener(&order, [&](Timer&) { order.push_back("slow"); });
    fast.addTickListener(&order, [&](Timer&) { order.push_back("fast"); });
    slow.start();
    fast.start();
    // Due are fast at 100, 200 and 300 ms and slow at 300 ms. The ticks are merged by due time
    // across timers instead of finishing one timer before the next, and at the shared 300 ms slow
    // goes first.
    Clock::advance(0.35);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "fast", "slow", "fast"}));
}

TEST_F(TimeTest, SetDelayOnARunningTimerRestartsTheCurrentInterval) {
    Timer t(1000);
    std::vector<double> at;
    t.addTickListener(&at, [&](Timer&) { at.push_back(Clock::nowMs()); });
    t.start();
    frames(18);  // 600 ms
    t.setDelay(500);
    frames(14);  // 1067 ms: neither the old 1000 ms nor 600 + ... yet
    EXPECT_TRUE(at.empty());
    frames(1);  // 1100 ms = 600 + 500
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 1100, 1e-6);
    frames(15);  // 1600 ms
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1], 1600, 1e-6);
}

TEST_F(TimeTest, SetDelayOnAStoppedTimerOnlySetsTheInterval) {
    Timer t(1000);
    int ticks = 0;
    t.addTickListener(&ticks, [&](Timer&) { ++ticks; });
    // Had this started the timer, the second that follows would have brought five ticks.
    t.setDelay(200);
    frames(30);
    EXPECT_EQ(ticks, 0);
    t.start();
    frames(6);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimeTest, ListenerRestoringTheIntervalAtATick) {
    // clsTimerEX: resumed with a shortened interval; its own tick handler restores the full one.
    Timer t(300);
    std::vector<double> at;
    t.addTickListener(
        &t,
        [&](Timer& tm) {
            // Called within the tick at 300 ms, setDelay starts the new interval from that tick,
            // giving 800 and 1300. The highest int priority makes this handler run before the
            // recording listener.
            if (tm.delay() != 500) tm.setDelay(500);
        },
        0x7fffffff);
    t.addTickListener(&at, [&](Timer&) { at.push_back(Clock::nowMs()); });
    t.start();
    frames(60);  // 2 s
    ASSERT_GE(at.size(), 3u);
    EXPECT_NEAR(at[0], 300, 1e-6);
    EXPECT_NEAR(at[1], 800, 1e-6);
    EXPECT_NEAR(at[2], 1300, 1e-6);
}

TEST_F(TimeTest, StopKeepsTheCountStartContinuesResetRewinds) {
    Timer t(100, 5);
    int ticks = 0, completes = 0;
    t.addTickListener(&ticks, [&](Timer&) { ++ticks; });
    t.addCompleteListener(&completes, [&](Timer&) { ++completes; });
    t.start();
    frames(7);  // 233 ms: 2 ticks
    t.stop();
    EXPECT_EQ(t.currentCount(), 2);
    frames(30);
    EXPECT_EQ(ticks, 2);
    t.start();  // the next tick one interval from now, counting on
    frames(3);
    EXPECT_EQ(t.currentCount(), 3);
    // Three of five ticks have been delivered, so this run never completes. After the rewind the
    // timer gives a full five again, which explains 3 + 5 ticks and one completion.
    t.reset();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 0);
    t.start();
    frames(30);
    EXPECT_EQ(ticks, 3 + 5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TimeTest, StartingARunningTimerChangesNothing) {
    Timer t(100);
    int ticks = 0;
    t.addTickListener(&ticks, [&](Timer&) { ++ticks; });
    t.start();
    frames(2);
    // This comes at 67 ms. If it restarted the interval, the tick would move to 167 ms and the
    // next frame would see none.
    t.start();
    frames(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimeTest, IntervalZeroTicksOncePerAdvance) {
    // With no interval, repeated due times would never move past now, so the timer is limited to
    // one tick for each advance.
    Timer t(0);
    int ticks = 0;
    t.addTickListener(&ticks, [&](Timer&) { ++ticks; });
    t.start();
    frames(5);
    EXPECT_EQ(ticks, 5);
}

TEST_F(TimeTest, ListenersRunByPriorityDuplicatesIgnoredWeakOnesDropped) {
    Timer t(100);
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0;
    t.addTickListener(&a, [&](Timer&) { order.push_back("a0"); });
    t.addTickListener(&b, [&](Timer&) { order.push_back("b1"); }, 1);
    // The first registration wins as a whole: neither the new function nor the priority 5 replaces
    // what &a already has, so "a0" still runs after "b1".
    t.addTickListener(&a, [&](Timer&) { order.push_back("dup"); }, 5);  // same key: ignored
    auto owner = std::make_shared<int>(0);
    t.addTickListener(&c, [&](Timer&) { order.push_back("weak"); }, 0, owner);
    t.start();
    frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "a0", "weak"}));
    order.clear();
    // The timer holds this owner weakly, so releasing it here is enough to drop the "weak"
    // listener without a remove call.
    owner.reset();
    t.removeTickListener(&b);
    frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"a0"}));
}

TEST_F(TimeTest, ListenerRemovedBeforeItsTurnIsNotCalled) {
    Timer t(100);
    std::vector<std::string> order;
    int a = 0, b = 0;
    t.addTickListener(&a, [&](Timer& tm) {
        order.push_back("a");
        // Removal takes effect within the running dispatch: b was added later at the same
        // priority, so its turn is still to come and must be skipped.
        tm.removeTickListener(&b);
    });
    t.addTickListener(&b, [&](Timer&) { order.push_back("b"); });
    t.start();
    frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
}

TEST_F(TimeTest, TimerDestroyedByItsOwnListener) {
    // Kill() of the wrapper drops the timer from inside its tick.
    auto shared = Timer::create(100);
    int ticks = 0;
    shared->addTickListener(&ticks, [&](Timer&) {
        ++ticks;
        // This gives up the test's reference while the timer is still delivering the tick, so the
        // delivery must cope with its timer going away under it.
        shared.reset();
    });
    shared->start();
    auto owned = std::make_unique<Timer>(100, 1);
    // With a repeat count of 1 this tick is also the last, and the complete event would follow at
    // once. The unique_ptr deletes the timer immediately, so nothing of it may be touched after
    // the listener returns. A completion would raise ticks to 101.
    owned->addTickListener(&ticks, [&](Timer&) { owned.reset(); });
    owned->addCompleteListener(&ticks, [&](Timer&) { ticks += 100; });
    owned->start();
    frames(30);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(shared);
    EXPECT_FALSE(owned);
}

TEST_F(TimeTest, ThrowingListenerIsLoggedAndTheTimerGoesOn) {
    std::vector<std::string> log;
    setTraceQuiet(true);
    setTraceHook([&](const std::string& l) { log.push_back(l); });
    Timer t(100, 2);
    int completes = 0;
    t.addTickListener(&t, [](Timer&) { throw std::runtime_error("tick trouble"); });
    t.addCompleteListener(&completes, [&](Timer&) { ++completes; });
    t.start();
    frames(10);
    // The hook refers to the local log and is set globally, so it must be removed before log goes
    // out of scope.
    setTraceHook(nullptr);
    setTraceQuiet(false);
    EXPECT_EQ(t.currentCount(), 2);
    EXPECT_EQ(completes, 1);
    // One entry for each of the two throwing ticks. The exception stays inside the dispatch, so
    // the count and the completion go on as usual.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("tick trouble"), std::string::npos);
}

TEST_F(TimeTest, ClockResetStopsTimers) {
    Timer t(100);
    t.start();
    // The Timer object survives the reset but is no longer running, and has to be started again to
    // tick.
    Clock::reset();
    EXPECT_FALSE(t.running());
}
