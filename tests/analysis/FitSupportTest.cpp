/*
 * Checks the arithmetic behind the curve fits: binomial coefficients, the re-expansion of a
 * polynomial around a shift, and the squared correlation. ShiftPolynomial rewrites its
 * coefficients in place, lowest power first, while DeterminationSums gathers value pairs one by
 * one and is read at the end.
 */
#include "analysis/FitSupport.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Binomial, GivesPascalsTriangle) {
    const std::vector<std::vector<std::int64_t>> rows{{1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}, {1, 4, 6, 4, 1}, {1, 5, 10, 10, 5, 1}};
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(rows.size()); ++n) {
        for (std::int32_t k = 0; k <= n; ++k) {
            EXPECT_EQ(Binomial(n, k), rows[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)]) << n << " " << k;
        }
    }
    // The value fits easily, but 30! is about 2.7e32 and beyond 64 bits, so a formula built on
    // plain integer factorials would overflow.
    EXPECT_EQ(Binomial(30, 15), 155117520);
    EXPECT_EQ(Binomial(4, 5), 0);
    EXPECT_EQ(Binomial(4, -1), 0);
}

TEST(ShiftPolynomial, ReexpandsAroundTheShift) {
    std::vector<double> c{0, 0, 1}; // t^2
    ShiftPolynomial(c, 2, -10);     // (t - 10)^2
    EXPECT_EQ(c, (std::vector<double>{100, -20, 1}));

    std::vector<double> cubic{1, 2, 3, 4, 99}; // 1 + 2t + 3t^2 + 4t^3, and one element past the degree
    // A shift of 0.5 is exact in binary, which allows comparison without a tolerance. The 99 must
    // survive, because the degree and not the vector's size sets the limit.
    ShiftPolynomial(cubic, 3, 0.5);
    // p(t + 0.5) = 3.25 + 8t + 9t^2 + 4t^3
    EXPECT_EQ(cubic, (std::vector<double>{3.25, 8, 9, 4, 99}));
}

struct DeterminationCase {
    const char* name;
    std::vector<double> y, f;
    double want;
};

class Determination : public testing::TestWithParam<DeterminationCase> {};

TEST_P(Determination, IsTheSquaredCorrelationOrItsLimit) {
    const DeterminationCase& c = GetParam();
    DeterminationSums sums;
    for (std::size_t i = 0; i < c.y.size(); ++i) {
        sums.Add(c.y[i], c.f[i]);
    }
    EXPECT_NEAR(sums.Value(), c.want, 1e-12);
}

// With no variance the correlation is 0 / 0, so these rows fix its limits: 1 when a flat curve
// meets flat data, otherwise 0. Near 1e6 the squares are about 1e12, and subtracting such sums
// would lose more digits than the 1e-12 tolerance allows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Determination,
    testing::Values(DeterminationCase{"a perfect fit", {1, 2, 3}, {1, 2, 3}, 1},
                    // y = (1, 2, 4), f = (1, 3, 3): cov 4/3, variances 7/3 and 4/3, r^2 = 16/28.
                    DeterminationCase{"a partial fit", {1, 2, 4}, {1, 3, 3}, 4.0 / 7},
                    DeterminationCase{"flat data met by a flat curve", {3, 3, 3}, {3, 3, 3}, 1},
                    DeterminationCase{"varying data against a flat curve", {1, 2, 3}, {2, 2, 2}, 0},
                    DeterminationCase{"flat data against a curve off it", {3, 3, 3}, {4, 4, 4}, 0},
                    DeterminationCase{"data far from zero keep their digits", {1e6 + 1, 1e6 + 2, 1e6 + 4}, {1e6 + 1, 1e6 + 3, 1e6 + 3}, 4.0 / 7}),
    CaseName{});

} // namespace
