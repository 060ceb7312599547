// App time: seconds since start, advanced only by the frame loop. Each advance runs, in this
// order, the due delayed calls, the due timer ticks and the tweens.
#pragma once
#include <cstdint>
#include <string>

namespace pb {

/// The identity of a timed callback, since std::function values cannot be compared: an owner
/// (usually `this`) plus a tag naming the member or purpose ("startReading"). Used by delayed
/// calls and timer listeners: adding with a key already listed is ignored (timers), cancelling or
/// removing by key takes out every entry with that key.
struct CallKey {
    const void* owner = nullptr;
    std::string tag;

    CallKey() = default;
    CallKey(const void* o, std::string t = {}) : owner(o), tag(std::move(t)) {}
    /// A key with neither owner nor tag identifies nothing (anonymous callbacks).
    bool empty() const { return owner == nullptr && tag.empty(); }
    friend bool operator==(const CallKey& a, const CallKey& b) {
        return a.owner == b.owner && a.tag == b.tag;
    }
};

class Clock {
public:
    /// Comparisons of due times allow this much (seconds), so that 30 frames of 1/30 s reach a
    /// call due at 1 s although the floating-point sum is 0.9999999999999.
    static constexpr double kEpsilon = 1e-9;

    /// Seconds of app time since start (or since the last reset).
    static double now();
    /// The same in milliseconds (the timers' unit).
    static double nowMs() { return now() * 1000.0; }
    /// Number of advances so far.
    static uint64_t frames();

    /// Called once per frame by the frame loop: moves app time on by `dtSeconds` (negative or
    /// non-finite steps count as 0), then runs due delayed calls, due timer ticks and tweens.
    /// A call made from inside an advance (from one of the callbacks) is ignored with a trace.
    static void advance(double dtSeconds);

    /// Tests: time back to 0, every pending delayed call dropped, every tween ended without its
    /// completion, every running timer stopped (the timer objects stay usable).
    static void reset();
};

}  // namespace pb
