// Numeric, geometry and data helpers.
#include "kit/clsSupport.h"

#include <cmath>
#include <random>

namespace {
std::function<double()> g_source;

double defaultUniform() {
    static std::mt19937_64 engine{std::random_device{}()};
    static std::uniform_real_distribution<double> dist(0.0, 1.0);
    double r = dist(engine);
    return r < 1.0 ? r : std::nextafter(1.0, 0.0);  // some library versions can round up to 1
}

double uniform() { return g_source ? g_source() : defaultUniform(); }

double cubic(double p0, double p3, double p1, double p2, double t) {
    double c = 3 * (p1 - p0);
    double b = 3 * (p2 - p1) - c;
    double a = p3 - p0 - c - b;
    return ((a * t + b) * t + c) * t + p0;
}
}  // namespace

double clsSupport::randomEX(double a, double b, int roundingMode) {
    if (a == b) return a;
    double lo = std::min(a, b), hi = std::max(a, b);
    const double span = hi - lo + 1;
    double r = lo + uniform() * span;
    // The sum can round up to lo + span for a draw just below 1 (500 + 0.99999999999999989 * 401
    // gives 901); keep it below, as the draw is.
    if (r >= lo + span) r = std::nextafter(lo + span, lo);
    return roundingMode == 1 ? std::floor(r) : r;
}

double clsSupport::ToRadians(double degrees) { return degrees * M_PI / 180.0; }

pb::Point clsSupport::GetPointOnLineFromPointsPercentage(const pb::Point& a, const pb::Point& b, double t) {
    return GetPointOnLineFromCoordsPercentage(a.x, a.y, b.x, b.y, t);
}

pb::Point clsSupport::GetPointOnLineFromCoordsPercentage(double x1, double y1, double x2, double y2, double t) {
    return {x1 + (x2 - x1) * t, y1 + (y2 - y1) * t};
}

pb::Point clsSupport::GetBezierPoint(const pb::Point& start, const pb::Point& end, const pb::Point& control1,
                                     const pb::Point& control2, double steps, double step) {
    double t = step / steps;
    return {cubic(start.x, end.x, control1.x, control2.x, t), cubic(start.y, end.y, control1.y, control2.y, t)};
}

double clsSupport::GetBezier2DPercentage(double start, double end, double control1, double control2, double t) {
    return cubic(start, end, control1, control2, t);
}

nlohmann::json clsSupport::copyObject(const nlohmann::json& value) { return value; }

// The build names the version (PB_APP_VERSION); a build that does not says 1.0.0 rather than
// leaving "Version " without a number on the credits screen.
#ifndef PB_APP_VERSION
#define PB_APP_VERSION "1.0.0"
#endif

std::string clsSupport::getAppVersion() { return PB_APP_VERSION; }

double clsSupport::random() { return uniform(); }

void clsSupport::setRandomSource(std::function<double()> source) { g_source = std::move(source); }
