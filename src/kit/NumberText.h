// Numbers to and from text the way the app's stored files write them: decimal only, shortest
// round-trip form, NaN for text that is not a number.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class NumberText {
public:
    /// A decimal number with optional sign, fraction and exponent, white space around it
    /// allowed. Empty or all-blank text gives 0; any other text that is not such a number gives NaN.
    static double toNumber(std::string_view text);
    /// toNumber with the fraction cut off, wrapped to 32 bits; NaN and infinities give 0.
    static int32_t toInt(std::string_view text);
    /// The same as an unsigned 32-bit value (negative values wrap, -1 gives 4294967295).
    static uint32_t toUint(std::string_view text);
    /// Hexadecimal digits (0-9, a-f, A-F) as an unsigned value reduced modulo 2^32; empty text
    /// or any other character gives 0.
    static uint32_t hexToUint(std::string_view digits);
    /// Shortest text that reads back as the same number: 0.5, 0.125, 1, 0.00001, 1e-7, 1e+21,
    /// NaN, Infinity, -Infinity.
    static std::string format(double value);
    /// `text` without white space (space, tab, line feed, carriage return, form feed, vertical
    /// tab) at its start and end.
    static std::string_view trim(std::string_view text);
};
