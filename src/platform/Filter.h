// Base of the bitmap filters drawn into a filtered object's cached picture (glow, drop shadow, colour matrix).
#pragma once
#include <cstdint>
#include <memory>

#include "platform/BitmapData.h"
#include "platform/Geometry.h"

namespace pb {

class Filter {
public:
    virtual ~Filter() = default;
    /// The area the filtered result covers for content covering `source`, in picture pixels, when the
    /// object is shown at `sx`, `sy` picture pixels per unit (filter sizes are in the object's units).
    virtual Rect coverRect(const Rect& source, double sx = 1, double sy = 1) const;
    /// Applies the filter in place to a premultiplied picture that has room for what it adds.
    virtual void apply(BitmapData& picture, double sx = 1, double sy = 1) const = 0;

    /// Pixels a blur of `blur` (box width) reaches beyond an edge in `passes` box passes.
    static int blurReach(double blur, int passes);

protected:
    /// The shared work of glow and drop shadow: the picture's alpha (inverted when inner) blurred,
    /// moved by (dx, dy), times strength, in one colour, combined with the picture. Sizes in pixels.
    struct Shadow {
        uint32_t rgb = 0;
        double alpha = 1, blurX = 0, blurY = 0, strength = 1, dx = 0, dy = 0;
        int passes = 1;
        bool inner = false, knockout = false, hideObject = false;
    };
    static void applyShadow(BitmapData& picture, const Shadow& s);
    /// Covered area of a shadow for content covering `source`.
    static Rect shadowCover(const Rect& source, const Shadow& s);
};

using FilterPtr = std::shared_ptr<Filter>;

}  // namespace pb
