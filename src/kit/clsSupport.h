// Static support helpers: random whole numbers, angles, points on lines and cubic Bezier curves,
// deep copies of string tables, the app's version number, and rendering (text into bitmaps, glow
// outlines, nine-slice stretching, highlights, sprite disposal).
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/EmbeddedFont.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Geometry.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

class clsSupport {
public:
    clsSupport() = delete;

    /// A random whole number between `a` and `b` inclusive (in either order), each equally
    /// likely: floor(lo + U * (hi - lo + 1)) for U uniform in [0, 1). With `roundingMode` other
    /// than 1 the value is not rounded. Equal bounds give `a` unchanged, without rounding.
    static double randomEX(double a, double b, int roundingMode = 1);
    /// Degrees to radians, without reducing the angle to a range.
    static double ToRadians(double degrees);
    /// a + (b - a) * t; t is not clamped, so values outside [0, 1] extrapolate.
    static pb::Point GetPointOnLineFromPointsPercentage(const pb::Point& a, const pb::Point& b, double t);
    static pb::Point GetPointOnLineFromCoordsPercentage(double x1, double y1, double x2, double y2, double t);
    /// The point at t = step / steps on the cubic Bezier curve from `start` to `end` (note: the
    /// end comes before the two control points). `steps` must be above 0.
    static pb::Point GetBezierPoint(const pb::Point& start, const pb::Point& end, const pb::Point& control1,
                                    const pb::Point& control2, double steps, double step);
    /// The same curve on one axis at t (not clamped).
    static double GetBezier2DPercentage(double start, double end, double control1, double control2, double t);
    /// A deep copy: objects and arrays are new at every level, so changing the copy never
    /// reaches the original.
    static nlohmann::json copyObject(const nlohmann::json& value);
    /// The app's version number, a build setting (PB_APP_VERSION); "1.0.0" when the build sets none.
    static std::string getAppVersion();

    /// A draw from the app's uniform source over [0, 1) (never seeded by the app).
    static double random();
    /// Replaces the uniform [0, 1) source (tests); an empty function restores the default one.
    static void setRandomSource(std::function<double()> source);

    // --- Rendering ------------------------------------------------------------------------------
    /// What CreateTextImages returns.
    struct TextImages {
        /// White glyphs (their coverage in the alpha channel) on a transparent bitmap, 4 pixels
        /// wider and higher than the laid-out field; null when there was no font.
        pb::BitmapDataPtr bitmap;
        /// The laid-out lines' metrics, top to bottom.
        std::vector<pb::TextLineMetrics> lines;
        /// The text as rendered: unchanged, or with `splitLines` its laid-out lines joined by "\n".
        std::string text;
        /// The size the text was laid out at (points of the text layer, i.e. pixels).
        int fontSize = 0;
    };

    /// Lays `text` out in `font` from `size` (cut to a whole number) down to 4 one step at a time
    /// until it fits `width` x `height`, and draws it. `alignment` is "left", "center" or "right"
    /// in any case; the field has 2-pixel margins and, with `wordWrap`, wraps at the box width
    /// and is then narrowed (or widened) to its widest line + 4 + the final size. A text that
    /// fits at no size stays at 4, larger than the box; a starting size below 4 is not fitted.
    /// `border` draws the field's white border (a layout aid). No font gives an empty result.
    static TextImages CreateTextImages(const std::string& text, const EmbeddedFontPtr& font, double size,
                                       const std::string& alignment, double width, double height,
                                       bool wordWrap = true, bool border = false, bool splitLines = false,
                                       int leading = 0, double letterSpacing = 0, bool kerning = false);

    /// A new bitmap `size` pixels larger than `source` on every side holding it with an opaque
    /// outer glow of `color` (blur `size`, `strength`, medium quality); with `knockout` only the
    /// glow remains. Null for a null source. The source is only read.
    static pb::BitmapDataPtr CreateBitmapDataGlow(const pb::BitmapDataPtr& source, int size = 2,
                                                  uint32_t color = 0xFFFFFF, bool knockout = false,
                                                  bool smoothing = false, double strength = 10);

    /// Stretches `source` by nine slices into the target's bitmap: corner blocks of
    /// ceil(w / 2) x ceil(h / 2) copied exactly, the middle column, row and pixel repeated over
    /// the edges and the centre. A target bitmap of exactly width x height (cut to whole pixels)
    /// is cleared and reused, otherwise the target gets a new one. Nothing for a null source or
    /// an empty size.
    static void CreateDialogBackground(pb::Bitmap& target, const pb::BitmapDataPtr& source, double width,
                                       double height, bool smoothing = true);
    /// The same stretch into a new transparent bitmap of width x height; null for a null source
    /// or an empty size.
    static pb::BitmapDataPtr CreateDialogBitmapData(const pb::BitmapDataPtr& source, double width, double height,
                                                    bool smoothing = true);

    /// A new bitmap: `source` with a layer of `color` in the source's shape laid over it at
    /// `opacity` (0..1). Transparent pixels stay transparent. Null for a null source.
    static pb::BitmapDataPtr CreateHighlightedImage(const pb::BitmapDataPtr& source, uint32_t color, double opacity);

    /// Empties a sprite that is being destroyed: detaches its children (first first; they are not
    /// destroyed), clears its drawing and filters, removes it from its parent and resets its
    /// transform. Null is ignored. A caller passing itself keeps a reference of its own, since
    /// the removal from the parent may drop the last one.
    static void DisposeOfSprite(pb::Sprite* sprite);
};
