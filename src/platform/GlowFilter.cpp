// Glow: the shared shadow with no offset.
#include "platform/GlowFilter.h"

#include <algorithm>

namespace pb {

// Turns the glow's settings into the shadow description its base class measures and draws, scaling
// only the blur widths by sx and sy; coverRect and apply both build it here, so they agree for
// equal scales.
Filter::Shadow GlowFilter::shadow(double sx, double sy) const {
    Shadow s;
    s.rgb = color & 0xFFFFFF;
    s.alpha = alpha;
    s.blurX = blurX * sx;
    s.blurY = blurY * sy;
    s.strength = std::max(0.0, strength);
    s.passes = std::clamp(quality, 0, 15);
    s.inner = inner;
    s.knockout = knockout;
    return s;
}

Rect GlowFilter::coverRect(const Rect& source, double sx, double sy) const { return shadowCover(source, shadow(sx, sy)); }

void GlowFilter::apply(BitmapData& picture, double sx, double sy) const { applyShadow(picture, shadow(sx, sy)); }

}  // namespace pb
