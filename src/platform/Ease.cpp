// Penner's easing equations on a unit interval, with the endpoints pinned.
#include "platform/Ease.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace pb {
namespace {
// Computes easing curves and converts eases to and from their names. applyEase settles progress
// outside the open interval from 0 to 1 first, then picks a formula; several out and in-out curves
// are built from the in curve by outOf and inOutOf. easeFromName strips separators and case
// through lower, then tries each family with each kind, relying on the order of the Ease values.
constexpr double kPi = std::numbers::pi;

// Turns the in curve around both axes: cubic at 0.5 gives 1 - 0.125 = 0.875.
double outOf(double (*in)(double), double t) { return 1.0 - in(1.0 - t); }
// Runs the in curve at double speed and half height, then its mirror image: quad gives 0.125 at
// 0.25 and 0.875 at 0.75.
double inOutOf(double (*in)(double), double t) {
    return t < 0.5 ? in(2.0 * t) / 2.0 : 1.0 - in(2.0 - 2.0 * t) / 2.0;
}

double quadIn(double t) { return t * t; }
double cubicIn(double t) { return t * t * t; }
double sineIn(double t) { return 1.0 - std::cos(t * kPi / 2.0); }
// The power alone would give about 0.001 at t = 0, so the start is pinned to 0.
double expoIn(double t) { return t <= 0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0)); }

// Penner's elastic with amplitude 1: s = p / 4.
double elasticIn(double t, double p) {
    if (t <= 0) return 0.0;
    if (t >= 1) return 1.0;
    // A quarter-period shift puts the sine at -1 when u is 0, so the curve arrives at 1.
    double s = p / 4.0;
    double u = t - 1.0;
    return -(std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * kPi) / p));
}
double elasticOut(double t, double p) {
    if (t <= 0) return 0.0;
    if (t >= 1) return 1.0;
    double s = p / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * kPi) / p) + 1.0;
}
double elasticInOut(double t) {
    const double p = 0.3 * 1.5;
    const double s = p / 4.0;
    // Maps t to -1..1; at u = 0 both branches give 0.5, so the halves join without a jump.
    double u = 2.0 * t - 1.0;
    if (u < 0) return -0.5 * std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * kPi) / p);
    return std::pow(2.0, -10.0 * u) * std::sin((u - s) * (2.0 * kPi) / p) * 0.5 + 1.0;
}

std::string lower(std::string_view s) {
    std::string out;
    // "Quad.easeOut" becomes "quadeaseout". The cast matters because std::tolower is undefined for
    // negative char values other than EOF.
    for (char c : s)
        if (c != '.' && c != '_' && c != '-' && c != ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

double applyEase(Ease e, double t) {
    if (!(t > 0.0)) return 0.0;  // also NaN
    if (t >= 1.0) return 1.0;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::QuadIn: return quadIn(t);
        // Equal to 1 - (1 - t) * (1 - t): at 0.5 it gives 0.75.
        case Ease::QuadOut: return t * (2.0 - t);
        case Ease::QuadInOut: return inOutOf(quadIn, t);
        case Ease::SineIn: return sineIn(t);
        case Ease::SineOut: return std::sin(t * kPi / 2.0);
        case Ease::SineInOut: return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::CubicIn: return cubicIn(t);
        case Ease::CubicOut: return outOf(cubicIn, t);
        case Ease::CubicInOut: return inOutOf(cubicIn, t);
        case Ease::ElasticIn: return elasticIn(t, 0.3);
        case Ease::ElasticOut: return elasticOut(t, 0.3);
        case Ease::ElasticInOut: return elasticInOut(t);
        case Ease::ExpoIn: return expoIn(t);
        case Ease::ExpoOut: return outOf(expoIn, t);
        case Ease::ExpoInOut: return inOutOf(expoIn, t);
    }
    return t;
}

std::string_view easeName(Ease e) {
    switch (e) {
        case Ease::Linear: return "linear";
        case Ease::QuadIn: return "quadIn";
        case Ease::QuadOut: return "quadOut";
        case Ease::QuadInOut: return "quadInOut";
        case Ease::SineIn: return "sineIn";
        case Ease::SineOut: return "sineOut";
        case Ease::SineInOut: return "sineInOut";
        case Ease::CubicIn: return "cubicIn";
        case Ease::CubicOut: return "cubicOut";
        case Ease::CubicInOut: return "cubicInOut";
        case Ease::ElasticIn: return "elasticIn";
        case Ease::ElasticOut: return "elasticOut";
        case Ease::ElasticInOut: return "elasticInOut";
        case Ease::ExpoIn: return "expoIn";
        case Ease::ExpoOut: return "expoOut";
        case Ease::ExpoInOut: return "expoInOut";
    }
    return "linear";
}

std::optional<Ease> easeFromName(std::string_view name) {
    std::string n = lower(name);
    if (n == "linear" || n == "lineareasenone" || n == "none" || n == "easenone") return Ease::Linear;
    // Families and kinds must stay in the order of the Ease values, since the result is computed
    // from their indices: "cubicOut" has f = 2 and k = 1, so 1 + 2 * 3 + 1 = 8, which is CubicOut.
    static const char* kFamilies[] = {"quad", "sine", "cubic", "elastic", "expo"};
    static const char* kKinds[] = {"in", "out", "inout"};
    for (int f = 0; f < 5; ++f) {
        std::string fam = kFamilies[f];
        for (int k = 0; k < 3; ++k) {
            std::string kind = kKinds[k];
            // quadOut, easeOutQuad, Quad.easeOut, quadEaseOut
            if (n == fam + kind || n == "ease" + kind + fam || n == fam + "ease" + kind ||
                (fam == "expo" && (n == "exponential" + kind || n == "ease" + kind + "exponential" ||
                                   n == "exponentialease" + kind)) ||
                (fam == "quad" && (n == "quadratic" + kind || n == "ease" + kind + "quadratic")))
                return Ease(1 + f * 3 + k);
        }
    }
    return std::nullopt;
}

}  // namespace pb
