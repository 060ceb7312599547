// Picture display object.
#include "platform/Bitmap.h"

#include <cmath>

namespace pb {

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
    if (data_) list.add(state, data_, data_->rect(), Matrix{}, smoothing_);
}

}  // namespace pb
