// Vector drawing commands of a shape or sprite, rasterised with cairo into a cached picture at the shown scale.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Geometry.h"
#include "platform/RenderList.h"

typedef struct _cairo cairo_t;

namespace pb {

enum class GradientType { Linear, Radial };
enum class SpreadMethod { Pad, Reflect, Repeat };

class Graphics {
public:
    /// Gradient space spans -819.2..819.2 on x (ratio 0 to 255); a gradient matrix maps it to local space.
    static constexpr double kGradientSpan = 1638.4;

    /// Solid fill for the shapes that follow, until endFill or the next begin.
    void beginFill(uint32_t rgb, double alpha = 1);
    /// Gradient fill; stops are colours (0xRRGGBB), alphas (0..1) and ratios (0..255), one entry each.
    /// Without a matrix the stops spread over 1638.4 px centred on the local origin.
    void beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, const Matrix* matrix = nullptr,
                           SpreadMethod spread = SpreadMethod::Pad);
    /// Ends the current fill: its subpaths are closed and filled (even-odd) below the lines drawn with them.
    void endFill();
    /// Line style for the segments that follow; a thickness of NaN (the default) draws no lines, 0 a hairline.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), uint32_t rgb = 0, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    /// Quadratic curve through control point (cx, cy) to (x, y).
    void curveTo(double cx, double cy, double x, double y);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void drawRect(double x, double y, double w, double h);
    /// Rectangle with elliptic corners ellipseW x ellipseH (ellipseH < 0: same as ellipseW).
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = -1);
    void drawCircle(double x, double y, double radius);
    /// Ellipse inside the box x, y, w, h.
    void drawEllipse(double x, double y, double w, double h);
    /// Erases every drawing and resets the fill, the line style and the pen.
    void clear();

    /// Whether nothing is drawn.
    bool empty() const;
    /// Local bounds of everything drawn, lines included by half their width.
    Rect bounds() const;
    /// Whether the local point lies inside a fill or on a line.
    bool hitTest(Point local) const;
    /// Adds the drawing, rasterised at the state's scale (cached), as one draw command.
    void collect(RenderList& list, const RenderState& state) const;

    /// Gradient matrix filling the box (x, y, w, h) with the stops, turned by `rotationRad` about its centre.
    static Matrix gradientBox(double w, double h, double rotationRad = 0, double tx = 0, double ty = 0);
    /// The raster scale for a shown scale: rounded to eighth octaves; `current` is kept while near enough.
    static double rasterScale(double shown, double current = 0);
    /// Times the drawing was rasterised (cache checks in tests).
    uint64_t rasterCount() const { return rasterCount_; }

private:
    struct PathOp {
        enum Kind { Move, Line, Cubic, Close } kind;
        double v[6];
    };
    struct Paint {
        enum Kind { None, Solid, Gradient } kind = None;
        uint32_t rgb = 0;
        double alpha = 1;
        GradientType type = GradientType::Linear;
        std::vector<uint32_t> colors;
        std::vector<double> alphas, ratios;
        Matrix matrix;
        SpreadMethod spread = SpreadMethod::Pad;
    };
    struct Layer {
        bool isFill = false;
        Paint fill;
        double width = 0;  // line width; 0 a hairline
        uint32_t rgb = 0;
        double alpha = 1;
        std::vector<PathOp> path;
    };

    void changed();
    void startStroke();
    void finishStroke();
    void addOp(PathOp op, bool toStroke);
    bool lineOn() const { return !std::isnan(lineWidth_); }
    std::vector<const Layer*> layers() const;
    static void replay(cairo_t* cr, const std::vector<PathOp>& path);
    static void setPaint(cairo_t* cr, const Paint& p);
    static bool drawsSomething(const std::vector<PathOp>& path);

    std::vector<Layer> done_;           // finished layers, bottom to top
    bool filling_ = false;
    Layer fill_;                        // the open fill
    std::vector<Layer> fillLines_;      // lines drawn while the fill is open (above it)
    Layer stroke_;                      // the open line
    double lineWidth_ = std::numeric_limits<double>::quiet_NaN();
    uint32_t lineRgb_ = 0;
    double lineAlpha_ = 1;
    Point pen_;
    Point start_;                       // start of the current subpath

    uint64_t generation_ = 1;
    mutable uint64_t boundsGen_ = 0;
    mutable Rect bounds_;
    mutable uint64_t rasterGen_ = 0;
    mutable double rasterX_ = 0, rasterY_ = 0;
    mutable BitmapDataPtr raster_;
    mutable Point rasterOrigin_;
    mutable uint64_t rasterCount_ = 0;
};

}  // namespace pb
