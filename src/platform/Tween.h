// Property tweens: one or more named numeric properties of a target animated from their values
// at the start to end values over a duration with an ease, after an optional delay. Driven by
// Clock::advance in app time, so tweens keep running while the app is paused (the app's pause is
// not theirs; pause a tween itself to hold it).
//
// Rules (those of the tween engine the app was written for):
// - A tween begins when its delay has passed (at once without a delay): it reads the start values
//   then (a relative end is start + delta) and takes its properties away from every other begun
//   tween of the same target. A tween that loses all its properties ends without its completion
//   call; one that keeps some goes on animating those.
// - At the end each property is set exactly to its end value, the update callback runs, then the
//   completion callback (after the tween has left the engine, so the callback may restart it).
// - A tween whose target has died (its weak guard expired) is dropped silently.
// - A tween object can be run again (restart, updateTo); while it runs the engine holds it, so a
//   caller may drop the handle of a fire-and-forget tween.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Ease.h"

namespace pb {

/// What a tween animates: an opaque identity (tweens of the same key compete for properties) and
/// a lifetime guard. A target without a guard must outlive its tweens (the caller's promise).
struct TweenTarget {
    const void* key = nullptr;
    std::weak_ptr<void> guard;
    bool guarded = false;

    TweenTarget() = default;
    TweenTarget(const void* k, std::weak_ptr<void> g) : key(k), guard(std::move(g)), guarded(true) {}
    template <class T>
    TweenTarget(const std::shared_ptr<T>& object)  // NOLINT: implicit on purpose
        : key(object.get()), guard(object), guarded(true) {}
    /// A target with no lifetime guard.
    static TweenTarget unguarded(const void* k) {
        TweenTarget t;
        t.key = k;
        return t;
    }
    bool alive() const { return !guarded || !guard.expired(); }
};

/// A named numeric property: how to read and write it.
struct TweenProperty {
    std::string name;
    std::function<double()> get;
    std::function<void(double)> set;
};

/// A property with its end value (or, for a relative tween, the change).
struct TweenValue {
    TweenProperty property;
    double value = 0;
};

/// How a tween runs. Positional, as TweenOptions(ease, delay, onComplete, relative), or by name:
/// TweenOptions().withEase(Ease::Linear).withDelay(0.5).withOnComplete(done).
struct TweenOptions {
    Ease ease = kDefaultEase;
    /// Seconds before the tween begins.
    double delay = 0;
    /// Called once when the tween reaches its end (not when it is killed or replaced).
    /// Parameters are captured by the caller.
    std::function<void()> onComplete;
    /// End values are changes added to the start values.
    bool relative = false;
    /// Called after every change of the properties (each frame and at the end).
    std::function<void()> onUpdate;

    TweenOptions(Ease ease = kDefaultEase, double delay = 0, std::function<void()> onComplete = {},
                 bool relative = false, std::function<void()> onUpdate = {})
        : ease(ease), delay(delay), onComplete(std::move(onComplete)), relative(relative),
          onUpdate(std::move(onUpdate)) {}
    TweenOptions& withEase(Ease e) { ease = e; return *this; }
    TweenOptions& withDelay(double seconds) { delay = seconds; return *this; }
    TweenOptions& withOnComplete(std::function<void()> fn) { onComplete = std::move(fn); return *this; }
    TweenOptions& withRelative(bool r = true) { relative = r; return *this; }
    TweenOptions& withOnUpdate(std::function<void()> fn) { onUpdate = std::move(fn); return *this; }
};

class Tweener;

class Tween : public std::enable_shared_from_this<Tween> {
    struct Private {};

public:
    /// Makes a tween without starting it (start it with play()).
    static std::shared_ptr<Tween> create(TweenTarget target, double seconds, std::vector<TweenValue> values,
                                         TweenOptions options = {});
    /// Makes a tween and starts it now.
    static std::shared_ptr<Tween> to(TweenTarget target, double seconds, std::vector<TweenValue> values,
                                     TweenOptions options = {});

    Tween(Private, TweenTarget target, double seconds, std::vector<TweenValue> values, TweenOptions options);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Starts the tween from its beginning (delay included) when it is not running; resumes it
    /// when it is paused; nothing when it runs.
    void play();
    /// Holds a running tween where it is (its delay, too). Nothing when not running.
    void pause();
    /// Goes on from where pause() held it. Nothing when not paused.
    void resume();
    /// Runs again from the start values read when it first began (read anew if it never began),
    /// with its delay when `includeDelay`; un-pauses it and takes its properties again.
    void restart(bool includeDelay = false);
    /// New end values (or changes, for a relative tween) for named properties of this tween;
    /// other properties keep theirs. With `resetDuration` the tween runs again at once, without
    /// its delay, from the current values over its whole duration (un-paused, taking its
    /// properties again). Without it a running tween bends towards the new ends in the time it
    /// has left; a tween that is not running only keeps the new ends for its next run.
    /// Names the tween does not have are ignored with a trace line.
    void updateTo(const std::vector<std::pair<std::string, double>>& ends, bool resetDuration = true);
    /// Ends the tween now, where it is, without its completion call.
    void kill();

