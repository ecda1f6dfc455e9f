#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// General linear least squares: the coefficients a of m basis functions that minimise
// chi-square = sum over the points of ((y - sum_j a_j basis_j(x)) / sigma)^2, through the normal
// equations solved by Gauss-Jordan elimination with full pivoting, with the covariance matrix of
// the coefficients. Coefficients can be held at given values. Everything is in double precision and
// 0-based; nothing keeps state between calls.

// A dense matrix of doubles, row after row.
class FitMatrix {
public:
    FitMatrix(std::int32_t rows, std::int32_t columns)
        : m_columns(columns), m_values(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

    [[nodiscard]] std::int32_t Rows() const { return m_columns == 0 ? 0 : static_cast<std::int32_t>(m_values.size()) / m_columns; }
    [[nodiscard]] std::int32_t Columns() const { return m_columns; }
    [[nodiscard]] double& operator()(std::int32_t row, std::int32_t column) {
        return m_values[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column)];
    }
    [[nodiscard]] double operator()(std::int32_t row, std::int32_t column) const {
        return m_values[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column)];
    }
    void SwapRows(std::int32_t r1, std::int32_t r2);
    void SwapColumns(std::int32_t c1, std::int32_t c2);

private:
    std::int32_t m_columns;
    std::vector<double> m_values;
};

// Stores the value of each basis function at x in p.
using BasisFunction = void (*)(double x, std::span<double> p);

// p[0] = 1, p[1] = x, p[j] = x^j.
void PolynomialBasis(double x, std::span<double> p);

// Solves a x = b for the leading n × n block of a and the first k columns of b, with full pivoting
// (of equal largest elements the last one in scan order is the pivot). 0 on success, with a holding
// its inverse and b the solutions; -1 when a is singular: a pivot within 1e-12 of the largest element
// of a in magnitude is taken for zero, since elimination leaves rounding residue where an exact
// solve would leave zero.
std::int32_t GaussJordanSolve(FitMatrix& a, std::int32_t n, FitMatrix& b, std::int32_t k);

// Spreads the mfit × mfit covariances of the fitted coefficients over the whole ma × ma matrix:
// each fitted coefficient's row and column move to its own position, held coefficients get zero
// rows and columns.
void SortCovariance(FitMatrix& covar, std::span<const std::int32_t> ia, std::int32_t mfit);

// Fits a[j] for every j with ia[j] != 0, keeping the others at their values. sig: the standard
// deviation of each point; empty means 1 for all. covar (ma × ma) receives the covariance matrix,
// chiSquare (when not null) the chi-square of the fit. 0 on success; -1 when nothing is fitted, the
// arrays disagree in length, or the normal equations are singular (fewer distinct points than
// coefficients among them).
std::int32_t LinearLeastSquaresFit(std::span<const double> x, std::span<const double> y, std::span<const double> sig,
                                   std::span<double> a, std::span<const std::int32_t> ia, FitMatrix& covar,
                                   double* chiSquare, BasisFunction basis);

// Writes a numerical routine's error report to the debug output.
void ReportNumericError(std::string_view message);
