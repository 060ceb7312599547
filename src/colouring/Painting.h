// Region-masked painting on the colouring canvas: stamps and fills that land only inside one region.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"
#include "platform/Geometry.h"

namespace colouring {

/// The region drawn into a new transparent picture of its bounds' size, rounded up to whole
/// pixels, with the shape at the picture's origin and anti-aliased: the alpha of each pixel is how
/// much of it the region covers. Regions have their local bounds starting at their origin.
pb::BitmapDataPtr rasteriseRegion(const pb::DisplayObject& region);

/// The tip drawn at `scale` with smoothing into a new transparent picture of the scaled size
/// truncated to whole pixels (at least 1 x 1).
pb::BitmapDataPtr scaleStamp(const pb::BitmapData& tip, double scale);

/// Every pixel takes the colour 0xRRGGBB and keeps its alpha.
void recolour(pb::BitmapData& picture, uint32_t rgb);

/// The stamp points of one stroke step from `from` to `to` (canvas space): steps = the whole part
/// of the distance / 10, at least 1, and the points k = 0..steps (both ends included) on the line,
/// each coordinate truncated toward zero. Stamps are so at most 10 px apart at any pointer speed.
std::vector<std::pair<int, int>> strokePoints(pb::Point from, pb::Point to);

/// Painting on one canvas for a while (a frame's stroke step): stamps and fills go straight into
/// the canvas pixels; the canvas is marked changed when the painter goes.
class CanvasPainter {
public:
    explicit CanvasPainter(pb::BitmapData& canvas);
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    /// Composites `stamp` centred on canvas point (x, y) (its top-left at x - w / 2, y - h / 2),
    /// through the region mask lying at `maskAt` on the canvas: each pixel keeps the stamp's colour
    /// with the stamp's alpha times the mask's, laid source-over. Nothing lands outside the mask.
    void stamp(const pb::BitmapData& stamp, const pb::BitmapData& mask, pb::Point maskAt, int x, int y);
    /// The whole region mask in the colour 0xRRGGBB (the mask's alpha kept) laid source-over at `maskAt`.
    void fill(const pb::BitmapData& mask, pb::Point maskAt, uint32_t rgb);

private:
    pb::BitmapData& canvas_;
    cairo_t* cr_ = nullptr;
};

}  // namespace colouring
