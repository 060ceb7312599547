// Delayed calls: a function run once after some seconds of app time, by Clock::advance. Like
// tweens they count app time and go on while the app is paused. They are cancelled by their key
// (the identity of the function they would call, since std::function cannot be compared) or by
// the handle that scheduling returned.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Clock.h"

namespace pb {

class DelayedCalls {
public:
    using Handle = uint64_t;

    /// Runs `fn` once, `seconds` from now (0 or less: at the next advance). Never runs it during
    /// this call, and a call scheduled from inside a delayed call runs no earlier than the next
    /// advance. Calls due in the same advance run in order of due time, then of scheduling.
    static Handle call(double seconds, std::function<void()> fn, CallKey key = {});
    /// The same, skipped silently when `guard` has expired by then (the owner is gone).
    static Handle callGuarded(double seconds, std::weak_ptr<void> guard, std::function<void()> fn, CallKey key = {});

    /// Removes every pending call with that key; returns how many. An empty key cancels nothing.
    static size_t cancel(const CallKey& key);
    /// Removes every pending call whose key has that owner, whatever its tag.
    static size_t cancelOwner(const void* owner);
    /// Removes one pending call; false when it already ran or was cancelled.
    static bool cancel(Handle handle);

    static bool isPending(Handle handle);
    /// Pending calls with that key.
    static size_t pending(const CallKey& key);
    static size_t pendingCount();

    /// Called by Clock::advance: runs every call due by `now` that was pending when it started.
    static void runDue(double now);
    /// Drops every pending call (tests; Clock::reset).
    static void clear();
};

}  // namespace pb
