// Gradient record construction and release.
#include "kit/clsGradient.h"

// Stores a gradient's stops and box placement as given, without checking that the three arrays
// have the same length.
clsGradient::clsGradient(std::string type, std::vector<uint32_t> colors, std::vector<double> alphas,
                         std::vector<int> ratios, double rotation, double tx, double ty, std::string spread)
    : type(std::move(type)),
      colors(std::move(colors)),
      alphas(std::move(alphas)),
      ratios(std::move(ratios)),
      rotation(rotation),
      translation{tx, ty},
      spread(std::move(spread)) {}

// The rotation keeps its value, and others sharing the record see it emptied too.
void clsGradient::destroy() {
    colors.clear();
    alphas.clear();
    ratios.clear();
    type.clear();
    spread.clear();
    translation = {};
}
