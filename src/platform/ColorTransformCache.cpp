// Cache of colour-transformed picture parts, kept while a frame uses them.
#include "platform/ColorTransformCache.h"

#include <algorithm>
#include <cmath>

namespace pb {

// Returns the transformed copy of a picture part, reusing an entry only if the bitmap's version,
// part, transform and alpha all match.
BitmapDataPtr ColorTransformCache::get(const BitmapDataPtr& bitmap, const Rect& source, const ColorTransform& ct,
                                       double alpha) {
    // Without folding, alpha stays out of the key, so draws differing only in alpha share one
    // copy.
    if (!foldAlpha(ct)) alpha = 1;
    for (auto& e : entries_) {
        if (e.bitmap.lock() == bitmap && e.version == bitmap->version() && e.source == source && e.ct == ct &&
            e.alpha == alpha) {
            e.used = true;
            return e.copy;
        }
    }
    // Rounds up to keep a partial last pixel: 10.2 wide gives 11.
    int w = int(std::ceil(source.width)), h = int(std::ceil(source.height));
    auto copy = BitmapData::create(w, h, true, 0);
    copy->copyPixels(*bitmap, source, {0, 0}, false);
    ColorTransform t = ct;
    t.alphaMultiplier = alpha;
    copy->colorTransform(copy->rect(), t);
    entries_.push_back({bitmap, bitmap->version(), source, ct, alpha, copy, true});
    return copy;
}

void ColorTransformCache::apply(const ColorTransform& ct, BitmapDataPtr& bitmap, Rect& source, Matrix& matrix,
                                double& alpha) {
    if (ct.isIdentity()) return;
    bitmap = get(bitmap, source, ct, alpha);
    // A folded alpha is already in the copy's pixels; leaving it would apply it twice.
    if (foldAlpha(ct)) alpha = 1;
    // Must precede the source reset, as it needs the old offset.
    matrix = matrix * Matrix::translation(source.x, source.y);
    source = bitmap->rect();
}

void ColorTransformCache::endFrame() {
    // An entry survives only if requested since the previous call.
    std::erase_if(entries_, [](const Entry& e) { return !e.used || e.bitmap.expired(); });
    for (auto& e : entries_) e.used = false;
}

}  // namespace pb
