// Vector drawing: recorded paths in fill and line layers, measured and rasterised with cairo.
#include "platform/Graphics.h"

#include <cairo.h>

#include <algorithm>

#include "platform/Log.h"

namespace pb {

namespace {
// Rounded-corner and circle arcs as cubic Béziers: the usual quarter-circle constant.
constexpr double kArc = 0.5522847498307936;
// Largest raster side; a bigger drawing is rasterised at a lower scale and stretched.
constexpr int kMaxRaster = 4096;

// A context on a 1x1 surface for path measurements and hit tests (the app has one frame thread).
cairo_t* measureContext() {
    // Built on first use and kept from then on. The context holds its own reference to the
    // surface, so dropping ours right after cairo_create does not free it.
    static cairo_t* cr = [] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* c = cairo_create(s);
        cairo_surface_destroy(s);
        return c;
    }();
    // Callers share this context, so the matrix and path left by the last one are cleared here.
    // Line width and fill rule are not, so a caller that depends on them sets them itself.
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    return cr;
}

// Round caps and joins reach no further than half the width from the path, which is what lets
// bounds() grow a line's box by width / 2; mitred joins could stick out beyond it.
void setLine(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void setRgba(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          std::clamp(alpha, 0.0, 1.0));
}
}  // namespace

// Marks the cached bounds and raster as stale, since both compare their stored generation with
// this one. A change to what is drawn that skips this call would leave the old picture showing.
void Graphics::changed() { ++generation_; }

// Opens a line layer with the current style, starting at the pen so that a lineTo without a moveTo
// continues from there. The leading Move alone does not count as drawing.
void Graphics::startStroke() {
    stroke_ = Layer{};
    stroke_.width = lineWidth_;
    stroke_.rgb = lineRgb_;
    stroke_.alpha = lineAlpha_;
    stroke_.path.push_back({PathOp::Move, {pen_.x, pen_.y}});
}

void Graphics::finishStroke() {
    // A line goes above the open fill if there is one, otherwise straight onto the finished
    // layers. Segments recorded while the thickness is NaN are dropped here.
    if (!std::isnan(stroke_.width) && drawsSomething(stroke_.path))
        (filling_ ? fillLines_ : done_).push_back(std::move(stroke_));
    startStroke();
}

void Graphics::addOp(PathOp op, bool toStroke) {
    // The same segment goes into both paths: the fill needs the outline even when no line is
    // drawn, and the line is kept or dropped later by its width.
    if (filling_) fill_.path.push_back(op);
    if (toStroke) stroke_.path.push_back(op);
    changed();
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
    // Both calls must come before filling_ is set: a line drawn before this fill then lands in
    // done_, below it, instead of among the fill's own lines.
    endFill();
    finishStroke();
    filling_ = true;
    fill_ = Layer{};
    fill_.isFill = true;
    fill_.fill.kind = Paint::Solid;
    fill_.fill.rgb = rgb & 0xFFFFFF;
    fill_.fill.alpha = std::clamp(alpha, 0.0, 1.0);
    fill_.path.push_back({PathOp::Move, {pen_.x, pen_.y}});
    start_ = pen_;
    changed();
}

void Graphics::beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                                 std::vector<double> ratios, const Matrix* matrix, SpreadMethod spread) {
    size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    if (n != colors.size() || n != alphas.size() || n != ratios.size())
        trace("Gradient fill: colours, alphas and ratios differ in length; using the first " + std::to_string(n));
    colors.resize(n);
    alphas.resize(n);
    ratios.resize(n);
    // Ends the previous fill and opens a new one with a placeholder paint, which the lines below
    // replace.
    beginFill(0, 1);
    Paint& p = fill_.fill;
    // With no stops the paint is None, so the fill itself is left out, while lines drawn along it
    // are still kept.
    p.kind = n ? Paint::Gradient : Paint::None;
    p.type = type;
    p.colors = std::move(colors);
    p.alphas = std::move(alphas);
    p.ratios = std::move(ratios);
    p.matrix = matrix ? *matrix : Matrix{};
    p.spread = spread;
}

void Graphics::endFill() {
    if (!filling_) return;
    // Lines drawn with the fill lie above it.
    if (!std::isnan(stroke_.width) && drawsSomething(stroke_.path)) fillLines_.push_back(std::move(stroke_));
    // The fill is pushed before its lines because done_ is ordered bottom to top.
    if (fill_.fill.kind != Paint::None && drawsSomething(fill_.path)) done_.push_back(std::move(fill_));
    for (auto& l : fillLines_) done_.push_back(std::move(l));
    fillLines_.clear();
    fill_ = Layer{};
    filling_ = false;
    startStroke();
    changed();
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
    // The segments so far are closed off with the old style first; the startStroke below is then
    // needed to pick up the new one.
    finishStroke();
    // NaN has to bypass std::max, because std::max(0.0, NaN) gives 0 and would turn "no line" into
    // a hairline.
    lineWidth_ = std::isnan(thickness) ? thickness : std::max(0.0, thickness);
    lineRgb_ = rgb & 0xFFFFFF;
    lineAlpha_ = std::clamp(alpha, 0.0, 1.0);
    startStroke();
    changed();
}

