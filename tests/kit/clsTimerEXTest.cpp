// The pausable timer with a callback: resuming waits only the rest of the interval, the full
// interval comes back after it, and the delay, running, repeat and kill rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kit/clsTimerEX.h"
#include "platform/Clock.h"

using pb::Clock;

namespace {

// App time moves in 5 ms frames, so tick times are seen to 5 ms.
void runTo(double ms) {
    while (Clock::nowMs() < ms - 1e-6) Clock::advance(0.005);
}

// Each test starts with the app clock at 1000 ms, so the expected tick times are absolute clock
// readings: a 4000 ms timer started at once would first tick at 5000, not 4000.
class TimerEXTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is static and outlives a test, so it is reset on both sides of each one.
        Clock::reset();
        runTo(1000);
    }
    void TearDown() override { Clock::reset(); }

    std::vector<double> ticks;
    clsTimerEX::Callback record() {
        // Summed steps of 0.005 s are not exact doubles, so the time is rounded to whole
        // milliseconds to let the tests compare with ==. The callback writes into the fixture and
        // must not run after it is gone.
        return [this](pb::TimerEvent&) { ticks.push_back(std::round(Clock::nowMs())); };
    }
};

}  // namespace

TEST_F(TimerEXTest, ResumeWaitsTheRestOfTheIntervalThenTheFullIntervalAgain) {
    clsTimerEX t(4000, record());
    t.start();
    runTo(2500);
    // 1500 of the 4000 ms have been waited, so 2500 remain. Resuming at 9000 gives the first tick
    // at 11500, and the full interval then gives 15500 and 19500.
    t.pause();
    EXPECT_TRUE(t.paused);
    EXPECT_FALSE(t.running());
    runTo(9000);
    EXPECT_TRUE(ticks.empty());
    t.resume();
    EXPECT_FALSE(t.paused);
    runTo(20000);
    EXPECT_EQ(ticks, (std::vector<double>{11500, 15500, 19500}));
    // The shortened interval was for one tick only; the delay reads as the full one again.
    EXPECT_EQ(t.delay(), 4000);
}

TEST_F(TimerEXTest, ResumeWithoutPauseIsAStartOfTheFullInterval) {
    clsTimerEX t(1000, record());
    runTo(1500);
    // The timer was never started, so the 500 ms since it was made don't count: the first tick is
    // a full 1000 ms after this call, at 2500.
    t.resume();
    runTo(3700);
    EXPECT_EQ(ticks, (std::vector<double>{2500, 3500}));
}

TEST_F(TimerEXTest, TwoPausesInOneIntervalStillWaitTheFullIntervalOfRunningTime) {
    clsTimerEX t(4000, record());
    t.start();       // 1000
    runTo(2000);     // 1000 waited
    t.pause();
    runTo(3000);
    t.resume();      // 3000 left
    runTo(4000);     // 1000 more waited
    t.pause();
    runTo(5000);
    t.resume();      // 2000 left
    runTo(10000);
    ASSERT_FALSE(ticks.empty());
    // The second pause has to subtract from what was left, 3000 - 1000 = 2000, which gives 5000 +
    // 2000 = 7000. Subtracting from the full 4000 would give 8000.
    EXPECT_EQ(ticks.front(), 7000);
}

TEST_F(TimerEXTest, ASecondPauseDoesNotCountThePausedTimeAsWaited) {
    clsTimerEX t(4000, record());
    t.start();
    runTo(2500);
    t.pause();
    runTo(5000);
    // Already paused, so this changes nothing and 2500 ms remain. Measured from the start at 1000,
    // all 4000 ms would seem to be used up by now.
    t.pause();
    runTo(9000);
    t.resume();
    runTo(12000);
    EXPECT_EQ(ticks, (std::vector<double>{11500}));
}

TEST_F(TimerEXTest, ARepeatingTimerPausedAfterTicksResumesWithTheRestOfItsCurrentInterval) {
    clsTimerEX t(1000, record());
    t.start();
    runTo(3400);     // ticks at 2000 and 3000, 400 of the third interval waited
    t.pause();
    runTo(5000);
    // The wait is measured from the last tick at 3000, not from the start: 1000 - 400 = 600
    // remain, so the next tick is at 5600 and the one after it at 6600.
    t.resume();
    runTo(6700);
    EXPECT_EQ(ticks, (std::vector<double>{2000, 3000, 5600, 6600}));
}

