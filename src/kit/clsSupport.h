// Static support helpers: random whole numbers, angles, points on lines and cubic Bezier curves,
// deep copies of string tables and the app's version number.
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "platform/Geometry.h"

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
};
