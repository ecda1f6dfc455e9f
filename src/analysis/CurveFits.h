#pragma once

#include <cstdint>
#include <span>
#include <string>

class CDataSet;
class CDataSeries;
class IAnalysisHost;

// Curve fits of one plot over an inclusive index range: the coefficients of a model curve, the
// fitted curve as a new data series of the computed-data folder, and its fit text
// "f(x) = <formula> ,  R² = <R²>" in m_fitText.
//
// Two modes. Time mode (xAxis null): x holds the source's sample numbers and the model's X is the
// sample number times the sample interval of the source's rate code; the result lies at the
// source's sample numbers. XY mode (xAxis the graph's X-axis data set): x holds the X-axis value of
// each pair and y the plot's, sorted by x; the model's X is the X-axis value and the result lies at
// the pairs' sample numbers. The range is normalised against y and, in XY mode, then against x.
//
// A sample whose Y (or X) holds no value takes no part in the fit or in R²; the curve still passes
// its X. Sums run in double precision, shifted to the first point, in one pass over the range.
// R² is the square of the correlation between the data and the fitted values at the points that
// entered the fit (see DeterminationSums).
//
// The result takes the source's logger model, rate code, input count, unit, unit prefix, display
// prefix and start time, and the given name. Null when the host has no computed-data folder, an
// array is shorter than the range, fewer than 2 points can be fitted or fitted, the model cannot be
// solved, or a fitted value would not be finite as a float.
//
// Formula texts: the linear, exponential and power fits show their coefficients in the source's
// display unit (times UnitFactor(0, display prefix)); an exponent is shown as it is, since scaling
// the values does not scale it. The polynomial fit shows its coefficients in the base unit.

enum CurveFitKind : std::int16_t {
    kCurveFitPolynomial = 2, // quadratic: three coefficients
    kCurveFitPower = 3,
    kCurveFitExponential = 4,
};

struct FitInput {
    const CDataSet* source = nullptr;      // the fitted plot's data series; required
    const CDataSet* xAxis = nullptr;       // the X-axis data set in XY mode; null in time mode
    std::span<const float> sampleNumbers; // XY mode: the sample number of each pair
    std::span<const float> x;
    std::span<const float> y;
    std::int32_t from = -1;
    std::int32_t to = -1;
    std::string name;
};

// y = aX + b, closed-form least squares. An empty name becomes "Linear(<parent> - <source>)". Slope
// text with the source's decimals, intercept text with 2, each in exponent form when below 0.01;
// R² with two decimals. Null when every X of the range is the same (no slope can be fitted).
CDataSeries* FitLinear(IAnalysisHost& host, const FitInput& in);

// y = a e^(bX), a linear fit of ln y. Non-positive values are left out when they form a run at the
// start or the end of the range; one between two positive values, or a range without a positive
// value, makes the fit null. The curve also covers the points left out.
CDataSeries* FitExponential(IAnalysisHost& host, const FitInput& in);

// Out flag of FitPower, which tells the caller why a fit failed.
enum PowerFitFlag : std::uint8_t {
    kPowerFitNegative = 0, // a negative data value; or, after fitting, the exponent is not whole
    kPowerFitZero = 1,     // a zero data value; or, after fitting, the exponent is whole
    kPowerFitOther = 2,    // no data value was refused, and nothing was fitted
};

// y = a X^b, a linear fit of ln y against ln X. Any value y <= 0 makes the fit null (flag: zero or
// negative). Points with X <= 0 are left out of the sums. After fitting, the flag tells whether b is
// whole; a b within 1e-9 of a whole number is taken as that number. A point is singular where X^b is undefined (X = 0 with b < 0, X < 0 with b not whole) and
// gets no fitted value; the singular points must form one run, else the fit is null. With rate code
// 200 the model's X and the result's X count from the start of the range.
CDataSeries* FitPower(IAnalysisHost& host, const FitInput& in, std::uint8_t& flag);

// y = c0 + c1 X + ... + c(m-1) X^(m-1) by general linear least squares, in an X shifted to the
// range's first point and scaled, re-expanded for the formula. Terms whose coefficient is 0, or so
// small that over the range they stay below a billionth of the data, are left out of the formula.
CDataSeries* FitPolynomial(IAnalysisHost& host, const FitInput& in, std::int16_t m);
