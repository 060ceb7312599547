// Box-blurred shadows shared by the glow and drop-shadow filters.
#include "platform/Filter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pb {

namespace {
// Box of (possibly fractional) width `w` centred on each sample: full taps to w/2 - 1/2, the outermost
// tap weighted by what is left, so a width of 1 changes nothing and widths grow smoothly.
struct Box {
    int reach = 0;       // outermost tap
    double edge = 0;     // weight of the outermost taps
    double norm = 1;     // 1 / total weight
};

Box makeBox(double w) {
    Box b;
    if (!(w > 1)) return b;
    double half = (w - 1) / 2;
    b.reach = int(std::ceil(half - 1e-9));
    b.edge = half - (b.reach - 1);
    b.norm = 1 / w;
    return b;
}

// One pass along a line of `n` samples `stride` apart; samples beyond the line read `pad`.
void blurLine(float* line, int n, int stride, const Box& b, float pad, std::vector<double>& prefix,
              std::vector<float>& tmp) {
    int r = b.reach;
    int m = n + 2 * r;
    tmp.resize(m);
    for (int i = 0; i < m; ++i) {
        int x = i - r;
        tmp[i] = (x < 0 || x >= n) ? pad : line[x * stride];
    }
    prefix.resize(m + 1);
    prefix[0] = 0;
    for (int i = 0; i < m; ++i) prefix[i + 1] = prefix[i] + tmp[i];
    for (int x = 0; x < n; ++x) {
        int c = x + r;  // centre in tmp
        double full = prefix[c + r] - prefix[c - r + 1];  // taps -(r-1)..(r-1)
        double v = full + b.edge * (double(tmp[c - r]) + tmp[c + r]);
        line[x * stride] = float(v * b.norm);
    }
}

uint8_t to255(double v) { return uint8_t(std::clamp(v, 0.0, 255.0) + 0.5); }
}  // namespace

Rect Filter::coverRect(const Rect& source, double, double) const { return source; }

int Filter::blurReach(double blur, int passes) { return makeBox(blur).reach * std::max(0, passes); }

Rect Filter::shadowCover(const Rect& src, const Shadow& s) {
    if (s.inner || src.isEmpty()) return src;
    double rx = blurReach(s.blurX, s.passes), ry = blurReach(s.blurY, s.passes);
    Rect g{src.x - rx + s.dx, src.y - ry + s.dy, src.width + 2 * rx, src.height + 2 * ry};
    // Whole pixels, so the moved shadow's smoothed edge fits too.
    double l = std::floor(g.x), t = std::floor(g.y);
    g = {l, t, std::ceil(g.right()) - l, std::ceil(g.bottom()) - t};
    return g.united(src);
}

void Filter::applyShadow(BitmapData& pic, const Shadow& s) {
    int w = pic.width(), h = pic.height();
    if (w <= 0 || h <= 0) return;
    uint8_t* d = pic.data();
    int st = pic.stride();
    cairo_surface_flush(pic.surface());
    float pad = s.inner ? 1.f : 0.f;
    std::vector<float> a(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(d + y * st);
        for (int x = 0; x < w; ++x) {
            float v = (row[x] >> 24) / 255.f;
            a[size_t(y) * w + x] = s.inner ? 1.f - v : v;
        }
    }
    Box bx = makeBox(s.blurX), by = makeBox(s.blurY);
    std::vector<double> prefix;
    std::vector<float> tmp;
    for (int p = 0; p < s.passes; ++p) {
        if (bx.reach)
            for (int y = 0; y < h; ++y) blurLine(&a[size_t(y) * w], w, 1, bx, pad, prefix, tmp);
        if (by.reach)
            for (int x = 0; x < w; ++x) blurLine(&a[x], h, w, by, pad, prefix, tmp);
    }
    // Sample the blurred alpha moved by (dx, dy), smoothly for fractional distances.
    auto at = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= w || y >= h) return pad;
        return a[size_t(y) * w + x];
    };
    bool moved = s.dx != 0 || s.dy != 0;
    double fx = std::floor(s.dx), fy = std::floor(s.dy), tx = s.dx - fx, ty = s.dy - fy;
    double cr = (s.rgb >> 16) & 0xFF, cg = (s.rgb >> 8) & 0xFF, cb = s.rgb & 0xFF;
    double ca = std::clamp(s.alpha, 0.0, 1.0);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(d + y * st);
        for (int x = 0; x < w; ++x) {
            double g;
            if (!moved) {
                g = a[size_t(y) * w + x];
            } else {
                int sx = x - int(fx), sy = y - int(fy);
                // Source point (x - dx, y - dy) lies between sx-1 and sx by tx (and likewise on y).
                g = (1 - tx) * (1 - ty) * at(sx, sy) + tx * (1 - ty) * at(sx - 1, sy) + (1 - tx) * ty * at(sx, sy - 1) +
                    tx * ty * at(sx - 1, sy - 1);
            }
            g = std::min(1.0, g * s.strength) * ca;
            uint32_t px = row[x];
            double sa = (px >> 24) / 255.0;
            double pr = (px >> 16) & 0xFF, pg = (px >> 8) & 0xFF, pb_ = px & 0xFF, pa = px >> 24;
            // k: share of the shadow kept; keep: share of the picture kept.
            double k, keep;
            if (!s.inner) {
                k = s.hideObject && !s.knockout ? 1 : 1 - sa;  // outside the picture, or everywhere when hidden
                keep = s.knockout || s.hideObject ? 0 : 1;
            } else {
                k = sa;  // inside the picture only
                keep = s.knockout || s.hideObject ? 0 : 1 - g;
            }
            double ga = g * k;
            row[x] = (uint32_t(to255(ga * 255 + pa * keep)) << 24) | (uint32_t(to255(ga * cr + pr * keep)) << 16) |
                     (uint32_t(to255(ga * cg + pg * keep)) << 8) | to255(ga * cb + pb_ * keep);
        }
    }
    pic.markChanged();
}

}  // namespace pb
