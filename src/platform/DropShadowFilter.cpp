// Drop shadow: the shared shadow moved by distance and angle.
#include "platform/DropShadowFilter.h"

#include <algorithm>
#include <cmath>

namespace pb {

// Turns the filter's fields into one Shadow for a given scale, which both coverRect and apply use,
// so the covered area and the drawn shadow come from the same numbers.
Filter::Shadow DropShadowFilter::shadow(double sx, double sy) const {
    Shadow s;
    double r = angle * M_PI / 180;
    s.rgb = color & 0xFFFFFF;
    s.alpha = alpha;
    s.blurX = blurX * sx;
    s.blurY = blurY * sy;
    // Angle 0 points right and 90 down; at scale 1, distance 4 and angle 45 give about 2.83 on
    // each axis.
    s.dx = distance * std::cos(r) * sx;
    s.dy = distance * std::sin(r) * sy;
    s.strength = std::max(0.0, strength);
    s.passes = std::clamp(quality, 0, 15);
    s.inner = inner;
    s.knockout = knockout;
    s.hideObject = hideObject;
    return s;
}

Rect DropShadowFilter::coverRect(const Rect& source, double sx, double sy) const {
    return shadowCover(source, shadow(sx, sy));
}

void DropShadowFilter::apply(BitmapData& picture, double sx, double sy) const { applyShadow(picture, shadow(sx, sy)); }

}  // namespace pb
