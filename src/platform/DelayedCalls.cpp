// Pending delayed calls, kept by handle.
#include "platform/DelayedCalls.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace pb {
namespace {
// Holds one call from scheduling until it runs, is cancelled or is cleared. `due` is an absolute
// app time. `guarded` is kept beside `guard` because an empty weak_ptr also reports expired, and
// an unguarded call must still run.
struct Entry {
    double due = 0;
    std::function<void()> fn;
    CallKey key;
    std::weak_ptr<void> guard;
    bool guarded = false;
};

std::map<DelayedCalls::Handle, Entry>& pendingCalls() {
    static std::map<DelayedCalls::Handle, Entry> m;
    return m;
}
// Starts at 1 because schedule() returns 0 for an empty function. Growing handles also record the
// scheduling order.
DelayedCalls::Handle g_next = 1;

DelayedCalls::Handle schedule(double seconds, std::function<void()> fn, CallKey key, std::weak_ptr<void> guard,
                              bool guarded) {
    if (!fn) return 0;
    // A NaN due time would fail the comparison in runDue at every pass and stay pending.
    if (!(seconds > 0)) seconds = 0;  // also NaN
    Entry e;
    e.due = Clock::now() + seconds;
    e.fn = std::move(fn);
    e.key = std::move(key);
    e.guard = std::move(guard);
    e.guarded = guarded;
    auto h = g_next++;
    pendingCalls().emplace(h, std::move(e));
    return h;
}
}  // namespace

DelayedCalls::Handle DelayedCalls::call(double seconds, std::function<void()> fn, CallKey key) {
    return schedule(seconds, std::move(fn), std::move(key), {}, false);
}

DelayedCalls::Handle DelayedCalls::callGuarded(double seconds, std::weak_ptr<void> guard, std::function<void()> fn,
                                               CallKey key) {
    return schedule(seconds, std::move(fn), std::move(key), std::move(guard), true);
}

size_t DelayedCalls::cancel(const CallKey& key) {
    // Calls scheduled without a key hold an empty one, so an empty argument is refused before
    // matching.
    if (key.empty()) return 0;
    return std::erase_if(pendingCalls(), [&](const auto& kv) { return kv.second.key == key; });
}

size_t DelayedCalls::cancelOwner(const void* owner) {
    // A null owner would match every key that names no owner.
    if (!owner) return 0;
    return std::erase_if(pendingCalls(), [&](const auto& kv) { return kv.second.key.owner == owner; });
}

bool DelayedCalls::cancel(Handle handle) { return pendingCalls().erase(handle) > 0; }

bool DelayedCalls::isPending(Handle handle) { return pendingCalls().count(handle) > 0; }

size_t DelayedCalls::pending(const CallKey& key) {
    return size_t(std::count_if(pendingCalls().begin(), pendingCalls().end(),
                                [&](const auto& kv) { return kv.second.key == key; }));
}

size_t DelayedCalls::pendingCount() { return pendingCalls().size(); }

void DelayedCalls::runDue(double now) {
    auto& calls = pendingCalls();
    // Handles are collected first because a running call may add or remove map entries. Pairs
    // (1.5, 7), (1.0, 9) and (1.0, 8) run as 8, 9, 7; calls added during the pass are not in the
    // list.
    std::vector<std::pair<double, Handle>> due;
    for (auto& [h, e] : calls)
        if (e.due <= now + Clock::kEpsilon) due.emplace_back(e.due, h);
    std::sort(due.begin(), due.end());
    for (auto& [when, h] : due) {
        auto it = calls.find(h);
        if (it == calls.end()) continue;  // cancelled by an earlier call of this pass
        // Moved out and erased before it runs, so a call that cancels its own key or clears the
        // map does not destroy the function being executed.
        Entry e = std::move(it->second);
        calls.erase(it);
        if (e.guarded && e.guard.expired()) continue;
        // Keeps the guarded owner alive until the call returns.
        auto keep = e.guard.lock();
        try {
            e.fn();
        } catch (const std::exception& ex) {
            trace("Delayed call '" + e.key.tag + "' failed: " + ex.what());
        } catch (...) {
            trace("Delayed call '" + e.key.tag + "' failed");
        }
    }
}

void DelayedCalls::clear() { pendingCalls().clear(); }

}  // namespace pb
