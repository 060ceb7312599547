// Colour-transformed copies of pictures for back ends that cannot apply a colour transform while drawing.
#pragma once
#include <memory>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Geometry.h"

namespace pb {

class ColorTransformCache {
public:
    /// The `source` part of `bitmap` with `ct` applied, as a new picture of the part's size; made once per
    /// bitmap version, part and transform. `alpha` is folded in (and must then not be applied again) only
    /// when `foldAlpha(ct)` says so.
    BitmapDataPtr get(const BitmapDataPtr& bitmap, const Rect& source, const ColorTransform& ct, double alpha);
    /// Whether the draw alpha belongs in the copy: an alpha offset applies after the alpha multiplier.
    static bool foldAlpha(const ColorTransform& ct) { return ct.alphaOffset != 0; }
    /// Points a draw of the `source` part of `bitmap` through `matrix` at `alpha` at the part's
    /// copy with `ct` applied, placed where the part was (`alpha` becomes 1 when the copy holds it).
    /// An identity `ct` changes nothing.
    void apply(const ColorTransform& ct, BitmapDataPtr& bitmap, Rect& source, Matrix& matrix, double& alpha);
    /// Drops the copies that were not asked for since the previous call (call once per frame).
    void endFrame();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<BitmapData> bitmap;
        uint64_t version;
        Rect source;
        ColorTransform ct;
        double alpha;
        BitmapDataPtr copy;
        bool used;
    };
    std::vector<Entry> entries_;
};

}  // namespace pb