    void setOnComplete(std::function<void()> fn) { options_.onComplete = std::move(fn); }
    void setOnUpdate(std::function<void()> fn) { options_.onUpdate = std::move(fn); }
    void setEase(Ease e) { options_.ease = e; }
    /// Takes effect from the next frame (a running tween keeps its elapsed time).
    void setDuration(double seconds);
    void setDelay(double seconds);

    Ease ease() const { return options_.ease; }
    double duration() const { return duration_; }
    double delay() const { return options_.delay; }
    bool relative() const { return options_.relative; }
    const TweenTarget& target() const { return target_; }

    /// In the engine: waiting out its delay or animating, paused or not.
    bool isActive() const { return active_; }
    bool isPaused() const { return active_ && paused_; }
    /// Its delay has passed in the current run and it animates.
    bool hasBegun() const { return active_ && begun_; }
    /// Share of the duration passed in the current run, 0 to 1 (1 after it completed).
    double progress() const;
    /// Names of the properties it animates in the current run (taken-away ones left out).
    std::vector<std::string> propertyNames() const;
    bool animates(const std::string& name) const;
    /// The end value of a property in the current run (relative changes applied once begun).
    double endValue(const std::string& name) const;

private:
    friend class Tweener;
    struct Prop {
        TweenProperty property;
        double endArg = 0;  // as given: the end, or the change when relative
        double start = 0, end = 0;
        bool enabled = true;
    };

    double localTime(double now) const;  // seconds since this run's time origin
    void startRun(double origin, bool keepCaptured);
    void begin(double now);
    void step(double now);
    void finish();
    void applyValues(double eased);
    void drop();  // out of the engine, no completion
    void disable(const std::vector<std::string>& names);
    bool anyEnabled() const;

    TweenTarget target_;
    std::vector<Prop> props_;
    double duration_ = 0;
    TweenOptions options_;

    bool active_ = false;    // registered in the engine
    bool inList_ = false;    // present in the engine's list (removal is lazy)
    bool paused_ = false;
    bool begun_ = false;     // delay passed in this run, properties claimed
    bool captured_ = false;  // start and end values read
    bool completed_ = false;
    double origin_ = 0;      // app time at which this run's delay started
    double pausedAt_ = 0;
    uint64_t run_ = 0;       // counts runs, so a callback's restart is told from the old run
};

/// The engine: runs every active tween once per Clock::advance.
class Tweener {
public:
    /// Called by Clock::advance: begins tweens whose delay has passed, then moves every begun,
    /// unpaused tween on (in the order they were started).
    static void update(double now);
    /// Ends every tween of the target (every one with that key) without completion calls; with
    /// names, only those properties are taken from its tweens (a tween left with none ends).
    static void killTweensOf(const void* key, const std::vector<std::string>& names = {});
    static void killTweensOf(const TweenTarget& target, const std::vector<std::string>& names = {}) {
        killTweensOf(target.key, names);
    }
    /// Whether any active tween has that key (and, with a name, animates that property).
    static bool isTweening(const void* key, const std::string& name = {});
    static std::vector<std::shared_ptr<Tween>> tweensOf(const void* key);
    /// Number of active tweens.
    static size_t activeCount();
    /// Ends every tween without completion calls (tests; Clock::reset).
    static void killAll();

private:
    friend class Tween;
    static void add(const std::shared_ptr<Tween>& t);
    static void claim(Tween& t);
};

/// A tween of one property given by a getter and setter.
std::shared_ptr<Tween> tweenValue(TweenTarget target, std::string name, std::function<double()> get,
                                  std::function<void(double)> set, double seconds, double end,
                                  TweenOptions options = {});
/// A tween of a plain number held by a shared owner (property name "value").
std::shared_ptr<Tween> tweenNumber(const std::shared_ptr<double>& value, double seconds, double end,
                                   TweenOptions options = {});
/// A tween of a number member of a shared owner: the number is the tween's key (so two tweens
/// of the same number compete), the owner its lifetime guard.
template <class Owner>
std::shared_ptr<Tween> tweenNumber(const std::shared_ptr<Owner>& owner, double& value, double seconds,
                                   double end, TweenOptions options = {}) {
    double* p = &value;
    return tweenValue(TweenTarget(p, std::weak_ptr<void>(owner)), "value", [p] { return *p; },
                      [p](double v) { *p = v; }, seconds, end, std::move(options));
}

}  // namespace pb
