// Exact, deterministic back end: executes a render list into a picture with cairo.
#pragma once
#include "platform/BitmapData.h"
#include "platform/ColorTransformCache.h"
#include "platform/RenderList.h"

namespace pb {

class CairoRenderer {
public:
    /// Draws the commands, in order, over the target's pixels (nothing is cleared first).
    void render(const RenderList& list, BitmapData& target);
    /// One-shot render with a fresh renderer (no copies kept between calls).
    static void execute(const RenderList& list, BitmapData& target) { CairoRenderer().render(list, target); }
    /// With this on every picture is filtered bilinearly, whatever its command asks.
    void setSmoothAll(bool on) { smoothAll_ = on; }

private:
    ColorTransformCache tints_;
    bool smoothAll_ = false;
};

}  // namespace pb
