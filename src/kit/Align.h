// The nine alignment codes: which point of a picture lands on its container's origin.
#pragma once
#include "platform/Geometry.h"

class Align {
public:
    Align() = delete;

    static constexpr int UPPER_LEFT = 0;
    static constexpr int UPPER_MIDDLE = 1;
    static constexpr int UPPER_RIGHT = 2;
    static constexpr int MIDDLE_LEFT = 3;
    static constexpr int CENTER = 4;
    static constexpr int MIDDLE_RIGHT = 5;
    static constexpr int BOTTOM_LEFT = 6;
    static constexpr int BOTTOM_MIDDLE = 7;
    static constexpr int BOTTOM_RIGHT = 8;

    /// Where a picture of `width` x `height` goes in its container for `code`: (0, 0) for
    /// UPPER_LEFT to (-width, -height) for BOTTOM_RIGHT; a code outside 0 to 8 gives (0, 0).
    static pb::Point position(int code, double width, double height) {
        if (code < UPPER_LEFT || code > BOTTOM_RIGHT) return {0, 0};
        const int column = code % 3, row = code / 3;
        return {-width * column / 2.0, -height * row / 2.0};
    }
};
