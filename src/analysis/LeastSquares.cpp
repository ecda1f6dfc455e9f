/*
 * Fits coefficients by building and solving the normal equations. LinearLeastSquaresFit sums
 * products of the basis values into covar and beta, and GaussJordanSolve then replaces covar by
 * its inverse, which is the covariance, and beta by the coefficients. Only after that are the
 * coefficients copied out, chi-square summed and the covariances moved to their final places by
 * SortCovariance. The caller's covar is the working matrix throughout, so after a failed solve its
 * contents mean nothing, while the coefficients are still as they were given.
 */
#include "analysis/LeastSquares.h"

#include "platform/DebugOutput.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>

namespace {

constexpr double kPivotTolerance = 1e-12;

} // namespace

void FitMatrix::SwapRows(std::int32_t r1, std::int32_t r2) {
    for (std::int32_t c = 0; c < m_columns; ++c) {
        std::swap((*this)(r1, c), (*this)(r2, c));
    }
}

void FitMatrix::SwapColumns(std::int32_t c1, std::int32_t c2) {
    for (std::int32_t r = 0; r < Rows(); ++r) {
        std::swap((*this)(r, c1), (*this)(r, c2));
    }
}

void PolynomialBasis(double x, std::span<double> p) {
    double power = 1.0;
    // The running product avoids a power call and gives 1 for the first term even at x = 0. For x
    // = 2 and four terms it stores 1, 2, 4, 8.
    for (double& term : p) {
        term = power;
        power *= x;
    }
}

std::int32_t GaussJordanSolve(FitMatrix& a, std::int32_t n, FitMatrix& b, std::int32_t k) {
    if (n < 1 || a.Rows() < n || a.Columns() < n || b.Rows() < n || b.Columns() < k) {
        return -1;
    }
    double largest = 0.0;
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            largest = std::max(largest, std::fabs(a(r, c)));
        }
    }
    // The limit scales with the matrix as it was before elimination: a largest element of 4e6
    // makes pivots up to 4e-6 count as zero. For an all-zero matrix the limit is 0, which the test
    // for a pivot at or below it still catches.
    const double tolerance = largest * kPivotTolerance;
    std::vector<std::int32_t> indxc(static_cast<std::size_t>(n));
    std::vector<std::int32_t> indxr(static_cast<std::size_t>(n));
    // Marks the columns that have had their pivot. Since each pivot is moved to the diagonal, the
    // same mark also tells that the row is used up.
    std::vector<std::int32_t> ipiv(static_cast<std::size_t>(n), 0);
    const auto pivots = [&ipiv](std::int32_t i) -> std::int32_t& { return ipiv[static_cast<std::size_t>(i)]; };

    for (std::int32_t step = 0; step < n; ++step) {
        double big = 0.0;
        std::int32_t irow = 0;
        std::int32_t icol = 0;
        for (std::int32_t j = 0; j < n; ++j) {
            if (pivots(j) == 1) {
                continue;
            }
            for (std::int32_t c = 0; c < n; ++c) {
                if (pivots(c) == 0) {
                    // Accepting equality lets a remaining block of zeros still name a pivot, which
                    // the tolerance test then rejects.
                    if (std::fabs(a(j, c)) >= big) {
                        big = std::fabs(a(j, c));
                        irow = j;
                        icol = c;
                    }
                } else if (pivots(c) > 1) {
                    return -1;
                }
            }
        }
        ++pivots(icol);
        // The row swap puts the pivot on the diagonal, and b follows so that each equation keeps
        // its right side. For rows (0, 2) and (4, 0) with right sides 6 and 8, the pivot 4 moves
        // to the top and the solutions come out as 2 and 3, already in order.
        if (irow != icol) {
            a.SwapRows(irow, icol);
            b.SwapRows(irow, icol);
        }
        indxr[static_cast<std::size_t>(step)] = irow;
        indxc[static_cast<std::size_t>(step)] = icol;
        if (std::fabs(a(icol, icol)) <= tolerance) {
            return -1;
        }
        const double pivinv = 1.0 / a(icol, icol);
        // The inverse is built in place: the pivot's slot is set to 1 before scaling, so a pivot
        // of 4 leaves 0.25 there.
        a(icol, icol) = 1.0;
        for (std::int32_t c = 0; c < n; ++c) {
            a(icol, c) *= pivinv;
        }
        for (std::int32_t c = 0; c < k; ++c) {
            b(icol, c) *= pivinv;
        }
        // Rows above the pivot are cleared as well as those below, so no back-substitution is
        // needed.
        for (std::int32_t row = 0; row < n; ++row) {
            if (row == icol) {
                continue;
            }
            const double dum = a(row, icol);
            // The factor is saved first; clearing the slot lets the subtraction write the
            // inverse's element there.
            a(row, icol) = 0.0;
            for (std::int32_t c = 0; c < n; ++c) {
                a(row, c) -= a(icol, c) * dum;
            }
            for (std::int32_t c = 0; c < k; ++c) {
                b(row, c) -= b(icol, c) * dum;
            }
        }
    }
    // The row swaps left the inverse's columns out of order, so they are swapped back, last swap
    // first. In the example above the inverse (0.25, 0), (0, 0.5) becomes (0, 0.25), (0.5, 0). The
    // solutions in b need no such step.
    for (std::int32_t l = n - 1; l >= 0; --l) {
        const std::int32_t r = indxr[static_cast<std::size_t>(l)];
        const std::int32_t c = indxc[static_cast<std::size_t>(l)];
        if (r != c) {
            for (std::int32_t row = 0; row < n; ++row) {
                std::swap(a(row, r), a(row, c));
            }
        }
    }
    return 0;
}

