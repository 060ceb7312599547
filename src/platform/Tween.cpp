// The tween engine: a list of active tweens moved on once per frame.
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace pb {
namespace {
// Animates numeric properties through getters and setters, sharing one list of tweens. Starting a
// run puts the tween in the list; once its delay has passed, begin fixes the start and end values
// and takes the properties over from other tweens of the same object. Tweener::update then steps
// each running tween until finish writes the exact end values. Dropping a tween only clears its
// flags; the list entry goes at the end of an update or in killAll.
std::vector<std::shared_ptr<Tween>>& list() {
    static std::vector<std::shared_ptr<Tween>> l;
    return l;
}

// Equal keys are not enough when both targets are guarded: a new object may sit at a dead one's
// address. Comparing ownership tells them apart; if either is unguarded, the key decides alone.
bool sameObject(const TweenTarget& a, const TweenTarget& b) {
    if (a.key != b.key) return false;
    if (a.guarded && b.guarded) return !a.guard.owner_before(b.guard) && !b.guard.owner_before(a.guard);
    return true;
}

template <class Fn>
void guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        trace(std::string("Tween ") + what + " failed: " + e.what());
    } catch (...) {
        trace(std::string("Tween ") + what + " failed");
    }
}
}  // namespace

// ---- Tween ----------------------------------------------------------------------------------

Tween::Tween(Private, TweenTarget target, double seconds, std::vector<TweenValue> values, TweenOptions options)
    : target_(std::move(target)), duration_(std::isfinite(seconds) && seconds > 0 ? seconds : 0),
      options_(std::move(options)) {
    if (!std::isfinite(options_.delay) || options_.delay < 0) options_.delay = 0;
    for (auto& v : values) {
        if (!v.property.get || !v.property.set) {
            trace("Tween: property '" + v.property.name + "' has no getter or setter; left out");
            continue;
        }
        Prop p;
        p.property = std::move(v.property);
        // Kept as given, because a relative value can only be turned into an end once begin knows
        // the start.
        p.endArg = v.value;
        props_.push_back(std::move(p));
    }
}

std::shared_ptr<Tween> Tween::create(TweenTarget target, double seconds, std::vector<TweenValue> values,
                                     TweenOptions options) {
    return std::make_shared<Tween>(Private{}, std::move(target), seconds, std::move(values), std::move(options));
}

std::shared_ptr<Tween> Tween::to(TweenTarget target, double seconds, std::vector<TweenValue> values,
                                 TweenOptions options) {
    auto t = create(std::move(target), seconds, std::move(values), std::move(options));
    t->play();
    return t;
}

// Time since the origin, delay included, and frozen while paused. With origin 10, a pause at 12
// and a resume at 15, resume moves the origin to 13, so local time is 2 on both sides of the
// pause.
double Tween::localTime(double now) const { return (paused_ ? pausedAt_ : now) - origin_; }

void Tween::startRun(double origin, bool keepCaptured) {
    // Properties lost to another tween or to killTweensOf come back with a new run.
    for (auto& p : props_) p.enabled = true;
    begun_ = false;
    captured_ = keepCaptured && captured_;
    completed_ = false;
    paused_ = false;
    origin_ = origin;
    // Lets finish notice that a callback has started another run, which active_ alone would not
    // show.
    ++run_;
    active_ = true;
    // shared_from_this needs the tween to be owned by a shared_ptr already, as create() ensures.
    Tweener::add(shared_from_this());
}

void Tween::play() {
    if (active_) {
        if (paused_) resume();
        return;
    }
    double now = Clock::now();
    startRun(now, false);
    // Without a delay the start values are read and rival tweens lose their properties now, not at
    // the next update.
    if (options_.delay <= 0) begin(now);
}

void Tween::pause() {
    if (!active_ || paused_) return;
    paused_ = true;
    pausedAt_ = Clock::now();
}

void Tween::resume() {
    if (!active_ || !paused_) return;
    origin_ += Clock::now() - pausedAt_;
    paused_ = false;
}

void Tween::restart(bool includeDelay) {
    double now = Clock::now();
    bool withDelay = includeDelay && options_.delay > 0;
    // Skipping the delay puts the origin in the past: with a delay of 2 at time 10 it becomes 8,
    // so the animation itself starts at 10. Start values captured earlier are kept, so the replay
    // runs from the same place.
    startRun(withDelay ? now : now - options_.delay, true);
    if (!withDelay) begin(now);
}

