// Start and stop of a listener routed through a hook or the object's own event.
#include "core/HookedListener.h"

// Starts and stops one listener by either of two routes, chosen in begin and remembered so that
// stop leaves the same one. Both start overloads go through begin, which refuses a second start
// until stop has run. Destruction touches only the hook's list, since the target may already be
// gone by then.
HookedListener::~HookedListener() {
    if (started_ && byHook_ && remove_ && *remove_) (*remove_)(key_);
}

bool HookedListener::begin(bool hookSet, const RemoveHook& remove, pb::EventDispatcher* target, const void* key,
                           const char* type) {
    if (started_) return false;
    started_ = true;
    byHook_ = hookSet;
    // Keeps the address, not a copy, so the hook variable must outlive this object.
    remove_ = &remove;
    target_ = target;
    key_ = key;
    type_ = type;
    return true;
}

void HookedListener::start(const AddFrameHook& add, const RemoveHook& remove, pb::EventDispatcher* target,
                           const void* key, FrameCallback fn, std::weak_ptr<void> owner) {
    if (!begin(bool(add), remove, target, key, pb::Event::ENTER_FRAME)) return;
    if (byHook_) add(key, std::move(fn));
    else if (target) target->addEventListener(type_, std::move(fn), key, false, 0, std::move(owner));
}

void HookedListener::start(const AddMouseHook& add, const RemoveHook& remove, pb::EventDispatcher* target,
                           const void* key, MouseCallback fn, std::weak_ptr<void> owner) {
    if (!begin(bool(add), remove, target, key, pb::MouseEvent::MOUSE_DOWN)) return;
    if (byHook_) {
        add(key, std::move(fn));
    } else if (target) {
        target->addEventListener(
            type_,
            [fn = std::move(fn)](pb::Event& e) {
                // The dispatcher hands over a plain Event; one that is not a MouseEvent is
                // ignored.
                if (auto* mouse = dynamic_cast<pb::MouseEvent*>(&e)) fn(*mouse);
            },
            key, false, 0, std::move(owner));
    }
}

void HookedListener::stop() {
    if (!started_) return;
    // Cleared before the removal, so a nested stop or the later destructor does not remove again.
    started_ = false;
    if (byHook_) {
        if (remove_ && *remove_) (*remove_)(key_);
    } else if (target_ && target_->hasEventListener(type_)) {
        target_->removeEventListener(type_, key_, false);
    }
}