void SortCovariance(FitMatrix& covar, std::span<const std::int32_t> ia, std::int32_t mfit) {
    const auto ma = static_cast<std::int32_t>(ia.size());
    // The rows and columns past the fitted block hold leftovers and must be zero before the swaps,
    // which carry them to the held positions.
    for (std::int32_t i = mfit; i < ma; ++i) {
        for (std::int32_t j = 0; j <= i; ++j) {
            covar(i, j) = 0.0;
            covar(j, i) = 0.0;
        }
    }
    std::int32_t k = mfit - 1;
    // Going from the last coefficient down keeps k at or below j, so no covariance is displaced
    // before its turn. With ia = 1, 0, 1, index 1 swaps with 2, and the zeros land at 1. mfit must
    // equal the number of nonzero flags.
    for (std::int32_t j = ma - 1; j >= 0; --j) {
        if (ia[static_cast<std::size_t>(j)] != 0) {
            covar.SwapColumns(k, j);
            covar.SwapRows(k, j);
            --k;
        }
    }
}

std::int32_t LinearLeastSquaresFit(std::span<const double> x, std::span<const double> y, std::span<const double> sig,
                                   std::span<double> a, std::span<const std::int32_t> ia, FitMatrix& covar,
                                   double* chiSquare, BasisFunction basis) {
    const auto ma = static_cast<std::int32_t>(a.size());
    const auto mfit = static_cast<std::int32_t>(std::count_if(ia.begin(), ia.end(), [](std::int32_t f) { return f != 0; }));
    // An empty set of points passes these checks; the solve then refuses its all-zero matrix.
    if (ma < 1 || mfit == 0 || ia.size() != a.size() || y.size() != x.size() || (!sig.empty() && sig.size() != x.size()) ||
        covar.Rows() < ma || covar.Columns() < ma) {
        return -1;
    }
    try {
        FitMatrix beta(mfit, 1);
        std::vector<double> afunc(static_cast<std::size_t>(ma));
        for (std::int32_t j = 0; j < mfit; ++j) {
            for (std::int32_t k = 0; k < mfit; ++k) {
                covar(j, k) = 0.0;
            }
        }
        const auto fitted = [&ia](std::int32_t j) { return ia[static_cast<std::size_t>(j)] != 0; };
        for (std::size_t i = 0; i < x.size(); ++i) {
            basis(x[i], afunc);
            double ym = y[i];
            // Held terms are taken off y, so the fit explains only the rest: a constant held at 2
            // turns y = 7 into 5.
            if (mfit < ma) {
                for (std::int32_t j = 0; j < ma; ++j) {
                    if (!fitted(j)) {
                        ym -= a[static_cast<std::size_t>(j)] * afunc[static_cast<std::size_t>(j)];
                    }
                }
            }
            const double sig2i = sig.empty() ? 1.0 : 1.0 / (sig[i] * sig[i]);
            // j and k number the fitted coefficients without holes, while l and m run over all of
            // them. With ia = 1, 0, 1, coefficient 2 fills row 1. Only the lower triangle is
            // summed, as the matrix is symmetric.
            std::int32_t j = 0;
            for (std::int32_t l = 0; l < ma; ++l) {
                if (!fitted(l)) {
                    continue;
                }
                const double wt = afunc[static_cast<std::size_t>(l)] * sig2i;
                std::int32_t k = 0;
                for (std::int32_t m = 0; m <= l; ++m) {
                    if (fitted(m)) {
                        covar(j, k++) += wt * afunc[static_cast<std::size_t>(m)];
                    }
                }
                beta(j, 0) += ym * wt;
                ++j;
            }
        }
        // The solver reads the full block, so the upper triangle is mirrored first.
        for (std::int32_t j = 1; j < mfit; ++j) {
            for (std::int32_t k = 0; k < j; ++k) {
                covar(k, j) = covar(j, k);
            }
        }
        if (GaussJordanSolve(covar, mfit, beta, 1) != 0) {
            return -1;
        }
        for (std::int32_t j = 0, k = 0; j < ma; ++j) {
            if (fitted(j)) {
                a[static_cast<std::size_t>(j)] = beta(k++, 0);
            }
        }
        if (chiSquare != nullptr) {
            // A second pass over the original y, with held and fitted coefficients together in the
            // model.
            double sum = 0.0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                basis(x[i], afunc);
                double model = 0.0;
                for (std::size_t j = 0; j < afunc.size(); ++j) {
                    model += a[j] * afunc[j];
                }
                const double residual = (y[i] - model) / (sig.empty() ? 1.0 : sig[i]);
                sum += residual * residual;
            }
            *chiSquare = sum;
        }
        SortCovariance(covar, ia, mfit);
        return 0;
    } catch (const std::bad_alloc&) {
        ReportNumericError("allocation failure in vector()");
        return -1;
    }
}

void ReportNumericError(std::string_view message) {
    DebugOutput("Numerical Recipes run-time error...\n");
    DebugOutput(std::string(message) + "\n");
}
