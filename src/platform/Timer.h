// The platform's repeating timer: an interval in milliseconds, a repeat count (0: for ever), a
// running flag and a tick count, driven by Clock::advance on the app's one thread. Ticks are
// events (TimerEvent::TIMER, then TimerEvent::TIMER_COMPLETE when the count is reached) delivered
// through the EventDispatcher: by priority, with identities and weak listeners.
//
// - start() schedules the next tick one interval from now, continuing the count (nothing while
//   running); stop() keeps the count; reset() stops and sets the count to 0.
// - When the count reaches a non-zero repeat count the timer stops by itself: running() is false
//   while the tick listeners of that last tick run, then the complete listeners run, once.
// - setDelay() on a running timer restarts the current interval with the new value (also from a
//   tick listener).
// - An advance that covers several intervals delivers each due tick (at most kMaxTicksPerAdvance
//   per timer, after which the timer goes on one interval after now); a timer of interval 0 ticks
//   once per advance. Ticks of different timers within one advance come in time order.
// - A timer may be destroyed by one of its listeners (hold it in a shared_ptr or not).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/EventDispatcher.h"
#include "platform/LifeToken.h"

namespace pb {

class Timer;

class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";
    TimerEvent(std::string type, Timer& timer) : Event(std::move(type)), timer_(timer) {}
    Timer& timer() const { return timer_; }

private:
    Timer& timer_;
};

class Timer : public EventDispatcher, public std::enable_shared_from_this<Timer> {
public:
    static constexpr int kMaxTicksPerAdvance = 100;

    explicit Timer(double delayMs, int repeatCount = 0);
    static std::shared_ptr<Timer> create(double delayMs, int repeatCount = 0) {
        return std::make_shared<Timer>(delayMs, repeatCount);
    }
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start();
    void stop();
    void reset();

    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    /// Sets the interval (ms; negative counts as 0); a running timer restarts its current interval.
    void setDelay(double ms);
    int repeatCount() const { return repeat_; }
    /// A running timer whose count already reaches a new non-zero repeat count stops (without a
    /// complete event).
    void setRepeatCount(int count);
    /// App time (ms) of the next tick while running.
    double nextTickMs() const { return next_; }

    /// Shorthands for addEventListener(TIMER / TIMER_COMPLETE, ...) with a listener given the
    /// timer; same identity, priority and weak-owner rules.
    void addTickListener(const void* key, std::function<void(Timer&)> fn, int priority = 0,
                         std::weak_ptr<void> owner = {});
    void removeTickListener(const void* key) { removeEventListener(TimerEvent::TIMER, key); }
    void addCompleteListener(const void* key, std::function<void(Timer&)> fn, int priority = 0,
                             std::weak_ptr<void> owner = {});
    void removeCompleteListener(const void* key) { removeEventListener(TimerEvent::TIMER_COMPLETE, key); }

    /// Called by Clock::advance with the app time in ms.
    static void runDue(double nowMs);
    /// Stops every timer (tests; Clock::reset).
    static void stopAll();

private:
    /// Dispatches one event; false when the timer was destroyed meanwhile.
    bool raise(const char* type);
    /// One tick at nominal time `at`; false when the timer was destroyed meanwhile.
    bool tick(double at);

    double delay_;
    int repeat_;
    int count_ = 0;
    bool running_ = false;
    double next_ = 0;
    uint64_t id_;
    uint64_t advanceSerial_ = 0;  // the advance in which ticksThisAdvance_ counts
    int ticksThisAdvance_ = 0;
    pb::LifeToken alive_;
};

}  // namespace pb
