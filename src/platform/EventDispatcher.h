// Listener registry with priorities, capture flags and weak holding; the base of display objects.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"

namespace pb {

class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    /// Registers `fn` for `type` under the identity `key` (usually the owner's address plus a tag,
    /// see listenerKey). A second registration with the same key, type and capture flag is ignored.
    /// Higher priorities run first; equal priorities in registration order. With `owner` set, the
    /// listener is held weakly: once the owner is gone it is skipped and dropped.
    void addEventListener(const std::string& type, Listener fn, const void* key, bool useCapture = false,
                          int priority = 0, std::weak_ptr<void> owner = {});
    /// Removes the listener registered under `key` for `type` and capture flag.
    void removeEventListener(const std::string& type, const void* key, bool useCapture = false);
    /// Removes every listener registered under `key`, whatever its type.
    void removeListenersOf(const void* key);
    bool hasEventListener(const std::string& type) const;

    /// Dispatches to this object only (display objects override to travel the tree).
    /// Returns false when a listener prevented the default action.
    virtual bool dispatchEvent(Event& event);

    virtual ~EventDispatcher() = default;

protected:
    /// Runs this object's listeners for one phase; `capture` picks the capture or the other listeners.
    void runListeners(Event& event, bool capture);
    static void setPhase(Event& e, Event::Phase p, EventDispatcher* target, EventDispatcher* current) {
        e.phase_ = p;
        if (target) e.target_ = target;
        e.currentTarget_ = current;
    }

private:
    struct Entry {
        std::string type;
        Listener fn;
        const void* key;
        bool capture;
        int priority;
        bool weak;
        std::weak_ptr<void> owner;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> listeners_;
};

/// An identity for a listener made from an owner and a small tag (for an owner with several listeners).
inline const void* listenerKey(const void* owner, int tag = 0) {
    return static_cast<const char*>(owner) + tag;
}

}  // namespace pb
