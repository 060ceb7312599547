// Pausable timer with an owner callback: interval bookkeeping over the platform timer.
#include "kit/clsTimerEX.h"

#include <algorithm>
#include <exception>

#include "core/App.h"
#include "platform/Clock.h"

namespace {
// Two keys for one object let the tick handler and the callback be registered, and later removed,
// separately.
const void* ownKey(const clsTimerEX* t) { return pb::listenerKey(t, 0); }
const void* callbackKey(const clsTimerEX* t) { return pb::listenerKey(t, 1); }
// Trims the six decimals of to_string: 0.500000 becomes "0.5" and 100.000000 becomes "100", since
// the point stops the trimming before the whole part.
std::string number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

// The repeat count is capped before the conversion to int, where a larger unsigned value could
// turn negative.
clsTimerEX::clsTimerEX(double delay, Callback callback, unsigned repeatCount)
    : timer(pb::Timer::create(delay, int(std::min<unsigned>(repeatCount, INT32_MAX)))),
      _delay(delay),
      _lastTime(pb::Clock::nowMs()),
      _repeat(repeatCount),
      callback_(std::move(callback)) {
    timer->addEventListener(
        pb::TimerEvent::TIMER, [this](pb::Event&) { onTick(); }, ownKey(this), false, kPriority, alive_.watch());
    if (callback_)
        timer->addEventListener(
            pb::TimerEvent::TIMER,
            [this](pb::Event& e) {
                Callback cb = callback_;  // the callback may destroy this object
                if (cb) cb(static_cast<pb::TimerEvent&>(e));
            },
            callbackKey(this), false, kPriority, alive_.watch());
}

clsTimerEX::~clsTimerEX() { detach(); }

void clsTimerEX::onTick() {
    // The reference moves with every tick, so a pause measures the current interval only.
    _lastTime = pb::Clock::nowMs();
    // Restores the full interval after a tick that ended a shortened one, set by resume or repeat.
    if (timer && timer->delay() != _delay) timer->setDelay(_delay);
}

void clsTimerEX::start() {
    if (!timer) return;
    _lastTime = pb::Clock::nowMs();
    paused = false;
    timer->setDelay(_delay);
    timer->start();
}

void clsTimerEX::stop() {
    if (!timer) return;
    paused = false;
    timer->stop();
}

void clsTimerEX::pause() {
    if (!timer || paused) return;
    timer->stop();
    paused = true;
    _thisTime = pb::Clock::nowMs() - _lastTime;
}

void clsTimerEX::resume() {
    if (!timer) return;
    if (!paused || _thisTime == 0 || _lastTime == 0) {
        start();
        return;
    }
    try {
        // A pause noted after the interval was already due, say 1010 of 1000 ms, would otherwise
        // leave a negative rest.
        if (_thisTime > timer->delay()) _thisTime = timer->delay();
        // With 400 of 1000 ms waited, the timer restarts at 600. Pausing again 100 ms later
        // measures from the new reference and leaves 500, while _delay stays 1000 throughout.
        timer->setDelay(timer->delay() - _thisTime);
        _lastTime = pb::Clock::nowMs();
        paused = false;
        timer->start();
        _thisTime = 0;
    } catch (const std::exception& e) {
        App::Log("_thisTime = " + number(_thisTime) + "  timer.delay = " + number(timer ? timer->delay() : 0));
        App::Log(std::string("Error: ") + e.what());
    }
}

void clsTimerEX::repeat(double delay) {
    if (!timer) return;
    _lastTime = pb::Clock::nowMs();
    timer->setDelay(delay);
}

double clsTimerEX::delay() const { return timer ? timer->delay() : _delay; }

void clsTimerEX::setDelay(double value) {
    if (!timer) return;
    // Both values are compared because they can differ: after repeat(200) on a 1000 ms timer,
    // setDelay(1000) must still reset the current interval.
    if (_delay == value && timer->delay() == value) return;
    _delay = value;
    timer->setDelay(value);
}

bool clsTimerEX::running() const { return timer && timer->running(); }

void clsTimerEX::setRunning(bool value) {
    if (!timer) return;
    if (value) {
        if (!timer->running()) timer->start();
    } else {
        timer->stop();
    }
}

// The handlers capture this object, while the public shared timer can outlive it, so they are
// removed before the object goes. Calling it again after Kill or destroy does nothing.
void clsTimerEX::detach() {
    if (!timer) return;
    timer->removeEventListener(pb::TimerEvent::TIMER, ownKey(this));
    timer->removeEventListener(pb::TimerEvent::TIMER, callbackKey(this));
}

// The timer is stopped first, so another holder of it is left with a stopped timer.
void clsTimerEX::Kill() {
    if (timer) timer->stop();
    detach();
    timer.reset();
    callback_ = nullptr;
}

void clsTimerEX::destroy() {
    detach();
    timer.reset();
    callback_ = nullptr;
}
