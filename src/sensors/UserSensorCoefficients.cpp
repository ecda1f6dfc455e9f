/*
 * Turns a line through two voltage and value points into four integers for the logger. Compute
 * does the arithmetic and also records what it met on the way, so ComputeLoggerCoefficients
 * returns just the integers while CheckUserSensorLine judges the same calculation. BestFraction
 * supplies the fraction by trying every candidate.
 */
#include "sensors/UserSensorCoefficients.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Computation {
    bool line = false; // the two points make a line
    bool falling = false;
    double scaledStep = 0; // scale × step, which p/q stands for
    bool zeroTermClamped = false;
    std::array<std::int32_t, 4> coefficients{1, 1, 0, 0};
};

Computation Compute(double x1, double x2, double y1, double y2) {
    Computation c;
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2) || x1 == x2) {
        return c;
    }
    c.line = true;
    // A definition may give the higher voltage first; the line is the same.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Relies on the points being in voltage order by now: (5 V, 100) and (0 V, 0) would otherwise
    // count as falling.
    if (y2 < y1) {
        c.falling = true;
        std::swap(y1, y2);
    }
    const double y0 = (y2 * x1 - y1 * x2) / (x1 - x2);
    const double y5 = ((y1 - y2) / (x1 - x2)) * 5.0 + y0;
    const double step = (y5 - y0) * 0.0009765625;

    const double top = y5 > 0.0 ? y5 : std::max(std::fabs(y0), std::fabs(y5));
    double scale = 1000.0;
    if (top > 0.0) {
        // With 100 at 5 V the exponent is 2 and the scale 100; with 250000 the power is 0.1, which
        // truncates to 0 and is raised to 1.
        const double exponent = std::trunc(std::log10(10000.0 / top));
        scale = std::clamp(std::trunc(std::pow(10.0, std::min(exponent, 3.0))), 1.0, 1000.0);
    }
    c.scaledStep = scale * step;
    const Fraction f = BestFraction(c.scaledStep);
    const double zero = -4.0 * std::trunc((f.q * y0 / f.p) * scale);
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    // Negated so that NaN counts as out of range too. The value is bounded before the cast below,
    // which is undefined for numbers that 32 bits cannot hold.
    c.zeroTermClamped = !(zero >= kLowest && zero <= kHighest);
    const double clamped = std::isnan(zero) ? 0.0 : std::clamp(zero, kLowest, kHighest);
    c.coefficients = {f.p, f.q, static_cast<std::int32_t>(scale) / 10, static_cast<std::int32_t>(clamped)};
    return c;
}

} // namespace

Fraction BestFraction(double x) {
    Fraction best;
    double bestError = std::fabs(x - 1.0);
    for (int a = 1; a <= 255; ++a) {
        for (int b = 1; b <= 255; ++b) {
            const double error = std::fabs(x - static_cast<double>(a) / b);
            if (error < bestError) {
                bestError = error;
                best = {a, b};
            }
        }
    }
    return best;
}

std::array<std::int32_t, 4> ComputeLoggerCoefficients(double x1, double x2, double y1, double y2) {
    return Compute(x1, x2, y1, y2).coefficients;
}

UserSensorLineProblem CheckUserSensorLine(double x1, double x2, double y1, double y2) {
    const Computation c = Compute(x1, x2, y1, y2);
    // Tested first, since the other fields then hold only defaults. A flat line passes this and
    // the falling test, but its scaled step of 0 makes it Unrepresentable.
    if (!c.line) {
        return UserSensorLineProblem::EqualVoltages;
    }
    if (c.falling) {
        return UserSensorLineProblem::Falling;
    }
    if (c.scaledStep < 1.0 / 255.0 || c.scaledStep > 255.0 || c.zeroTermClamped) {
        return UserSensorLineProblem::Unrepresentable;
    }
    return UserSensorLineProblem::None;
}