void Graphics::moveTo(double x, double y) {
    pen_ = start_ = {x, y};
    addOp({PathOp::Move, {x, y}}, true);
}

void Graphics::lineTo(double x, double y) {
    pen_ = {x, y};
    addOp({PathOp::Line, {x, y}}, true);
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    // The quadratic as the cubic with control points two thirds of the way to its control point.
    Point p0 = pen_;
    // From (0, 0) through (3, 3) to (6, 0) this gives the cubic control points (2, 2) and (4, 2).
    // It needs the old pen position, so pen_ moves only afterwards.
    PathOp op{PathOp::Cubic,
              {p0.x + 2.0 / 3.0 * (cx - p0.x), p0.y + 2.0 / 3.0 * (cy - p0.y), x + 2.0 / 3.0 * (cx - x),
               y + 2.0 / 3.0 * (cy - y), x, y}};
    pen_ = {x, y};
    addOp(op, true);
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    pen_ = {x, y};
    addOp({PathOp::Cubic, {c1x, c1y, c2x, c2y, x, y}}, true);
}

void Graphics::drawRect(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    addOp({PathOp::Close, {}}, true);
    // Closing returns to the subpath's start, but pen_ still holds the last corner, so it is put
    // back by hand for the next segment or layer.
    pen_ = {x, y};
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (eh < 0) eh = ew;
    // The ellipse sizes are full widths, so they are halved and capped at half the side: w = 10
    // with ew = 30 gives a radius of 5, not 15, and opposite corners never overlap.
    double rx = std::clamp(ew / 2, 0.0, std::fabs(w) / 2), ry = std::clamp(eh / 2, 0.0, std::fabs(h) / 2);
    if (rx <= 0 || ry <= 0) return drawRect(x, y, w, h);
    double kx = rx * kArc, ky = ry * kArc, r = x + w, b = y + h;
    moveTo(x + rx, y);
    lineTo(r - rx, y);
    cubicCurveTo(r - rx + kx, y, r, y + ry - ky, r, y + ry);
    lineTo(r, b - ry);
    cubicCurveTo(r, b - ry + ky, r - rx + kx, b, r - rx, b);
    lineTo(x + rx, b);
    cubicCurveTo(x + rx - kx, b, x, b - ry + ky, x, b - ry);
    lineTo(x, y + ry);
    cubicCurveTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
    addOp({PathOp::Close, {}}, true);
    pen_ = {x + rx, y};
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    // Four quarter arcs starting at the rightmost point. A radius of 10 puts each control point
    // about 5.52 from the arc's end, along the tangent.
    double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kx = rx * kArc, ky = ry * kArc;
    moveTo(cx + rx, cy);
    cubicCurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cubicCurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cubicCurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cubicCurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    addOp({PathOp::Close, {}}, true);
    pen_ = {cx + rx, cy};
}

void Graphics::drawCircle(double x, double y, double radius) { drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius); }

void Graphics::clear() {
    done_.clear();
    fillLines_.clear();
    fill_ = Layer{};
    filling_ = false;
    lineWidth_ = std::numeric_limits<double>::quiet_NaN();
    lineRgb_ = 0;
    lineAlpha_ = 1;
    pen_ = start_ = {};
    // Runs after the style and pen are reset, since the new line layer copies both.
    startStroke();
    changed();
}

bool Graphics::drawsSomething(const std::vector<PathOp>& path) {
    return std::any_of(path.begin(), path.end(), [](const PathOp& o) { return o.kind == PathOp::Line || o.kind == PathOp::Cubic; });
}

// Gives the layers bottom to top, in the order endFill would store them. The pointers refer to
// this object's own members, so they are good only until the next drawing call.
std::vector<const Graphics::Layer*> Graphics::layers() const {
    std::vector<const Layer*> out;
    for (auto& l : done_) out.push_back(&l);
    // An open fill draws as if ended now.
    if (filling_) {
        if (fill_.fill.kind != Paint::None && drawsSomething(fill_.path)) out.push_back(&fill_);
        for (auto& l : fillLines_) out.push_back(&l);
    }
    if (!std::isnan(stroke_.width) && drawsSomething(stroke_.path)) out.push_back(&stroke_);
    return out;
}

