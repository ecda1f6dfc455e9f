#include "analysis/FitSupport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

double Mean(std::span<const double> values) {
    double sum = 0.0;
    for (const double v : values) {
        sum += v;
    }
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

} // namespace

double Covariance(std::span<const double> a, std::span<const double> b, double meanA, double meanB) {
    if (a.size() < 2 || b.size() != a.size()) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += (a[i] - meanA) * (b[i] - meanB);
    }
    return sum / static_cast<double>(a.size() - 1);
}

double Variance(std::span<const double> a, double mean) {
    return Covariance(a, a, mean, mean);
}

double CoefficientOfDetermination(std::span<const double> y, std::span<const double> f) {
    const double meanY = Mean(y);
    const double meanF = Mean(f);
    const double varY = Variance(y, meanY);
    const double varF = Variance(f, meanF);
    if (varY > 0.0 && varF > 0.0) {
        const double r = Covariance(y, f, meanY, meanF) / std::sqrt(varY * varF);
        return std::clamp(r * r, 0.0, 1.0);
    }
    double scale = 0.0;
    double largestResidual = 0.0;
    for (std::size_t i = 0; i < y.size() && i < f.size(); ++i) {
        scale = std::max({scale, std::fabs(y[i]), std::fabs(f[i])});
        largestResidual = std::max(largestResidual, std::fabs(y[i] - f[i]));
    }
    return largestResidual <= 4.0 * FLT_EPSILON * scale ? 1.0 : 0.0;
}

std::int64_t Binomial(std::int32_t n, std::int32_t k) {
    if (k < 0 || k > n) {
        return 0;
    }
    k = std::min(k, n - k);
    std::int64_t result = 1;
    for (std::int32_t i = 1; i <= k; ++i) {
        result = result * (n - k + i) / i; // exact: each partial product is a binomial coefficient
    }
    return result;
}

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
