// Region-masked painting on the colouring canvas: stamps and fills that land only inside one region.
#include "colouring/Painting.h"

#include <algorithm>
#include <cmath>

namespace colouring {

// The mask starts at the region's own origin, not at the left edge of its bounds, so mask pixel
// (0, 0) is local (0, 0). Bounds with x 3 and width 20.5 give a mask 24 wide; an empty region
// still gives 1 x 1.
pb::BitmapDataPtr rasteriseRegion(const pb::DisplayObject& region) {
    const pb::Rect b = region.getBounds(&region);
    const int w = std::max(1, int(std::ceil(b.x + b.width)));
    const int h = std::max(1, int(std::ceil(b.y + b.height)));
    auto mask = pb::BitmapData::create(w, h, true, 0);
    mask->draw(region, {}, nullptr, nullptr, true);
    return mask;
}

pb::BitmapDataPtr scaleStamp(const pb::BitmapData& tip, double scale) {
    // Truncated to whole pixels: a tip 33 wide at scale 0.5 gives 16, and the minimum of 1 keeps a
    // tiny tip from asking for an empty bitmap.
    const int w = std::max(1, int(tip.width() * scale));
    const int h = std::max(1, int(tip.height() * scale));
    auto out = pb::BitmapData::create(w, h, true, 0);
    pb::Matrix m;
    m.a = scale;
    m.d = scale;
    out->draw(tip, m, nullptr, nullptr, true);
    return out;
}

// Replaces the colour of every pixel but keeps its alpha, so soft edges survive.
void recolour(pb::BitmapData& picture, uint32_t rgb) {
    if (picture.disposed()) return;
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    uint8_t* base = picture.data();
    const int stride = picture.stride();
    // Premultiplied: each channel becomes colour x alpha, rounded as cairo rounds.
    auto mul = [](uint32_t c, uint32_t a) {
        // Divides a * c by 255 with rounding, using shifts alone: c 200 and a 128 give 100.
        uint32_t t = a * c + 0x80;
        return (t + (t >> 8)) >> 8;
    };
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * stride);
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t a = row[x] >> 24;
            row[x] = (a << 24) | (mul(r, a) << 16) | (mul(g, a) << 8) | mul(b, a);
        }
    }
    picture.markChanged();
}

std::vector<std::pair<int, int>> strokePoints(pb::Point from, pb::Point to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    // A pointer at rest still gets one step, which avoids dividing by zero and returns the same
    // point twice. From (0, 0) to (25, 0) there are 2 steps, at x 0, 12 and 25.
    const int steps = std::max(1, int(std::hypot(dx, dy) / 10));
    std::vector<std::pair<int, int>> out;
    out.reserve(size_t(steps) + 1);
    for (int k = 0; k <= steps; ++k)
        out.emplace_back(int(from.x + dx / steps * k), int(from.y + dy / steps * k));
    return out;
}

CanvasPainter::CanvasPainter(pb::BitmapData& canvas) : canvas_(canvas) {
    if (canvas.surface()) cr_ = cairo_create(canvas.surface());
}

CanvasPainter::~CanvasPainter() {
    if (!cr_) return;
    cairo_destroy(cr_);
    // Reported once for all the painting done through this context, so the canvas must outlive the
    // painter.
    canvas_.markChanged();
}

void CanvasPainter::stamp(const pb::BitmapData& stamp, const pb::BitmapData& mask, pb::Point maskAt, int x, int y) {
    if (!cr_ || !stamp.surface() || !mask.surface()) return;
    // Centres the stamp on (x, y).
    const int x0 = x - stamp.width() / 2, y0 = y - stamp.height() / 2;
    cairo_save(cr_);
    cairo_rectangle(cr_, x0, y0, stamp.width(), stamp.height());
    // Limits the masking to the stamp's rectangle; the restore below drops this clip, which would
    // otherwise narrow every later stamp.
    cairo_clip(cr_);
    cairo_set_source_surface(cr_, stamp.surface(), x0, y0);
    cairo_mask_surface(cr_, mask.surface(), maskAt.x, maskAt.y);
    cairo_restore(cr_);
}

void CanvasPainter::fill(const pb::BitmapData& mask, pb::Point maskAt, uint32_t rgb) {
    if (!cr_ || !mask.surface()) return;
    cairo_save(cr_);
    cairo_set_source_rgb(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    // The mask's alpha weights the colour, so the region's smooth edges blend with what is already
    // there.
    cairo_mask_surface(cr_, mask.surface(), maskAt.x, maskAt.y);
    cairo_restore(cr_);
}

}  // namespace colouring
