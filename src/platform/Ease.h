// Easing curves for tweens, in double precision with exact endpoints: every ease gives exactly 0
// at t <= 0 and exactly 1 at t >= 1. Penner's standard forms.
#pragma once
#include <optional>
#include <string_view>

namespace pb {

enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    SineIn, SineOut, SineInOut,
    CubicIn, CubicOut, CubicInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    ExpoIn, ExpoOut, ExpoInOut,
};

/// The ease used when a tween names none.
inline constexpr Ease kDefaultEase = Ease::QuadOut;

/// Every ease, for tests and tools.
inline constexpr Ease kAllEases[] = {
    Ease::Linear,
    Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut,
    Ease::SineIn, Ease::SineOut, Ease::SineInOut,
    Ease::CubicIn, Ease::CubicOut, Ease::CubicInOut,
    Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut,
    Ease::ExpoIn, Ease::ExpoOut, Ease::ExpoInOut,
};

/// The eased fraction for progress t (clamped to [0, 1]). Elastic eases overshoot between the
/// ends (amplitude 1, period 0.3, or 0.45 for in-out); all others stay within [0, 1].
double applyEase(Ease ease, double t);

/// Name of an ease: "linear", "quadIn", "quadOut", ..., "expoInOut".
std::string_view easeName(Ease ease);
/// Parses those names, case-insensitively, and the Penner spellings "easeOutQuad",
/// "Quad.easeOut", "Linear.easeNone"; nothing for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace pb