void Tween::updateTo(const std::vector<std::pair<std::string, double>>& ends, bool resetDuration) {
    bool bend = !resetDuration && active_ && begun_ && captured_;
    double eased = bend ? applyEase(options_.ease, progress()) : 0;
    auto keep = target_.guard.lock();
    bool dead = target_.guarded && !keep;
    for (const auto& end : ends) {
        // Plain names rather than a structured binding, which the lambda below could not capture in clang 14.
        const std::string& name = end.first;
        const double value = end.second;
        auto it = std::find_if(props_.begin(), props_.end(), [&](const Prop& p) { return p.property.name == name; });
        if (it == props_.end()) {
            trace("Tween: updateTo names '" + name + "', which this tween does not animate; ignored");
            continue;
        }
        it->endArg = value;
        if (bend && it->enabled && !dead) {
            double cur = it->property.get();
            double newEnd = options_.relative ? cur + value : value;
            double rest = 1.0 - eased;
            // Solves cur = start + (newEnd - start) * eased for start, so the value does not jump
            // when the end changes. Halfway through a linear 0 to 100, a new end of 200 gives (50
            // - 200 * 0.5) / 0.5 = -100, and -100 + 300 * 0.5 is still 50. Near the end the
            // divisor vanishes, so the current value is used.
            it->start = std::abs(rest) < 1e-9 ? cur : (cur - newEnd * eased) / rest;
            it->end = newEnd;
            // Stored as the distance from the adjusted start, so that a later begin with kept
            // start values arrives at the same end.
            if (options_.relative) it->endArg = newEnd - it->start;
        }
    }
    if (dead) {
        drop();
        return;
    }
    if (resetDuration) {
        double now = Clock::now();
        // Starts a fresh run from the current values with the delay counted as spent, even if the
        // tween was inactive.
        startRun(now - options_.delay, false);
        begin(now);
    }
}

void Tween::kill() { drop(); }

