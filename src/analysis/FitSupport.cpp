/*
 * Implements the goodness-of-fit measure and the polynomial shift for the curve fits.
 * DeterminationSums feeds each pair to a PairSums and tracks the largest magnitude and residual,
 * which Value falls back on when no correlation exists.
 */
#include "analysis/FitSupport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

void DeterminationSums::Add(double y, double f) {
    m_sums.Add(y, f);
    m_scale = std::max({m_scale, std::fabs(y), std::fabs(f)});
    m_largestResidual = std::max(m_largestResidual, std::fabs(y - f));
}

double DeterminationSums::Value() const {
    const double varY = m_sums.CentredUU();
    const double varF = m_sums.CentredVV();
    if (m_sums.Count() >= 2.0 && varY > 0.0 && varF > 0.0) {
        const double covariance = m_sums.CentredUV();
        return std::clamp(covariance * covariance / (varY * varF), 0.0, 1.0);
    }
    // The tolerance scales with the data: for a largest magnitude of 100 it is about 0.00005.
    return m_largestResidual <= 4.0 * FLT_EPSILON * m_scale ? 1.0 : 0.0;
}

std::int64_t Binomial(std::int32_t n, std::int32_t k) {
    if (k < 0 || k > n) {
        return 0;
    }
    k = std::min(k, n - k);
    std::int64_t result = 1;
    for (std::int32_t i = 1; i <= k; ++i) {
        // Multiplying before dividing keeps the division exact: n = 5, k = 3 is reduced to k = 2
        // and runs 1, 4, 10.
        result = result * (n - k + i) / i; // exact: each partial product is a binomial coefficient
    }
    return result;
}

// Expands each (t + s)^j by the binomial theorem: t² with s = 3 turns {0, 0, 1} into {9, 6, 1}. A
// span shorter than degree + 1 is left unchanged.
void ShiftPolynomial(std::span<double> c, std::int16_t degree, double s) {
    if (degree < 0 || c.size() <= static_cast<std::size_t>(degree)) {
        return;
    }
    std::vector<double> shifted(static_cast<std::size_t>(degree) + 1, 0.0);
    for (std::int32_t i = 0; i <= degree; ++i) {
        double sum = 0.0;
        for (std::int32_t j = i; j <= degree; ++j) {
            sum += c[static_cast<std::size_t>(j)] * static_cast<double>(Binomial(j, i)) * std::pow(s, j - i);
        }
        shifted[static_cast<std::size_t>(i)] = sum;
    }
    std::copy(shifted.begin(), shifted.end(), c.begin());
}
