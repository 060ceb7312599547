// Decimal and hexadecimal number text.
#include "kit/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
// Converts between numbers and text. Text is trimmed, checked by hand against the decimal grammar
// and only then read by from_chars; toInt and toUint pass that result through wrap32, so NaN and
// infinities end as 0. hexToUint runs its own digit loop, and format takes its digits from
// to_chars but places the point and zeros itself.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ECMAScript's ToInt32/ToUint32: truncate, then reduce modulo 2^32.
uint32_t wrap32(double v) {
    // Casting NaN, an infinity or an out-of-range double to an integer is undefined behaviour,
    // hence this test and the reduction below.
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its first argument, so -1 is still -1 here and becomes 4294967295.
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}
}  // namespace

// The result is a view into the caller's characters and must not outlive them. For all-blank text
// the first loop runs to the end and the view is empty.
std::string_view NumberText::trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

double NumberText::toNumber(std::string_view text) {
    std::string_view t = trim(text);
    if (t.empty()) return 0;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Check the decimal grammar ourselves: from_chars would also take "inf", "nan" and hex.
    size_t i = 0;
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
    size_t intDigits = 0, fracDigits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++intDigits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++fracDigits;
    }
    // One digit on either side of the point will do: "5." and ".5" pass, "." and "+" do not.
    if (intDigits + fracDigits == 0) return nan;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return nan;
    }
    if (i != t.size()) return nan;
    // from_chars takes no leading plus, so either sign is cut off here and a minus is applied at
    // the end; "-0" gives negative zero.
    std::string_view body = t.substr(t[0] == '+' || t[0] == '-' ? 1 : 0);
    double value = 0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives 0, as a decimal reader would.
        bool tiny = body.find_first_of("eE") != std::string_view::npos &&
                    body[body.find_first_of("eE") + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (res.ec != std::errc()) {
        return nan;
    }
    return negative ? -value : value;
}

// The upper half of the unsigned range comes out negative: "4294967295" gives -1.
int32_t NumberText::toInt(std::string_view text) { return static_cast<int32_t>(wrap32(toNumber(text))); }

uint32_t NumberText::toUint(std::string_view text) { return wrap32(toNumber(text)); }

uint32_t NumberText::hexToUint(std::string_view digits) {
    if (digits.empty()) return 0;
    uint32_t v = 0;
    for (char c : digits) {
        unsigned d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return 0;
        // Nine digits such as "123456789" leave 0x23456789, the first one having been shifted out.
        v = (v << 4) | d;  // unsigned overflow keeps the value modulo 2^32
    }
    return v;
}

std::string NumberText::format(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Negative zero compares equal to 0 as well, so it is written without a sign.
    if (value == 0) return "0";
    std::string sign = value < 0 ? "-" : "";
    // Shortest round-trip digits and exponent, then laid out as ECMAScript's Number toString.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    size_t ePos = sci.find('e');
    std::string digits = sci.substr(0, ePos);
    if (digits.size() > 1) digits.erase(1, 1);  // drop the point: "1.25" -> "125"
    int exponent = std::stoi(sci.substr(ePos + 1));
    int k = static_cast<int>(digits.size());
    int n = exponent + 1;  // position of the decimal point relative to the digits
    // 1500 arrives as "1.5e+03": digits "15", k 2 and n 4, so two zeros are appended.
    if (k <= n && n <= 21) return sign + digits + std::string(n - k, '0');
    if (0 < n && n <= 21) return sign + digits.substr(0, n) + "." + digits.substr(n);
    // 0.00001 has n -4 and gets four zeros after the point; 1e-7 has n -6 and falls through to the
    // exponent form.
    if (-6 < n && n <= 0) return sign + "0." + std::string(-n, '0') + digits;
    std::string mant = digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "");
    return sign + mant + "e" + (n - 1 >= 0 ? "+" : "-") + std::to_string(std::abs(n - 1));
}