void Tween::setDuration(double seconds) { duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

void Tween::setDelay(double seconds) {
    double d = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    // A begun tween keeps its place in the animation: move its origin with the delay.
    if (active_ && begun_) origin_ -= d - options_.delay;
    options_.delay = d;
}

double Tween::progress() const {
    // An inactive tween reports 1 only if its latest run finished; one killed midway reports 0.
    if (!active_) return completed_ ? 1.0 : 0.0;
    if (!begun_) return 0.0;
    if (duration_ <= 0) return 1.0;
    return std::clamp((localTime(Clock::now()) - options_.delay) / duration_, 0.0, 1.0);
}

std::vector<std::string> Tween::propertyNames() const {
    std::vector<std::string> out;
    for (auto& p : props_)
        if (p.enabled) out.push_back(p.property.name);
    return out;
}

bool Tween::animates(const std::string& name) const {
    return std::any_of(props_.begin(), props_.end(), [&](const Prop& p) { return p.enabled && p.property.name == name; });
}

double Tween::endValue(const std::string& name) const {
    for (auto& p : props_)
        if (p.property.name == name) return captured_ ? p.end : p.endArg;
    return 0;
}

void Tween::begin(double now) {
    (void)now;
    // The lock keeps a guarded target alive while the getters run.
    auto keep = target_.guard.lock();
    if (target_.guarded && !keep) {
        drop();
        return;
    }
    // Skipped when restart kept the earlier start values.
    if (!captured_)
        for (auto& p : props_) p.start = p.property.get();
    for (auto& p : props_) p.end = options_.relative ? p.start + p.endArg : p.endArg;
    captured_ = true;
    begun_ = true;
    Tweener::claim(*this);
}

void Tween::applyValues(double eased) {
    for (auto& p : props_)
        if (p.enabled) p.property.set(p.start + (p.end - p.start) * eased);
}

void Tween::step(double now) {
    auto keep = target_.guard.lock();
    if (target_.guarded && !keep) {
        drop();
        return;
    }
    double local = localTime(now) - options_.delay;
    // Tested before the division below, so a tween of zero duration finishes on its first step.
    if (local >= duration_ - Clock::kEpsilon) {
        finish();
        return;
    }
    // A tween may begin a hair before its delay is over, which makes the local time slightly
    // negative.
    double t = std::max(0.0, local / duration_);
    applyValues(applyEase(options_.ease, t));
    if (options_.onUpdate) options_.onUpdate();
}

void Tween::finish() {
    uint64_t run = run_;
    for (auto& p : props_)
        if (p.enabled) p.property.set(p.end);  // exactly the end, not start + (end - start) * 1
    if (options_.onUpdate) options_.onUpdate();
    if (!active_ || run_ != run) return;  // killed or restarted by the update callback
    // Dropped before the completion call, because play() on an active tween would not start a new
    // run.
    drop();
    completed_ = true;
    if (auto done = options_.onComplete) done();
}

void Tween::drop() {
    active_ = false;
    begun_ = false;
    paused_ = false;
}

void Tween::disable(const std::vector<std::string>& names) {
    for (auto& p : props_)
        if (std::find(names.begin(), names.end(), p.property.name) != names.end()) p.enabled = false;
}

bool Tween::anyEnabled() const {
    return std::any_of(props_.begin(), props_.end(), [](const Prop& p) { return p.enabled; });
}

// ---- Tweener --------------------------------------------------------------------------------

void Tweener::add(const std::shared_ptr<Tween>& t) {
    // A dropped tween stays listed until the next clean-up, so one restarted before then must not
    // be added twice.
    if (t->inList_) return;
    t->inList_ = true;
    list().push_back(t);
}

void Tweener::claim(Tween& t) {
    auto names = t.propertyNames();
    for (auto& o : std::vector<std::shared_ptr<Tween>>(list())) {
        if (o.get() == &t || !o->active_) continue;
        if (o->target_.key != t.target_.key) continue;
        if (!o->target_.alive()) {
            o->drop();
            continue;
        }
        // A tween still waiting out its delay keeps its properties, and makes its own claim when
        // it begins.
        if (!o->begun_ || !sameObject(o->target_, t.target_)) continue;
        // If a tween of x and y meets a new one of x, it goes on with y alone.
        o->disable(names);
        if (!o->anyEnabled()) o->drop();  // replaced: ends without its completion call
    }
}

void Tweener::update(double now) {
    // Callbacks may add tweens and so reallocate the list. The copy keeps the iteration valid and
    // the tweens alive; those added meanwhile are first stepped in a later update.
    auto snapshot = list();
    // All due tweens begin before any is stepped, so a property that changes hands is not also
    // written by its old tween in this pass.
    for (auto& t : snapshot) {
        if (t->active_ && !t->target_.alive()) t->drop();  // dead target: dropped silently
        if (t->active_ && !t->paused_ && !t->begun_ && now - t->origin_ >= t->options_.delay - Clock::kEpsilon)
            guarded("start", [&] { t->begin(now); });
        // This also ends a tween that has no usable properties, without a completion call.
        if (t->active_ && t->begun_ && !t->anyEnabled()) t->drop();
    }
    for (auto& t : snapshot) {
        if (!t->active_ || t->paused_ || !t->begun_) continue;
        bool ok = false;
        guarded("update", [&] {
            t->step(now);
            ok = true;
        });
        // A step that threw ends the tween. A getter that throws in begin leaves it unbegun
        // instead, and it is tried again at the next update.
        if (!ok) t->drop();
    }
    auto& l = list();
    l.erase(std::remove_if(l.begin(), l.end(),
                           [](const std::shared_ptr<Tween>& t) {
                               if (t->active_) return false;
                               t->inList_ = false;
                               return true;
                           }),
            l.end());
}

void Tweener::killTweensOf(const void* key, const std::vector<std::string>& names) {
    for (auto& t : std::vector<std::shared_ptr<Tween>>(list())) {
        if (!t->active_ || t->target_.key != key) continue;
        if (names.empty()) {
            t->drop();
            continue;
        }
        // Unlike claim, this also reaches tweens that have not begun.
        t->disable(names);
        if (!t->anyEnabled()) t->drop();
    }
}

bool Tweener::isTweening(const void* key, const std::string& name) {
    // Paused and delayed tweens count too.
    for (auto& t : list())
        if (t->active_ && t->target_.key == key && (name.empty() ? t->anyEnabled() : t->animates(name))) return true;
    return false;
}

std::vector<std::shared_ptr<Tween>> Tweener::tweensOf(const void* key) {
    std::vector<std::shared_ptr<Tween>> out;
    for (auto& t : list())
        if (t->active_ && t->target_.key == key) out.push_back(t);
    return out;
}

size_t Tweener::activeCount() {
    // Counted by flag, since the list may still hold dropped tweens.
    return size_t(std::count_if(list().begin(), list().end(), [](const std::shared_ptr<Tween>& t) { return t->active_; }));
}

void Tweener::killAll() {
    auto l = std::move(list());
    list().clear();
    for (auto& t : l) {
        t->drop();
        // Cleared so that a tween someone still holds can be listed again by a later play().
        t->inList_ = false;
    }
}

// ---- helpers --------------------------------------------------------------------------------

std::shared_ptr<Tween> tweenValue(TweenTarget target, std::string name, std::function<double()> get,
                                  std::function<void(double)> set, double seconds, double end,
                                  TweenOptions options) {
    std::vector<TweenValue> values;
    values.push_back({TweenProperty{std::move(name), std::move(get), std::move(set)}, end});
    return Tween::to(std::move(target), seconds, std::move(values), std::move(options));
}

std::shared_ptr<Tween> tweenNumber(const std::shared_ptr<double>& value, double seconds, double end,
                                   TweenOptions options) {
    // The accessors hold a plain pointer and do not keep the number alive.
    double* p = value.get();
    return tweenValue(TweenTarget(value), "value", [p] { return *p; }, [p](double v) { *p = v; }, seconds, end,
                      std::move(options));
}

}  // namespace pb