bool Graphics::empty() const { return layers().empty(); }

void Graphics::replay(cairo_t* cr, const std::vector<PathOp>& path) {
    cairo_new_path(cr);
    for (auto& o : path) {
        switch (o.kind) {
            case PathOp::Move: cairo_move_to(cr, o.v[0], o.v[1]); break;
            case PathOp::Line: cairo_line_to(cr, o.v[0], o.v[1]); break;
            case PathOp::Cubic: cairo_curve_to(cr, o.v[0], o.v[1], o.v[2], o.v[3], o.v[4], o.v[5]); break;
            case PathOp::Close: cairo_close_path(cr); break;
        }
    }
}

Rect Graphics::bounds() const {
    // boundsGen_ starts at 0 and generation_ at 1, so the first call always measures.
    if (boundsGen_ == generation_) return bounds_;
    cairo_t* cr = measureContext();
    // Min and max over every layer, so a straight hairline still counts by its length.
    bool any = false;
    double L = 0, T = 0, R = 0, B = 0;
    for (const Layer* l : layers()) {
        replay(cr, l->path);
        double x1, y1, x2, y2;
        cairo_path_extents(cr, &x1, &y1, &x2, &y2);
        double h = l->isFill ? 0 : l->width / 2;
        // The first layer sets the box outright; otherwise the initial zeros would pull the local
        // origin into it. A line of width 4 from (0, 0) to (10, 0) gives x -2..12 and y -2..2.
        if (!any) L = x1 - h, T = y1 - h, R = x2 + h, B = y2 + h;
        L = std::min(L, x1 - h), T = std::min(T, y1 - h), R = std::max(R, x2 + h), B = std::max(B, y2 + h);
        any = true;
    }
    Rect r = any ? Rect{L, T, R - L, B - T} : Rect{};
    cairo_new_path(cr);
    bounds_ = r;
    boundsGen_ = generation_;
    return r;
}

bool Graphics::hitTest(Point p) const {
    cairo_t* cr = measureContext();
    bool hit = false;
    for (const Layer* l : layers()) {
        replay(cr, l->path);
        if (l->isFill) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            hit = cairo_in_fill(cr, p.x, p.y);
        } else {
            // Lines thinner than 1 local unit, hairlines included, are tested as if 1 wide so they
            // can still be hit.
            setLine(cr, std::max(l->width, 1.0));
            hit = cairo_in_stroke(cr, p.x, p.y);
        }
        if (hit) break;
    }
    cairo_new_path(cr);
    return hit;
}

