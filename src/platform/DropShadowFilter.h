// A blurred shadow of an object's drawn pixels, moved by a distance at an angle.
#pragma once
#include "platform/Filter.h"

namespace pb {

class DropShadowFilter : public Filter {
public:
    /// Distance in the object's units, angle in degrees (clockwise on screen), colour 0xRRGGBB, alpha 0..1,
    /// blur box widths, strength, quality (blur passes), inner, knockout, hideObject (shadow only).
    explicit DropShadowFilter(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1,
                              double blurX = 4, double blurY = 4, double strength = 1, int quality = 1,
                              bool inner = false, bool knockout = false, bool hideObject = false)
        : distance(distance), angle(angle), color(color), alpha(alpha), blurX(blurX), blurY(blurY),
          strength(strength), quality(quality), inner(inner), knockout(knockout), hideObject(hideObject) {}

    Rect coverRect(const Rect& source, double sx = 1, double sy = 1) const override;
    void apply(BitmapData& picture, double sx = 1, double sy = 1) const override;

    // Changes take effect when the filter list is set again.
    double distance, angle;
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout, hideObject;

private:
    Shadow shadow(double sx, double sy) const;
};

}  // namespace pb
