#pragma once

#include <cstdint>
#include <span>

// The correlation and polynomial routines that the curve fits share.

// Σ (a[i] - meanA)(b[i] - meanB) / (n - 1) over the n elements of both (equally long); 0 for fewer
// than 2 elements.
[[nodiscard]] double Covariance(std::span<const double> a, std::span<const double> b, double meanA, double meanB);
// Σ (a[i] - mean)² / (n - 1); 0 for fewer than 2 elements.
[[nodiscard]] double Variance(std::span<const double> a, double mean);

// The coefficient of determination of fitted values f against the data y they were fitted to
// (equally long): the square of their correlation coefficient, in 0..1. Where the correlation is
// undefined (flat data or a flat curve), 1 when the curve meets the data within float rounding and
// 0 otherwise.
[[nodiscard]] double CoefficientOfDetermination(std::span<const double> y, std::span<const double> f);

// The binomial coefficient "n over k"; 0 when k is outside 0..n.
[[nodiscard]] std::int64_t Binomial(std::int32_t n, std::int32_t k);

// Replaces the coefficients c[0..degree] of p(t) = Σ c[j] t^j by those of p(t + s).
void ShiftPolynomial(std::span<double> c, std::int16_t degree, double s);