TEST_F(TimerEXTest, OwnHandlerRunsBeforeTheCallbackAndTheCallbackBeforeOtherListeners) {
    std::vector<std::string> order;
    double delaySeenByCallback = -1;
    // The callback has to reach the timer it is being passed to, which doesn't exist yet. The
    // pointer is filled in before start(), so it is set by the time a tick comes.
    clsTimerEX* self = nullptr;
    clsTimerEX t(1000, [&](pb::TimerEvent&) {
        order.push_back("callback");
        delaySeenByCallback = self->delay();
    });
    self = &t;
    int other = 0;
    // Listens on the inner timer directly, so it hears the same tick that drives the callback and
    // the list shows which ran first.
    t.timer->addTickListener(&other, [&](pb::Timer&) { order.push_back("other"); }, 0);
    t.start();
    runTo(1600);
    // Pausing and resuming at the same moment shortens the interval to 400 ms. Without that the
    // delay would be 1000 throughout, and the last check couldn't tell whether it had been
    // restored before the callback ran.
    t.pause();
    t.resume();      // 400 left
    runTo(2100);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "other"}));
    EXPECT_EQ(delaySeenByCallback, 1000);  // already restored by the own handler
}

TEST_F(TimerEXTest, SettingTheSameDelayKeepsTheRunningIntervalAndANewOneRestartsIt) {
    clsTimerEX t(1000, record());
    t.start();
    runTo(1500);
    // A restart here would move the tick from 2000 to 2500.
    t.setDelay(1000);
    runTo(2100);
    EXPECT_EQ(ticks, (std::vector<double>{2000}));
    runTo(2500);
    t.setDelay(800);  // restarts the current interval
    runTo(4200);
    EXPECT_EQ(ticks, (std::vector<double>{2000, 3300, 4100}));
}

TEST_F(TimerEXTest, RepeatSetsOneIntervalAndTheNextTickRestoresTheFullOne) {
    clsTimerEX t(1000, record());
    t.start();
    runTo(1200);
    // The 300 ms count from this call, not from the start of the interval, so the tick comes at
    // 1500 and not at 1300. The full interval then gives 2500 and 3500.
    t.repeat(300);
    runTo(3600);
    EXPECT_EQ(ticks, (std::vector<double>{1500, 2500, 3500}));
}

TEST_F(TimerEXTest, RunningTrueStartsWithoutTouchingTheIntervalAndFalseStops) {
    clsTimerEX t(1000, record());
    t.start();
    runTo(1500);
    t.repeat(200);  // current interval 200 from now
    t.setRunning(false);
    EXPECT_FALSE(t.running());
    runTo(2000);
    // No tick has come since repeat(200), so the short interval still stands and runs afresh from
    // 2000 to 2200. Putting the full 1000 back here would delay the tick to 3000.
    t.setRunning(true);
    EXPECT_TRUE(t.running());
    EXPECT_EQ(t.delay(), 200);
    runTo(2250);
    EXPECT_EQ(ticks, (std::vector<double>{2200}));
}

TEST_F(TimerEXTest, KillAndDestroyDropTimerAndCallback) {
    auto t = std::make_unique<clsTimerEX>(500, record());
    // A second owner keeps the inner timer alive after the object drops its pointer, so its
    // running state can still be read.
    std::shared_ptr<pb::Timer> held = t->timer;
    t->start();
    runTo(1600);
    t->destroy();  // the timer is not stopped, but no callback runs any more
    EXPECT_EQ(t->timer, nullptr);
    EXPECT_TRUE(held->running());
    runTo(3000);
    EXPECT_EQ(ticks, (std::vector<double>{1500}));
    t->start();    // use after destroy does nothing
    t->resume();
    EXPECT_FALSE(t->running());

    auto k = std::make_unique<clsTimerEX>(500, record());
    held = k->timer;
    k->start();
    // Unlike destroy(), this stops the inner timer before letting go of it.
    k->Kill();
    EXPECT_FALSE(held->running());
    EXPECT_EQ(k->timer, nullptr);
}

TEST_F(TimerEXTest, ACallbackMayDeleteItsTimerObject) {
    std::unique_ptr<clsTimerEX> t;
    int calls = 0;
    t = std::make_unique<clsTimerEX>(100, [&](pb::TimerEvent&) {
        ++calls;
        // Deletes the timer object from inside its own tick, so the tick code must not touch the
        // object's members once the callback returns. Left alive, it would have ticked about five
        // times by 1500.
        t.reset();
    });
    t->start();
    runTo(1500);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t, nullptr);
}
