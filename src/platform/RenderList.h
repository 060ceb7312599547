// The flat list of draw commands one walk of the display tree produces; both back ends execute it.
#pragma once
#include <optional>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Geometry.h"

namespace pb {

/// One picture drawn through a matrix with alpha and colour, clipped to a convex polygon.
struct DrawCommand {
    BitmapDataPtr bitmap;
    uint64_t version = 0;          // the bitmap's version when the list was made
    Rect source;                   // part of the bitmap, in its pixels
    Matrix matrix;                 // bitmap pixel space to target pixel space
    double alpha = 1;              // combined alpha of the object and its ancestors
    ColorTransform color;          // combined colour transform with alphaMultiplier 1 (alpha above)
    std::vector<Point> clip;       // convex clip polygon in target space (clockwise); empty: none
    bool smoothing = true;

    bool operator==(const DrawCommand& o) const {
        return bitmap == o.bitmap && version == o.version && source == o.source && matrix == o.matrix &&
               alpha == o.alpha && color == o.color && clip == o.clip && smoothing == o.smoothing;
    }
};

/// Clip state handed down the tree while it is walked.
struct RenderState {
    Matrix matrix;                 // object's local space to target space
    double alpha = 1;              // combined alpha multiplier (object alphas included)
    ColorTransform color;          // the rest of the combined colour transform; alphaMultiplier kept at 1
    std::vector<Point> clip;       // convex polygon in target space; empty: none
    bool clipEmpty = false;        // everything is clipped away

    /// Whether nothing drawn in this state can show: clipped away, or no alpha left (an alpha
    /// offset shows even at alpha 0).
    bool invisible() const { return clipEmpty || (alpha <= 0 && color.alphaOffset <= 0); }
};

class RenderList {
public:
    std::vector<DrawCommand> commands;

    void clear() { commands.clear(); }
    bool operator==(const RenderList& o) const { return commands == o.commands; }
    /// Adds `bitmap` (or its `source` part) drawn through the state; skipped when invisible.
    void add(const RenderState& state, const BitmapDataPtr& bitmap, const Rect& source, const Matrix& local,
             bool smoothing);

    /// Intersects two convex polygons (either may be empty meaning "no clip").
    static std::vector<Point> intersect(const std::vector<Point>& a, const std::vector<Point>& b);
    /// The four corners of `r` mapped through `m`, as a convex polygon.
    static std::vector<Point> quad(const Rect& r, const Matrix& m);
    /// Axis-aligned bounds of a polygon.
    static Rect boundsOf(const std::vector<Point>& poly);
};

}  // namespace pb
