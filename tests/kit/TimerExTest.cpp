// The pausable timer without a callback: state rules of pause and resume, the rest of the interval
// after a resume and the full interval after that, repeat counts and reset.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/TimerEx.h"
#include "platform/Clock.h"

using pb::Clock;

namespace {

// Takes an absolute clock time in milliseconds and gets there in 5 ms steps. The small tolerance
// stops rounding in the summed steps from adding one step too many.
void runTo(double ms) {
    while (Clock::nowMs() < ms - 1e-6) Clock::advance(0.005);
}

class TimerExTest : public ::testing::Test {
protected:
    // The clock starts at 1000, so the expected ticks are absolute times: a 500 ms timer started
    // at once ticks at 1500.
    void SetUp() override {
        Clock::reset();
        runTo(1000);
    }
    void TearDown() override { Clock::reset(); }

    std::vector<double> ticks;
    // Times are rounded because the clock is a sum of small floating-point steps.
    void listen(TimerEx& t) {
        t.timer->addTickListener(this, [this](pb::Timer&) { ticks.push_back(std::round(Clock::nowMs())); });
    }
};

}  // namespace

TEST_F(TimerExTest, ResumeWaitsTheRestOfTheIntervalAndLaterTicksComeAtTheFullInterval) {
    TimerEx t(500);
    listen(t);
    t.start();
    runTo(1200);
    t.pause();
    EXPECT_TRUE(t.isPaused());
    // A paused timer still counts as running; the two states are not exclusive.
    EXPECT_TRUE(t.isRunning());
    runTo(2000);
    t.resume();
    EXPECT_FALSE(t.isPaused());
    runTo(3400);
    // 200 of 500 ms had passed at the pause, so 300 remain from the resume at 2000: 2300, then
    // every 500.
    EXPECT_EQ(ticks, (std::vector<double>{2300, 2800, 3300}));
}

TEST_F(TimerExTest, PauseAndResumeActOnlyInTheirState) {
    TimerEx t(500);
    listen(t);
    t.pause();  // not running
    EXPECT_FALSE(t.isPaused());
    t.start();
    runTo(1200);
    t.resume();  // running, not paused
    runTo(1600);
    EXPECT_EQ(ticks, (std::vector<double>{1500}));
    t.pause();
    runTo(1700);
    t.pause();  // already paused: the waited time stays 100
    runTo(2000);
    t.resume();
    runTo(2500);
    // The first pause came 100 ms after the tick at 1500, so 400 remain from 2000. Had the second
    // pause counted, the tick would come at 2300.
    EXPECT_EQ(ticks, (std::vector<double>{1500, 2400}));
}

TEST_F(TimerExTest, AfterItsLastTickItStillReadsRunningUntilResetAndThenRunsAgain) {
    TimerEx t(300, 1);
    listen(t);
    t.start();
    runTo(2000);
    EXPECT_EQ(ticks, (std::vector<double>{1300}));
    // The wrapper keeps its own running state, which outlasts the inner timer's last repeat; only
    // reset clears it here.
    EXPECT_TRUE(t.isRunning());
    EXPECT_FALSE(t.timer->running());
    t.reset();
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.timer->currentCount(), 0);
    t.start();
    runTo(3000);
    EXPECT_EQ(ticks, (std::vector<double>{1300, 2300}));
}

TEST_F(TimerExTest, ARepeatByAListenerOnTheResumedTickWins) {
    TimerEx t(500);
    bool repeated = false;
    t.timer->addTickListener(this, [&](pb::Timer&) {
        ticks.push_back(std::round(Clock::nowMs()));
        if (!repeated) {
            repeated = true;
            t.repeat(200);
        }
    });
    t.start();
    runTo(1100);
    t.pause();
    t.resume();  // 400 left: tick at 1500, then the listener's 200
    runTo(1950);
    // After a shortened interval the full 500 ms has to come back, but not over an interval the
    // listener has just set; otherwise the second tick would come at 2000.
    EXPECT_EQ(ticks, (std::vector<double>{1500, 1700, 1900}));
}

TEST_F(TimerExTest, AStartAfterAnAbandonedResumeWaitsAWholeInterval) {
    TimerEx t(4000, 1);
    listen(t);
    t.start();
    runTo(2000);
    t.pause();
    t.resume();  // 3000 left
    runTo(2500);
    t.stop();
    t.start();
    runTo(7000);
    // The shortened 3000 ms must not outlive the stop: 2500 + 4000 = 6500, not 5500.
    EXPECT_EQ(ticks, (std::vector<double>{6500}));
}

TEST_F(TimerExTest, ARepeatingTimerPausedAfterTicksResumesWithTheRestOfItsCurrentInterval) {
    TimerEx t(1000);
    listen(t);
    t.start();
    runTo(3400);
    t.pause();
    runTo(5000);
    t.resume();
    runTo(6700);
    // The waited time counts from the last tick at 3000, not from the start: 400 passed, 600
    // remain, so 5000 + 600 = 5600.
    EXPECT_EQ(ticks, (std::vector<double>{2000, 3000, 5600, 6600}));
}
