/*
 * Tests a linear least-squares fit on polynomials with known coefficients, and a Gauss-Jordan
 * solver on small systems. The fit reads points, optional sigmas and a flag per coefficient,
 * writes the coefficients and their covariance in place, and returns 0, or -1 when the points do
 * not settle the coefficients. The solver also works in place: the matrix becomes its inverse and
 * the right-hand sides become the solutions.
 */
#include "analysis/LeastSquares.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LinearLeastSquaresFit, ThreePointsOnAParabolaGiveItsCoefficients) {
    const std::vector<double> x{0, 1, 2};
    const std::vector<double> y{1, 6, 17}; // 1 + 2x + 3x^2
    const std::vector<double> sig{1, 1, 1};
    std::vector<double> a(3, 0.0);
    const std::vector<std::int32_t> ia{1, 1, 1};
    FitMatrix covar(3, 3);
    // A sum of squares can't be negative, so -1 would show that nothing was written.
    double chiSquare = -1;
    ASSERT_EQ(LinearLeastSquaresFit(x, y, sig, a, ia, covar, &chiSquare, PolynomialBasis), 0);
    EXPECT_NEAR(a[0], 1, 1e-12);
    EXPECT_NEAR(a[1], 2, 1e-12);
    EXPECT_NEAR(a[2], 3, 1e-12);
    EXPECT_NEAR(chiSquare, 0, 1e-20);
}

TEST(LinearLeastSquaresFit, AHeldCoefficientIsSubtractedAndGetsNoCovariance) {
    const std::vector<double> x{0, 1, 2, 3};
    const std::vector<double> y{1, 9, 23, 43}; // 1 + 5x + 3x^2
    std::vector<double> a{0, 5, 0};
    // A 0 holds the coefficient at its given value: taking 5x off y leaves 1, 4, 13, 28, from
    // which the other two are found.
    const std::vector<std::int32_t> ia{1, 0, 1};
    FitMatrix covar(3, 3);
    // Empty sigmas and a null chi-square pointer are both accepted.
    ASSERT_EQ(LinearLeastSquaresFit(x, y, {}, a, ia, covar, nullptr, PolynomialBasis), 0);
    EXPECT_NEAR(a[0], 1, 1e-12);
    EXPECT_EQ(a[1], 5);
    EXPECT_NEAR(a[2], 3, 1e-12);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(covar(1, i), 0) << i;
        EXPECT_EQ(covar(i, 1), 0) << i;
    }
    EXPECT_GT(covar(0, 0), 0);
    EXPECT_GT(covar(2, 2), 0);
    EXPECT_EQ(covar(0, 2), covar(2, 0));
}

TEST(LinearLeastSquaresFit, WeightsPointsByTheirStandardDeviation) {
    // A straight line through two exact points and one far off whose sigma makes it count for little.
    const std::vector<double> x{0, 1, 2};
    const std::vector<double> y{0, 1, 10};
    // Weights go with 1 / sigma^2, here 1e6 against 1e-6, so the third point, 8 away from the line
    // y = x, moves the result by far less than the 1e-6 allowed.
    const std::vector<double> sig{1e-3, 1e-3, 1e3};
    std::vector<double> a(2, 0.0);
    const std::vector<std::int32_t> ia{1, 1};
    FitMatrix covar(2, 2);
    ASSERT_EQ(LinearLeastSquaresFit(x, y, sig, a, ia, covar, nullptr, PolynomialBasis), 0);
    EXPECT_NEAR(a[0], 0, 1e-6);
    EXPECT_NEAR(a[1], 1, 1e-6);
}

struct SingularCase {
    const char* name;
    std::vector<double> x;
    std::vector<std::int32_t> ia;
};

class SingularFits : public testing::TestWithParam<SingularCase> {};

TEST_P(SingularFits, Fail) {
    const SingularCase& c = GetParam();
    std::vector<double> y(c.x.size(), 1.0);
    std::vector<double> a(c.ia.size(), 0.0);
    FitMatrix covar(static_cast<std::int32_t>(a.size()), static_cast<std::int32_t>(a.size()));
    EXPECT_EQ(LinearLeastSquaresFit(c.x, y, {}, a, c.ia, covar, nullptr, PolynomialBasis), -1);
}

// Two distinct points can't settle three coefficients. As 0.3 has no exact double, elimination may
// leave a tiny pivot where a zero belongs, and that must still count as singular.
INSTANTIATE_TEST_SUITE_P(Cases, SingularFits,
                         testing::Values(SingularCase{"two points at x = 1, three coefficients", {1, 1}, {1, 1, 1}},
                                         SingularCase{"two points at x = 0.3, whose elimination leaves residue", {0.3, 0.3}, {1, 1, 1}},
                                         SingularCase{"two distinct points, three coefficients", {0.1, 0.7}, {1, 1, 1}},
                                         SingularCase{"no coefficient is fitted", {0, 1, 2}, {0, 0}},
                                         SingularCase{"no coefficient at all", {0, 1, 2}, {}}),
                         CaseName{});

TEST(GaussJordanSolve, SwapsRowsToInvertAPermutation) {
    // The entries not set are relied on to be zero. With zeros on the diagonal the solver has to
    // exchange rows before it can divide.
    FitMatrix a(2, 2);
    a(0, 1) = 1;
    a(1, 0) = 1;
    FitMatrix b(2, 1);
    b(0, 0) = 3;
    b(1, 0) = 4;
    ASSERT_EQ(GaussJordanSolve(a, 2, b, 1), 0);
    EXPECT_EQ(a(0, 0), 0);
    EXPECT_EQ(a(0, 1), 1);
    EXPECT_EQ(a(1, 0), 1);
    EXPECT_EQ(a(1, 1), 0);
    EXPECT_EQ(b(0, 0), 4);
    EXPECT_EQ(b(1, 0), 3);
}

TEST(GaussJordanSolve, InvertsAFullMatrixAndSolvesSeveralRightHandSides) {
    // ((2, 1), (1, 3)) has the inverse ((3, -1), (-1, 2)) / 5.
    FitMatrix a(2, 2);
    a(0, 0) = 2;
    a(0, 1) = 1;
    a(1, 0) = 1;
    a(1, 1) = 3;
    // Each column of b is a right-hand side of its own: (1, 1) gives 2 + 1 = 3 and 1 + 3 = 4.
    FitMatrix b(2, 2);
    b(0, 0) = 3; // solution (1, 1)
    b(1, 0) = 4;
    b(0, 1) = 5; // solution (2, 1)
    b(1, 1) = 5;
    ASSERT_EQ(GaussJordanSolve(a, 2, b, 2), 0);
    EXPECT_NEAR(a(0, 0), 0.6, 1e-15);
    EXPECT_NEAR(a(0, 1), -0.2, 1e-15);
    EXPECT_NEAR(a(1, 0), -0.2, 1e-15);
    EXPECT_NEAR(a(1, 1), 0.4, 1e-15);
    EXPECT_NEAR(b(0, 0), 1, 1e-15);
    EXPECT_NEAR(b(1, 0), 1, 1e-15);
    EXPECT_NEAR(b(0, 1), 2, 1e-15);
    EXPECT_NEAR(b(1, 1), 1, 1e-15);
}

} // namespace
