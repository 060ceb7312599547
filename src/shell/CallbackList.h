// An ordered list of callbacks with identities, safe to change from inside its own dispatch.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

/// Callbacks are compared by a key (usually owner address plus a tag): adding a key already
/// listed does nothing, removing a key takes out every copy. During a dispatch every entry that
/// was listed when it began and is not removed before its turn is called exactly once, and an
/// entry added during the dispatch is called in the same pass.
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
        // Held, not just remembered by address, so a freed entry's address cannot pass for a new one.
        std::vector<std::shared_ptr<Entry>> called;
        for (;;) {
            std::shared_ptr<Entry> next;
            for (auto& e : entries_)
                if (!e->removed && std::find(called.begin(), called.end(), e) == called.end()) {
                    next = e;
                    break;
                }
            if (!next) return;
            called.push_back(next);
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
