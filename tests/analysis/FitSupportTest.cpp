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
    EXPECT_EQ(Binomial(30, 15), 155117520);
    EXPECT_EQ(Binomial(4, 5), 0);
    EXPECT_EQ(Binomial(4, -1), 0);
}

TEST(ShiftPolynomial, ReexpandsAroundTheShift) {
    std::vector<double> c{0, 0, 1}; // t^2
    ShiftPolynomial(c, 2, -10);     // (t - 10)^2
    EXPECT_EQ(c, (std::vector<double>{100, -20, 1}));

    std::vector<double> cubic{1, 2, 3, 4, 99}; // 1 + 2t + 3t^2 + 4t^3, and one element past the degree
    ShiftPolynomial(cubic, 3, 0.5);
    // p(t + 0.5) = 3.25 + 8t + 9t^2 + 4t^3
    EXPECT_EQ(cubic, (std::vector<double>{3.25, 8, 9, 4, 99}));
}

TEST(Covariance, DividesBySamplesMinusOne) {
    const std::vector<double> a{1, 2, 3, 4};
    const std::vector<double> b{2, 4, 6, 9};
    EXPECT_DOUBLE_EQ(Covariance(a, b, 2.5, 5.25), (1.5 * 3.25 + 0.5 * 1.25 + 0.5 * 0.75 + 1.5 * 3.75) / 3);
    EXPECT_DOUBLE_EQ(Variance(a, 2.5), 5.0 / 3);
    EXPECT_EQ(Variance(std::vector<double>{7}, 7), 0);
    EXPECT_EQ(Variance(std::vector<double>{}, 0), 0);
}

struct DeterminationCase {
    const char* name;
    std::vector<double> y, f;
    double want;
};

class Determination : public testing::TestWithParam<DeterminationCase> {};

TEST_P(Determination, IsTheSquaredCorrelationOrItsLimit) {
    const DeterminationCase& c = GetParam();
    EXPECT_NEAR(CoefficientOfDetermination(c.y, c.f), c.want, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Determination,
    testing::Values(DeterminationCase{"a perfect fit", {1, 2, 3}, {1, 2, 3}, 1},
                    // y = (1, 2, 4), f = (1, 3, 3): cov 4/3, variances 7/3 and 4/3, r^2 = 16/28.
                    DeterminationCase{"a partial fit", {1, 2, 4}, {1, 3, 3}, 4.0 / 7},
                    DeterminationCase{"flat data met by a flat curve", {3, 3, 3}, {3, 3, 3}, 1},
                    DeterminationCase{"varying data against a flat curve", {1, 2, 3}, {2, 2, 2}, 0},
                    DeterminationCase{"flat data against a curve off it", {3, 3, 3}, {4, 4, 4}, 0}),
    CaseName{});

} // namespace
