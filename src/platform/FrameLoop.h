// One frame of the app's work in its fixed order, and the walk of the stage into screen-space
// draw commands; both hosts drive it.
#pragma once
#include <cstdint>

#include "platform/RenderList.h"
#include "platform/Stage.h"

namespace pb {

class FrameLoop {
public:
    explicit FrameLoop(Stage& stage) : stage_(stage) {}

    /// Runs one frame: queued cross-thread work, web transfers, app time by `dtSeconds` (delayed
    /// calls, timers, tweens), clip playheads, then ENTER_FRAME to the stage and every descendant.
    void advance(double dtSeconds);
    /// Fills `list` with the stage's draw commands in screen pixels (design area fitted).
    void render(RenderList& list) const;
    /// Frames advanced so far.
    uint64_t frames() const { return frames_; }

private:
    Stage& stage_;
    uint64_t frames_ = 0;
};

}  // namespace pb
