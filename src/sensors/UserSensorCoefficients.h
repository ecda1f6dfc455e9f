#pragma once

#include <array>
#include <cstdint>
#include <utility>

// The fraction p/q (both 1..255) nearest to x. Every numerator 1..255 is tried with every
// denominator 1..255; on a tie the smaller numerator, then the smaller denominator wins, so 0.5 gives
// 1/2. A value below 1/255 gives 1/255, one above 255 gives 255/1, NaN gives 1/1.
struct Fraction {
    int p = 1;
    int q = 1;
    friend bool operator==(const Fraction&, const Fraction&) = default;
};
[[nodiscard]] Fraction BestFraction(double x);

// The logger's four coefficients for the line through (x1 volts, y1) and (x2 volts, y2):
// the value y0 at 0 V, the value y5 at 5 V, one 1024th of the 0..5 V span as the step, a decimal
// scale 10^trunc(log10(10000 / y5)) of at most 1000, then p/q = BestFraction(scale × step),
// coefficient 3 = scale / 10 and coefficient 4 = -4 × trunc(q × y0 / p × scale).
//
// The logger holds only rising lines: the points are taken in the order of their voltages, and a
// falling line is turned into the rising line between the same two values (CheckUserSensorLine
// tells a caller about it). Where the formula has no answer the result is still defined:
// - equal voltages or a value that is not finite: 1, 1, 0, 0;
// - no positive value at 5 V: the scale is taken from the largest magnitude at 0 V or 5 V (1000
//   for a line that is 0 at both);
// - a value at 5 V of 100000 or more: scale 1, never 0;
// - a zero term beyond the 32-bit range is held at its end.
[[nodiscard]] std::array<std::int32_t, 4> ComputeLoggerCoefficients(double x1, double x2, double y1,
                                                                    double y2);

// Why the logger cannot show a line as it was given, for the dialog that edits it.
enum class UserSensorLineProblem {
    None,
    EqualVoltages,   // no line (or a value that is not a finite number)
    Falling,         // the value falls as the voltage rises; the logger shows the rising line
    Unrepresentable, // the scaled step lies outside 1/255..255 or the zero term outside 32 bits
};
[[nodiscard]] UserSensorLineProblem CheckUserSensorLine(double x1, double x2, double y1, double y2);

inline void SwapDoubles(double& a, double& b) {
    std::swap(a, b);
}
inline void SwapValues(std::int32_t& a, std::int32_t& b) {
    std::swap(a, b);
}
