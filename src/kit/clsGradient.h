// A gradient fill as the display tree's gradient fill takes it: stops, box rotation and offset, spread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class clsGradient {
public:
    /// Empty arrays when none are given; `translation` becomes (tx, ty).
    clsGradient(std::string type = "linear", std::vector<uint32_t> colors = {}, std::vector<double> alphas = {},
                std::vector<int> ratios = {}, double rotation = 0, double tx = 0, double ty = 0,
                std::string spread = "pad");

    /// Empties the three stop arrays and clears the type and spread names and the translation.
    void destroy();

    /// "linear" or "radial".
    std::string type;
    /// Stop colours 0xRRGGBB, first to last.
    std::vector<uint32_t> colors;
    /// Stop alphas 0..1, one per colour.
    std::vector<double> alphas;
    /// Stop positions 0..255 along the gradient box, one per colour.
    std::vector<int> ratios;
    /// Angle of the gradient box in degrees; 90 runs the stops from top to bottom.
    double rotation;
    /// Offset of the gradient box.
    pb::Point translation;
    /// "pad" (the area beyond the box takes the end colours), "reflect" or "repeat".
    std::string spread;
};

using clsGradientPtr = std::shared_ptr<clsGradient>;
