// Colour matrix on unpremultiplied pixels.
#include "platform/ColorMatrixFilter.h"

#include <algorithm>

namespace pb {

// Filters the picture in place: each pixel goes to straight colour, through the matrix, and back
// to premultiplied. The two scale arguments are ignored, since no pixel depends on its neighbours.
void ColorMatrixFilter::apply(BitmapData& pic, double, double) const {
    if (pic.disposed()) return;
    cairo_surface_flush(pic.surface());
    const auto& m = matrix;
    // Clamping comes before the rounding 0.5, so 300 becomes 255.5 and truncates to 255, never
    // spilling into the next channel's bits.
    auto ch = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0) + 0.5); };
    for (int y = 0; y < pic.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pic.data() + y * pic.stride());
        for (int x = 0; x < pic.width(); ++x) {
            uint32_t s = BitmapData::unpremultiply(row[x]);
            double a = s >> 24, r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
            uint32_t nr = ch(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]);
            uint32_t ng = ch(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]);
            uint32_t nb = ch(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14]);
            uint32_t na = ch(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]);
            // An opaque picture keeps full alpha whatever the matrix's last row gives.
            if (!pic.transparent()) na = 255;
            row[x] = BitmapData::premultiply((na << 24) | (nr << 16) | (ng << 8) | nb);
        }
    }
    pic.markChanged();
}

}  // namespace pb
