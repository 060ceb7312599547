// One frame or press listener that goes through the shell's hook when one is set and through an
// event of the object's own otherwise, with its start and stop.
#pragma once
#include <memory>
#include <string>

#include "core/Hooks.h"
#include "platform/EventDispatcher.h"

/// Objects below the shell that must see every frame or every stage press (the narration box, the
/// page base, scrolling menus, drag trackers, sheet players, tap objects) keep class-wide hook
/// variables that the page registry points at the entry object's lists. While those are unset (a
/// box used on its own, a test) the object listens to its own ENTER_FRAME or MOUSE_DOWN instead.
///
/// Pass the hook variables themselves (class-wide statics), not copies: the add hook is read once
/// at start, which decides the route; the remove hook is read again at stop and at destruction,
/// so a hook cleared in between (the registry gone) is not called. The own-event target must stay
/// alive until stop (the owner itself or a part it keeps). Destruction leaves the hook's list,
/// which outlives the object; an own-event listener goes with its target or its weak owner.
class HookedListener {
public:
    HookedListener() = default;
    HookedListener(const HookedListener&) = delete;
    HookedListener& operator=(const HookedListener&) = delete;
    ~HookedListener();

    /// Every frame: through `add` under `key` when it is set, else ENTER_FRAME on `target`
    /// (held weakly through `owner` when given). Nothing when already started.
    void start(const AddFrameHook& add, const RemoveHook& remove, pb::EventDispatcher* target, const void* key,
               FrameCallback fn, std::weak_ptr<void> owner = {});
    /// Every press: through `add` under `key` when it is set (presses anywhere on the stage), else
    /// MOUSE_DOWN on `target` (presses on it). Nothing when already started.
    void start(const AddMouseHook& add, const RemoveHook& remove, pb::EventDispatcher* target, const void* key,
               MouseCallback fn, std::weak_ptr<void> owner = {});
    /// Leaves the route taken at start; nothing when not started.
    void stop();

    bool started() const { return started_; }
    /// The route taken at the last start was the hook.
    bool byHook() const { return byHook_; }

private:
    bool begin(bool hookSet, const RemoveHook& remove, pb::EventDispatcher* target, const void* key,
               const char* type);

    const RemoveHook* remove_ = nullptr;
    pb::EventDispatcher* target_ = nullptr;
    const void* key_ = nullptr;
    std::string type_;
    bool started_ = false;
    bool byHook_ = false;
};
