#include "format/NumberFormat.h"

#include "format/MissingValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace {

// Appends value as printf prints it in the "C" locale with "%.<precision>f" or "%.<precision>e"
// (and "%+..." when withSign). std::to_chars gives the same digits, rounding and two-digit minimum
// exponent as glibc's printf, without reading the global locale.
void AppendChars(std::string& out, double value, std::chars_format format, int precision, bool withSign) {
    precision = std::max(precision, 0);
    // A double in fixed notation has at most 309 integer digits, plus sign, point and decimals.
    constexpr std::size_t kStackSize = 400;
    const std::size_t needed = 330 + static_cast<std::size_t>(precision);
    char stack[kStackSize];
    std::string heap;
    char* first = stack;
    char* last = stack + kStackSize;
    if (needed > kStackSize) {
        heap.resize(needed);
        first = heap.data();
        last = first + needed;
    }
    const std::to_chars_result result = std::to_chars(first, last, value, format, precision);
    if (result.ec != std::errc{}) {
        return;
    }
    if (withSign && *first != '-') {
        out += '+';
    }
    out.append(first, result.ptr);
}

void AppendExponentForm(std::string& out, double value, int precision, bool withSign) {
    const std::size_t start = out.size();
    AppendChars(out, value, std::chars_format::scientific, precision, withSign);
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), 'e', 'E');
}

bool TooSmallForFixed(double magnitude, int decimals) {
    return (magnitude < 0.001 && decimals < 3) || (magnitude < 0.0001 && decimals < 4) ||
           (magnitude < 0.00001 && decimals < 5) || (magnitude < 0.000001 && decimals < 6) ||
           (magnitude < 0.0000001 && decimals < 7);
}

// The rounded, scaled value as a 32-bit integer: "%.0f" read back with a 32-bit strtol. A result
// beyond that range reads back as the limit, which ends in neither 0 nor any other trailing zero, so
// all decimals stay; a 64-bit read-back would drop them. Infinity and NaN print as words, which
// read back as 0.
std::int32_t ScaledForTrailingZeros(double scaled) {
    if (!std::isfinite(scaled)) {
        return 0;
    }
    const double rounded = std::nearbyint(scaled); // "%.0f" rounds to nearest, ties to even
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(rounded);
}

// 10^decimals. The powers up to 10^22 are exact doubles, the same values std::pow gives, without its
// cost on every number of a table or an exported file.
double PowerOfTen(int decimals) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimals < static_cast<int>(std::size(kPowers))) {
        return kPowers[decimals];
    }
    return std::pow(10.0, decimals);
}

} // namespace

std::string FormatNumber(float value, int decimals, bool withSign, bool exponentForm) {
    const double v = value;
    if (v == static_cast<double>(MissingValue)) {
        return "N/A";
    }
    decimals = std::max(decimals, 0);
    std::string text;
    if (exponentForm || (v != 0.0 && TooSmallForFixed(std::fabs(v), decimals))) {
        AppendExponentForm(text, v, decimals, withSign);
        return text;
    }
    std::int32_t k = ScaledForTrailingZeros(v * PowerOfTen(decimals));
    int shown = decimals;
    while (shown > 0 && k % 10 == 0) {
        k /= 10;
        --shown;
    }
    AppendChars(text, v, std::chars_format::fixed, shown, withSign);
    return text;
}

std::string FormatFixed(double value, int decimals) {
    std::string text;
    AppendChars(text, value, std::chars_format::fixed, decimals, false);
    return text;
}

std::string FormatValue(double value, bool withSign, int extraDecimals) {
    std::string text;
    // Whole and fractional parts stay in double: a cast to int would be undefined beyond its range
    // and for infinity or NaN, which a fit with no spread of X can hand over.
    const double whole = std::trunc(value);
    double fraction = (value - whole) * 10.0;
    if (fraction == 0.0) {
        // + 0.0 turns -0.0 into 0, which an integer text has no sign for.
        AppendChars(text, whole + 0.0, std::chars_format::fixed, 0, withSign);
        return text;
    }
    int zeros = 0;
    while (zeros < 5 && std::trunc(fraction) == 0.0) {
        fraction *= 10.0;
        ++zeros;
    }
    const int decimals = zeros + extraDecimals;
    if (decimals > 4 && std::fabs(value) < 0.001) {
        AppendExponentForm(text, value, 2, withSign);
        return text;
    }
    AppendChars(text, value, std::chars_format::fixed, decimals, withSign);
    return text;
}
