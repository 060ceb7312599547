// A width and height in pixels.
#pragma once

class clsSize {
public:
    clsSize(double width = 0, double height = 0) : width(width), height(height) {}

    /// Sets both values to 0; the record stays readable.
    void destroy() { width = height = 0; }

    double width;
    double height;

    bool operator==(const clsSize&) const = default;
};
