#pragma once

#include <cstdint>
#include <span>

// The correlation and polynomial routines that the curve fits share.

// The sums of a straight-line fit of v against u, added pair by pair in one pass and shifted to
// the first pair, so that they keep their digits when u or v stand far from 0.
class PairSums {
public:
    void Add(double u, double v) {
        if (m_count == 0.0) {
            m_u0 = u;
            m_v0 = v;
        }
        const double du = u - m_u0;
        const double dv = v - m_v0;
        m_count += 1.0;
        m_su += du;
        m_sv += dv;
        m_suu += du * du;
        m_svv += dv * dv;
        m_suv += du * dv;
    }
    [[nodiscard]] double Count() const { return m_count; }
    // n² times the variance of u (times (n - 1) / n); 0 when every u is the same.
    [[nodiscard]] double Spread() const { return m_count * m_suu - m_su * m_su; }
    // The least-squares slope; 0 without spread of u.
    [[nodiscard]] double Slope() const {
        const double d = Spread();
        return d == 0.0 ? 0.0 : (m_count * m_suv - m_su * m_sv) / d;
    }
    // v at u = 0 on the line of the given slope through the mean point.
    [[nodiscard]] double Intercept(double slope) const { return m_v0 + (m_sv - slope * m_su) / m_count - slope * m_u0; }
    // The sums of squares and products about the means.
    [[nodiscard]] double CentredUU() const { return m_suu - m_su * m_su / m_count; }
    [[nodiscard]] double CentredVV() const { return m_svv - m_sv * m_sv / m_count; }
    [[nodiscard]] double CentredUV() const { return m_suv - m_su * m_sv / m_count; }

private:
    double m_count = 0.0;
    double m_u0 = 0.0;
    double m_v0 = 0.0;
    double m_su = 0.0;
    double m_sv = 0.0;
    double m_suu = 0.0;
    double m_svv = 0.0;
    double m_suv = 0.0;
};

// The coefficient of determination of fitted values f against the data y they were fitted to,
// added pair by pair: the square of their correlation coefficient, in 0..1. Where the correlation
// is undefined (flat data or a flat curve), 1 when the curve meets the data within float rounding
// and 0 otherwise.
class DeterminationSums {
public:
    void Add(double y, double f);
    [[nodiscard]] double Value() const;

private:
    PairSums m_sums;
    double m_scale = 0.0;           // the largest magnitude met
    double m_largestResidual = 0.0; // the largest |y - f|
};

// The binomial coefficient "n over k"; 0 when k is outside 0..n.
[[nodiscard]] std::int64_t Binomial(std::int32_t n, std::int32_t k);

// Replaces the coefficients c[0..degree] of p(t) = Σ c[j] t^j by those of p(t + s).
void ShiftPolynomial(std::span<double> c, std::int16_t degree, double s);
