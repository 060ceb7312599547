// Picture display object.
#include "platform/Bitmap.h"

#include <cmath>

namespace pb {

// Puts shared pixels into the render list at the object's origin; bounds and hit tests read the
// same pixels.
Bitmap::Bitmap(BitmapDataPtr data, bool smoothing) : data_(std::move(data)), smoothing_(smoothing) {
    setMouseEnabled(false);
}

Rect Bitmap::contentBounds() const {
    if (!data_ || data_->disposed()) return {};
    return data_->rect();
}

bool Bitmap::hitContent(Point local, bool shape) const {
    if (!contentBounds().contains(local.x, local.y)) return false;
    if (!shape) return true;
    return (data_->getPixel32(int(std::floor(local.x)), int(std::floor(local.y))) >> 24) != 0;
}

void Bitmap::collectContent(RenderList& list, const RenderState& state) const {
    if (!data_) return;
    const size_t before = list.commands.size();
    list.add(state, data_, data_->rect(), Matrix{}, smoothing_);
    // add() may append nothing, and back() would then be an earlier object's command.
    if (snapping_ == PixelSnapping::Never || list.commands.size() == before) return;
    Matrix& m = list.commands.back().matrix;
    // Auto snaps only unturned pictures within 0.001 of full size: a scale of 1.0005 snaps, 1.01
    // does not.
    const bool plain = m.b == 0 && m.c == 0 && std::fabs(m.a - 1) < 1e-3 && std::fabs(m.d - 1) < 1e-3;
    if (snapping_ == PixelSnapping::Always || plain) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
}

}  // namespace pb
