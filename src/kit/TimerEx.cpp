// Pausable timer without a callback of its own: pause/resume bookkeeping over the platform timer.
#include "kit/TimerEx.h"

#include <algorithm>

#include "platform/Clock.h"

TimerEx::TimerEx(double delay, unsigned repeatCount)
    : timer(pb::Timer::create(delay, int(std::min<unsigned>(repeatCount, INT32_MAX)))),
      _delay(delay),
      _repeat(repeatCount) {
    timer->addEventListener(
        pb::TimerEvent::TIMER, [this](pb::Event&) { onTick(); }, pb::listenerKey(this), false, kPriority, alive_.watch());
}

TimerEx::~TimerEx() {
    if (timer) timer->removeEventListener(pb::TimerEvent::TIMER, pb::listenerKey(this));
}

void TimerEx::onTick() {
    // The reference moves with every tick, so a pause measures the current interval only.
    _lastTime = pb::Clock::nowMs();
    if (shortened_) {
        shortened_ = false;
        timer->setDelay(fullInterval_);
    }
}

void TimerEx::start() {
    _lastTime = pb::Clock::nowMs();
    // A new run waits a whole interval, not the rest of an abandoned resumed one.
    if (shortened_) {
        shortened_ = false;
        timer->setDelay(fullInterval_);
    }
    timer->start();
    _running = true;
    _paused = false;
}

void TimerEx::stop() {
    if (!_running) return;
    timer->stop();
    _running = false;
}

void TimerEx::reset() {
    if (_running) stop();
    timer->reset();
}

void TimerEx::pause() {
    if (!_running || _paused) return;
    timer->stop();
    if (_lastTime == 0) _lastTime = pb::Clock::nowMs();
    _thisTime = pb::Clock::nowMs() - _lastTime;
    _paused = true;
}

void TimerEx::resume() {
    if (!_running || !_paused) return;
    if (!shortened_) fullInterval_ = timer->delay();
    if (_thisTime > timer->delay()) _thisTime = timer->delay();
    timer->setDelay(timer->delay() - _thisTime);
    shortened_ = true;
    _lastTime = pb::Clock::nowMs();
    timer->start();
    _thisTime = 0;
    _paused = false;
}

void TimerEx::repeat(double delay) {
    _lastTime = pb::Clock::nowMs();
    shortened_ = false;
    timer->setDelay(delay);
}