void Graphics::setPaint(cairo_t* cr, const Paint& p) {
    if (p.kind == Paint::Solid) return setRgba(cr, p.rgb, p.alpha);
    double h = kGradientSpan / 2;
    cairo_pattern_t* pat = p.type == GradientType::Linear ? cairo_pattern_create_linear(-h, 0, h, 0)
                                                          : cairo_pattern_create_radial(0, 0, 0, 0, 0, h);
    // Ratios 0..255 become offsets 0..1, so 0 lies at -819.2 (the centre for a radial gradient)
    // and 255 at 819.2.
    for (size_t i = 0; i < p.colors.size(); ++i) {
        uint32_t c = p.colors[i];
        cairo_pattern_add_color_stop_rgba(pat, std::clamp(p.ratios[i] / 255.0, 0.0, 1.0), ((c >> 16) & 0xFF) / 255.0,
                                          ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                          std::clamp(p.alphas[i], 0.0, 1.0));
    }
    // The pattern matrix maps user (local) space to gradient space.
    Matrix inv = p.matrix.inverted();
    cairo_matrix_t cm{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
    cairo_pattern_set_matrix(pat, &cm);
    cairo_pattern_set_extend(pat, p.spread == SpreadMethod::Pad       ? CAIRO_EXTEND_PAD
                                  : p.spread == SpreadMethod::Reflect ? CAIRO_EXTEND_REFLECT
                                                                      : CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, pat);
    // The context keeps its own reference to the pattern, so only ours is released.
    cairo_pattern_destroy(pat);
}

double Graphics::rasterScale(double shown, double current) {
    // Written as a negation so that NaN also gives 0, which makes collect() draw nothing.
    if (!(shown > 0)) return 0;
    // Keeping a near scale avoids a new raster at each small zoom step: with current 1, a shown
    // scale of 1.05 stays at 1, while 1.1 moves to 2^(1/8), about 1.09.
    if (current > 0 && shown >= current * 0.92 && shown <= current * 1.06) return current;
    return std::exp2(std::round(std::log2(shown) * 8) / 8);
}

void Graphics::collect(RenderList& list, const RenderState& state) const {
    if (state.invisible() || empty()) return;
    Rect b = bounds();
    const Matrix& m = state.matrix;
    // The length of the transformed x axis is the scale without the rotation: scale 2 turned 90
    // degrees has a = 0, b = 2 and still gives 2. Rotating alone therefore keeps the raster.
    double qx = rasterScale(std::hypot(m.a, m.b), raster_ ? rasterX_ : 0);
    double qy = rasterScale(std::hypot(m.c, m.d), raster_ ? rasterY_ : 0);
    if (qx <= 0 || qy <= 0) return;
    // Whole pixels with a one-pixel margin on each side, leaving room for hairlines and soft
    // edges: bounds 10..20 at scale 1 give x0 = 9 and w = 12.
    double x0 = std::floor(b.x * qx) - 1, y0 = std::floor(b.y * qy) - 1;
    double w = std::ceil(b.right() * qx) + 1 - x0, h = std::ceil(b.bottom() * qy) + 1 - y0;
    if (w > kMaxRaster || h > kMaxRaster) {
        // Too large to hold at the shown scale: rasterise smaller and let the back end stretch it.
        double f = std::min(kMaxRaster / w, kMaxRaster / h);
        // Traced only when the drawing has changed since its last raster, not on every frame that
        // shows it.
        if (rasterGen_ != generation_) trace("Vector drawing too large to rasterise at its shown scale; drawn coarser");
        qx *= f;
        qy *= f;
        x0 = std::floor(b.x * qx) - 1;
        y0 = std::floor(b.y * qy) - 1;
        // Capped again because rounding outward and the margin can push the reduced size slightly
        // past the limit.
        w = std::min<double>(kMaxRaster, std::ceil(b.right() * qx) + 1 - x0);
        h = std::min<double>(kMaxRaster, std::ceil(b.bottom() * qy) + 1 - y0);
    }
    if (!raster_ || rasterGen_ != generation_ || qx != rasterX_ || qy != rasterY_) {
        // A bitmap of the right size is reused, and must be cleared first or the old drawing would
        // show through the new one.
        if (raster_ && raster_->width() == int(w) && raster_->height() == int(h)) {
            cairo_t* cr = cairo_create(raster_->surface());
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            cairo_destroy(cr);
        } else {
            raster_ = BitmapData::create(int(w), int(h), true, 0);
        }
        cairo_t* cr = cairo_create(raster_->surface());
        // Cairo applies the later call to points first, so points are scaled and then shifted; x0
        // and y0 are in raster pixels, not local units.
        cairo_translate(cr, -x0, -y0);
        cairo_scale(cr, qx, qy);
        for (const Layer* l : layers()) {
            replay(cr, l->path);
            if (l->isFill) {
                setPaint(cr, l->fill);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_fill(cr);
            } else {
                setRgba(cr, l->rgb, l->alpha);
                if (l->width > 0) {
                    setLine(cr, l->width);
                    cairo_stroke(cr);
                } else {
                    // A hairline is one pixel wide at any scale.
                    cairo_save(cr);
                    // The path was already converted to device pixels when replayed, so resetting
                    // the matrix leaves it in place and changes only the pen, to one raster pixel.
                    cairo_identity_matrix(cr);
                    setLine(cr, 1);
                    cairo_stroke(cr);
                    cairo_restore(cr);
                }
            }
        }
        cairo_destroy(cr);
        raster_->markChanged();
        rasterGen_ = generation_;
        rasterX_ = qx;
        rasterY_ = qy;
        rasterOrigin_ = {x0, y0};
        ++rasterCount_;
    }
    // The matrix takes raster pixels back to local units: with qx = 2 and x0 = 19, pixel 1 lands
    // at 1/2 + 19/2 = 10.
    list.add(state, raster_, raster_->rect(),
             Matrix{1 / qx, 0, 0, 1 / qy, rasterOrigin_.x / qx, rasterOrigin_.y / qy}, true);
}

Matrix Graphics::gradientBox(double w, double h, double rotationRad, double tx, double ty) {
    // Turned first, then stretched to the box, so 90 degrees runs the stops over the box's height.
    double cs = std::cos(rotationRad), sn = std::sin(rotationRad);
    // For a 200 x 100 box without rotation, gradient x -819.2..819.2 lands on 0..200; at 90
    // degrees it runs along y over 0..100.
    double sx = w / kGradientSpan, sy = h / kGradientSpan;
    return {cs * sx, sn * sy, -sn * sx, cs * sy, tx + w / 2, ty + h / 2};
}

}  // namespace pb
