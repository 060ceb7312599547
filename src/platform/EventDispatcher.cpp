// Listener registry and single-object dispatch.
#include "platform/EventDispatcher.h"

#include <algorithm>

namespace pb {

void EventDispatcher::addEventListener(const std::string& type, Listener fn, const void* key, bool useCapture,
                                       int priority, std::weak_ptr<void> owner) {
    for (auto& e : listeners_)
        if (!e->removed && e->key == key && e->type == type && e->capture == useCapture) return;
    // An owner given (even one already gone) makes the listener weak.
    std::weak_ptr<void> none;
    bool weak = owner.owner_before(none) || none.owner_before(owner);
    auto entry = std::make_shared<Entry>(Entry{type, std::move(fn), key, useCapture, priority, weak, std::move(owner)});
    // Insert after every entry of the same or higher priority, keeping registration order.
    auto pos = std::find_if(listeners_.begin(), listeners_.end(),
                            [&](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
    listeners_.insert(pos, std::move(entry));
}

void EventDispatcher::removeEventListener(const std::string& type, const void* key, bool useCapture) {
    for (auto& e : listeners_)
        if (e->key == key && e->type == type && e->capture == useCapture) e->removed = true;
    std::erase_if(listeners_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
}

void EventDispatcher::removeListenersOf(const void* key) {
    for (auto& e : listeners_)
        if (e->key == key) e->removed = true;
    std::erase_if(listeners_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const std::shared_ptr<Entry>& e) {
        return !e->removed && e->type == type && !(e->weak && e->owner.expired());
    });
}

void EventDispatcher::runListeners(Event& event, bool capture) {
    // A snapshot: listeners added during the dispatch wait for the next one, removed ones are skipped.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& e : listeners_)
        if (e->type == event.type() && e->capture == capture) snapshot.push_back(e);
    bool sweep = false;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        if (e->weak && e->owner.expired()) {
            e->removed = sweep = true;
            continue;
        }
        // Keep the owner alive while its listener runs.
        std::shared_ptr<void> hold = e->weak ? e->owner.lock() : nullptr;
        Listener fn = e->fn;
        fn(event);
        if (event.immediatePropagationStopped()) break;
    }
    if (sweep) std::erase_if(listeners_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
}

bool EventDispatcher::dispatchEvent(Event& event) {
    setPhase(event, Event::Phase::AtTarget, this, this);
    runListeners(event, false);
    setPhase(event, Event::Phase::None, nullptr, nullptr);
    return !event.isDefaultPrevented();
}

}  // namespace pb
