// A pausable timer whose users listen to the wrapped platform timer themselves; resuming waits
// only what is left of the interval, and the ticks after that come at the full interval again.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/LifeToken.h"
#include "platform/Timer.h"

class TimerEx {
public:
    /// Priority of the handler that brings the full interval back after a resumed interval: it
    /// runs before the users' tick listeners, so a `repeat` made by one of them wins.
    static constexpr int kPriority = INT32_MAX;

    /// Makes the stopped timer; users add their tick listeners to `timer`.
    explicit TimerEx(double delay, unsigned repeatCount = 0);
    ~TimerEx();
    TimerEx(const TimerEx&) = delete;
    TimerEx& operator=(const TimerEx&) = delete;

    bool isInitialized() const { return true; }
    bool isPaused() const { return _paused; }
    /// True from start until stop or reset, also after the timer stopped itself at its repeat count.
    bool isRunning() const { return _running; }

    /// Notes the time and starts the timer with its interval (the full one, should a resumed
    /// interval still be pending); running, not paused.
    void start();
    /// Only while running: stops the timer; not running (the paused flag stays).
    void stop();
    /// Stops when running, then rewinds the timer's tick count.
    void reset();
    /// Only while running and not paused: stops the timer and notes how much of the current
    /// interval has passed.
    void pause();
    /// Only while running and paused: starts the timer with what is left of the interval.
    void resume();
    /// Sets the interval and notes the time.
    void repeat(double delay);

    /// The wrapped timer.
    std::shared_ptr<pb::Timer> timer;
    /// The interval given at construction (kept for reference).
    double _delay;
    /// Time of the last start, resume, repeat or tick (ms of app time).
    double _lastTime = 0;
    /// Time waited when paused.
    double _thisTime = 0;
    unsigned _repeat;

private:
    void onTick();

    bool _paused = false, _running = false;
    bool shortened_ = false;  // the current interval is the rest of a paused one
    double fullInterval_ = 0;
    pb::LifeToken alive_;
};
