// A 4x5 colour matrix applied to every pixel's straight colour.
#pragma once
#include <array>

#include "platform/Filter.h"

namespace pb {

class ColorMatrixFilter : public Filter {
public:
    /// Row-major 4x5: R' = m[0]R + m[1]G + m[2]B + m[3]A + m[4], then G', B', A'; offsets in 0..255.
    explicit ColorMatrixFilter(const std::array<double, 20>& matrix = identity()) : matrix(matrix) {}
    static std::array<double, 20> identity() { return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}; }

    void apply(BitmapData& picture, double sx = 1, double sy = 1) const override;

    std::array<double, 20> matrix;
};

}  // namespace pb
