// A repeating timer with a callback of its own whose pause and resume keep the part of the
// interval already waited; after a resumed (shortened) interval it returns to its full interval.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/LifeToken.h"
#include "platform/Timer.h"

class clsTimerEX {
public:
    using Callback = std::function<void(pb::TimerEvent&)>;
    /// Priority of the own tick handler and of the callback: they run before every other listener.
    static constexpr int kPriority = INT32_MAX;

    /// Makes the stopped timer. The own tick handler and then `callback` are registered at the
    /// highest priority, so every tick runs the own handler, then the callback, then any listener
    /// of lower priority.
    explicit clsTimerEX(double delay, Callback callback = nullptr, unsigned repeatCount = 0);
    ~clsTimerEX();
    clsTimerEX(const clsTimerEX&) = delete;
    clsTimerEX& operator=(const clsTimerEX&) = delete;

    /// Full interval from now: clears `paused`, restores the full interval and starts.
    void start();
    /// Stops; clears `paused`.
    void stop();
    /// Stops and notes how much of the current interval has passed. A second pause before a
    /// resume changes nothing (it would count the paused time as waited).
    void pause();
    /// Starts again with only what is left of the interval; the tick that ends it brings the full
    /// interval back. Without a preceding pause (or with nothing waited) it is start().
    void resume();
    /// Sets the current interval to `delay` and restarts the time reference; the full interval
    /// stays, so the next tick restores it.
    void repeat(double delay);

    /// The timer's current interval.
    double delay() const;
    /// Sets the full and the current interval; nothing when both already have this value (a
    /// running timer otherwise restarts its current interval).
    void setDelay(double value);
    bool running() const;
    /// true starts a stopped timer (interval, time reference and `paused` untouched); false stops.
    void setRunning(bool value);
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }

    /// Stops the timer, removes both handlers and drops timer and callback; not used afterwards.
    void Kill();
    /// Removes both handlers from the timer (which is not stopped) and drops timer and callback.
    void destroy();

    /// The wrapped timer; null after Kill or destroy.
    std::shared_ptr<pb::Timer> timer;
    bool paused = false;
    std::string _name;

private:
    void onTick();
    void detach();

    double _delay;
    double _lastTime;
    double _thisTime = 0;
    unsigned _repeat;
    Callback callback_;
    pb::LifeToken alive_;  // weak owner of the own tick handler
};
