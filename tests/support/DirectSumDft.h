#pragma once

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

// The discrete Fourier transform's magnitudes |F_k| / N, k = 0 .. (N - 1) / 2, straight from the
// definition: cosine and sine tables indexed by the stepped phase j k mod N, summed in double (about
// N²/2 multiply-adds). The reference of the fast transform's tests and the baseline of its benchmark.
inline std::vector<double> DirectSumDftMagnitudes(std::span<const float> y) {
    const std::size_t n = y.size();
    std::vector<double> cosines(n), sines(n);
    for (std::size_t i = 0; i < n; ++i) {
        cosines[i] = std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
        sines[i] = std::sin(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
    }
    std::vector<double> magnitudes;
    for (std::size_t k = 0; n > 0 && k <= (n - 1) / 2; ++k) {
        double re = 0, im = 0;
        std::size_t p = 0;
        for (std::size_t j = 0; j < n; ++j) {
            re += cosines[p] * y[j];
            im -= sines[p] * y[j];
            p = (p + k) % n;
        }
        magnitudes.push_back(std::sqrt(re * re + im * im) / static_cast<double>(n));
    }
    return magnitudes;
}
