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
    /// Fills `list` with the draw commands the objects of Stage::showSoon would give if shown now
    /// in their parents (never drawn: a back end uploads their pictures ahead). Walking them lays
    /// out their text and drawings at the scale they will be shown at.
    void renderAhead(RenderList& list) const;
    /// Frames advanced so far.
    uint64_t frames() const { return frames_; }

private:
    Stage& stage_;
    uint64_t frames_ = 0;
};

}  // namespace pb
