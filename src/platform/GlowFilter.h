// Outer or inner glow of one colour around an object's drawn pixels.
#pragma once
#include "platform/Filter.h"

namespace pb {

class GlowFilter : public Filter {
public:
    /// Colour 0xRRGGBB, alpha 0..1, blur box widths in the object's units, strength (alpha multiplier),
    /// quality (blur passes), inner (inside the shape instead of around it), knockout (leave the object out).
    explicit GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                        double strength = 2, int quality = 1, bool inner = false, bool knockout = false)
        : color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength), quality(quality),
          inner(inner), knockout(knockout) {}

    Rect coverRect(const Rect& source, double sx = 1, double sy = 1) const override;
    void apply(BitmapData& picture, double sx = 1, double sy = 1) const override;

    // Changes take effect when the filter list is set again.
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout;

private:
    Shadow shadow(double sx, double sy) const;
};

}  // namespace pb
