// The shapes of the entry object's callbacks and of the hooks that hand its lists to lower layers.
#pragma once
#include <functional>

#include "platform/Event.h"

/// A callback of the entry object's per-frame list, given the stage's frame event.
using FrameCallback = std::function<void(pb::Event&)>;
/// A callback of the entry object's stage press or release list.
using MouseCallback = std::function<void(pb::MouseEvent&)>;
/// A callback of the entry object's options-changed list.
using OptionsCallback = std::function<void()>;
/// The hooks the page registry hands to the narration box, the page base, the scrolling menus and
/// the drag tracker: one of the entry object's add functions bound to it, or one of its remove
/// functions. Keys identify callbacks (owner address plus a tag).
using AddFrameHook = std::function<void(const void* key, FrameCallback)>;
using AddMouseHook = std::function<void(const void* key, MouseCallback)>;
using RemoveHook = std::function<void(const void* key)>;
