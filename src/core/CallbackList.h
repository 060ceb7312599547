// An ordered list of callbacks with identities, safe to change from inside its own dispatch.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

/// Callbacks are compared by a key (usually owner address plus a tag): adding a key already
/// listed does nothing, removing a key takes out every copy. During a dispatch every entry that
/// was listed when it began and is not removed before its turn is called exactly once, and an
/// entry added during the dispatch is called in the same pass unless its key was already called
/// in it (a callback that takes itself out and puts itself back runs again from the next pass).
template <typename... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    /// Appends `fn` under `key` unless the key is already listed.
    void add(const void* key, Fn fn) {
        for (auto& e : entries_)
            if (e->key == key) return;
        entries_.push_back(std::make_shared<Entry>(Entry{key, std::move(fn), false}));
    }
    /// Removes every entry under `key`; safe during a dispatch.
    void remove(const void* key) {
        for (auto& e : entries_)
            if (e->key == key) e->removed = true;
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }
    bool contains(const void* key) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->key == key; });
    }
    size_t size() const { return entries_.size(); }
    void clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    /// Calls every entry in list order; `guard` (when set) wraps each call, e.g. to catch and log.
    void dispatch(Args... args, const std::function<void(const std::function<void()>&)>& guard = {}) {
        // Remembered by key, not by entry: a copy re-added under a key already called waits for
        // the next pass, else a callback that re-registers itself would keep the pass going.
        std::vector<const void*> calledKeys;
        for (;;) {
            std::shared_ptr<Entry> next;
            for (auto& e : entries_)
                if (!e->removed && std::find(calledKeys.begin(), calledKeys.end(), e->key) == calledKeys.end()) {
                    next = e;
                    break;
                }
            if (!next) return;
            calledKeys.push_back(next->key);
            if (guard) guard([&] { next->fn(args...); });
            else next->fn(args...);
        }
    }

private:
    struct Entry {
        const void* key;
        Fn fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};
