// Timers: a registry of live timers, ticked in time order by Clock::advance.
#include "platform/Timer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <string>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace pb {
namespace {
// Runs every live Timer from one id-ordered registry of raw pointers, filled by the constructor
// and emptied by the destructor. runDue picks the earliest due timer, ticks it and searches again
// until none is due. Each tick updates count and schedule first, then raises its events, so
// listeners see the new state and may change it.
std::map<uint64_t, Timer*>& registry() {
    static std::map<uint64_t, Timer*> r;
    return r;
}
uint64_t g_nextId = 1;
uint64_t g_advance = 0;

double sane(double ms) { return std::isfinite(ms) && ms > 0 ? ms : 0; }
}  // namespace

Timer::Timer(double delayMs, int repeatCount)
    : delay_(sane(delayMs)), repeat_(std::max(0, repeatCount)), id_(g_nextId++) {
    registry()[id_] = this;
}

Timer::~Timer() { registry().erase(id_); }

void Timer::start() {
    if (running_) return;
    running_ = true;
    next_ = Clock::nowMs() + delay_;
}

void Timer::stop() { running_ = false; }

void Timer::reset() {
    running_ = false;
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = sane(ms);
    if (running_) next_ = Clock::nowMs() + delay_;
}

void Timer::setRepeatCount(int count) {
    repeat_ = std::max(0, count);
    if (running_ && repeat_ > 0 && count_ >= repeat_) running_ = false;
}

void Timer::addTickListener(const void* key, std::function<void(Timer&)> fn, int priority, std::weak_ptr<void> owner) {
    if (!fn) return;
    addEventListener(
        TimerEvent::TIMER, [fn = std::move(fn)](Event& e) { fn(static_cast<TimerEvent&>(e).timer()); }, key, false,
        priority, std::move(owner));
}

void Timer::addCompleteListener(const void* key, std::function<void(Timer&)> fn, int priority,
                                std::weak_ptr<void> owner) {
    if (!fn) return;
    addEventListener(
        TimerEvent::TIMER_COMPLETE, [fn = std::move(fn)](Event& e) { fn(static_cast<TimerEvent&>(e).timer()); }, key,
        false, priority, std::move(owner));
}

bool Timer::raise(const char* type) {
    // The watch is taken before dispatch, because a listener may destroy this timer; afterwards
    // only the local watch is read, no member.
    auto alive = alive_.watch();
    TimerEvent ev(type, *this);
    try {
        dispatchEvent(ev);
    } catch (const std::exception& e) {
        trace(std::string("Timer ") + type + " listener failed: " + e.what());
    } catch (...) {
        trace(std::string("Timer ") + type + " listener failed");
    }
    return !alive.expired();
}

bool Timer::tick(double at) {
    ++count_;
    bool last = repeat_ > 0 && count_ >= repeat_;
    // Settled before the event goes out, so a listener's start(), stop() or setDelay() is not
    // overwritten. The next tick counts from the nominal time, not from now: with a delay of 10
    // and an advance from 0 to 35, ticks fall at 10, 20 and 30, and the next is due at 40.
    if (last) running_ = false;
    else next_ = at + delay_;
    if (!raise(TimerEvent::TIMER)) return false;
    if (last && !raise(TimerEvent::TIMER_COMPLETE)) return false;
    return true;
}

void Timer::runDue(double nowMs) {
    ++g_advance;
    const double eps = 1e-6;  // ms, as Clock::kEpsilon
    for (;;) {
        // The running timer whose tick is due first (ties: the older timer).
        Timer* best = nullptr;
        // Searched afresh after each tick, since listeners may create, destroy, stop or reschedule
        // timers.
        for (auto& [id, t] : registry()) {
            if (!t->running_ || t->next_ > nowMs + eps) continue;
            // A timer with no delay is due again right after its tick; without this test the loop
            // would not end.
            if (t->advanceSerial_ == g_advance && (t->delay_ <= 0 || t->ticksThisAdvance_ >= kMaxTicksPerAdvance))
                continue;
            if (!best || t->next_ < best->next_) best = t;
        }
        if (!best) break;
        Timer* t = best;
        std::shared_ptr<Timer> keep = t->weak_from_this().lock();  // shared timers stay alive for the tick
        if (t->advanceSerial_ != g_advance) {
            t->advanceSerial_ = g_advance;
            t->ticksThisAdvance_ = 0;
        }
        bool capped = ++t->ticksThisAdvance_ >= kMaxTicksPerAdvance;
        // The tolerance lets a tick run slightly early, so its nominal time is capped at now.
        if (!t->tick(std::min(t->next_, nowMs))) continue;  // destroyed by a listener
        // Too far behind: drop the backlog and go on one interval after now.
        if (capped && t->running_ && t->next_ <= nowMs + eps) t->next_ = nowMs + t->delay_;
    }
}

void Timer::stopAll() {
    for (auto& [id, t] : registry()) t->running_ = false;
}

}  // namespace pb
