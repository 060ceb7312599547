// Draw-command list and convex clip polygon helpers.
#include "platform/RenderList.h"

namespace pb {

namespace {
double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Orders the polygon counter-clockwise in math terms (signed area positive) so clipping has one sense.
std::vector<Point> oriented(std::vector<Point> p) {
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        auto& a = p[i];
        auto& b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(p.begin(), p.end());
    return p;
}
}  // namespace

void RenderList::add(const RenderState& state, const BitmapDataPtr& bitmap, const Rect& source, const Matrix& local,
                     bool smoothing) {
    if (!bitmap || bitmap->disposed() || state.invisible() || source.isEmpty()) return;
    DrawCommand c;
    c.bitmap = bitmap;
    c.version = bitmap->version();
    c.source = source;
    c.matrix = state.matrix * local;
    c.alpha = state.alpha;
    c.color = state.color;
    c.clip = state.clip;
    c.smoothing = smoothing;
    commands.push_back(std::move(c));
}

std::vector<Point> RenderList::quad(const Rect& r, const Matrix& m) {
    return {m.apply({r.x, r.y}), m.apply({r.right(), r.y}), m.apply({r.right(), r.bottom()}),
            m.apply({r.x, r.bottom()})};
}

std::vector<Point> RenderList::intersect(const std::vector<Point>& a, const std::vector<Point>& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    // Sutherland-Hodgman: clip polygon `out` by each edge of the convex polygon `clipper`.
    std::vector<Point> out = oriented(a);
    std::vector<Point> clipper = oriented(b);
    for (size_t i = 0; i < clipper.size() && !out.empty(); ++i) {
        Point e0 = clipper[i], e1 = clipper[(i + 1) % clipper.size()];
        std::vector<Point> in;
        in.swap(out);
        for (size_t j = 0; j < in.size(); ++j) {
            Point p = in[j], q = in[(j + 1) % in.size()];
            double dp = cross(e0, e1, p), dq = cross(e0, e1, q);
            if (dp >= 0) out.push_back(p);
            if ((dp >= 0) != (dq >= 0)) {
                double t = dp / (dp - dq);
                out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
    }
    if (out.size() < 3) return {};
    return out;
}

Rect RenderList::boundsOf(const std::vector<Point>& poly) {
    if (poly.empty()) return {};
    double l = poly[0].x, t = poly[0].y, r = l, b = t;
    for (auto& p : poly) {
        l = std::min(l, p.x); t = std::min(t, p.y);
        r = std::max(r, p.x); b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

}  // namespace pb
