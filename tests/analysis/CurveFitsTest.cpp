/*
 * Runs the linear, exponential, power and polynomial fits against a fake host and checks the
 * formula text, the fitted values and the failure results. Plot builds the source series and the
 * arrays a fit reads, and its Input turns them into the argument that the fits share. Table-driven
 * cases use exact data whose formula is known beforehand. The noisy cases instead compute the
 * expected curve a second way in long double, from the same float samples the fit receives.
 */
#include "analysis/CurveFits.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "format/NumberFormat.h"
#include "support/CaseName.h"
#include "support/FakeAnalysisHost.h"
#include "support/MakeSeries.h"
#include "support/NearValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A short name for the missing-value marker, so that the sample lists below stay readable.
constexpr float M = MissingValue;

// A plot and the arrays a fit is given: in XY mode the pairs (sample numbers 0, 1, ...); in time
// mode the plot's own arrays at the rate code given.
struct Plot {
    // Members are initialised in the order they are declared, so source and xAxis read x and y
    // before pairsX and pairsY move them away. Declaring the vectors first would build both series
    // from emptied arguments. In XY mode the source gets sample numbers for its own X, and the
    // real X values travel separately.
    Plot(std::vector<float> x, std::vector<float> y, bool xy, std::int16_t rateCode = 4)
        : source(MakeSeries(xy ? Numbers(x.size()) : x, y)), xAxis(MakeTimeSeries(x)), pairsX(std::move(x)),
          pairsY(std::move(y)), numbers(Numbers(pairsX.size())), m_xy(xy) {
        source->m_name = "Temp";
        source->m_unit = "C";
        source->m_decimals = 2;
        source->m_rateCode = rateCode;
        parent.m_name = "Run 1";
        // The series is given the address of a member, so a Plot has to stay where it was built
        // while its source is in use.
        source->SetParent(&parent);
    }

    // The spans point into this Plot, which must therefore outlive the input. The tests leave both
    // range ends at -1 when they fit the whole series.
    [[nodiscard]] FitInput Input(std::int32_t from = -1, std::int32_t to = -1) const {
        FitInput in;
        in.source = source.get();
        // A null X axis is what marks time mode; x and y then come from the source itself.
        in.xAxis = m_xy ? xAxis.get() : nullptr;
        in.sampleNumbers = numbers;
        in.x = m_xy ? std::span<const float>(pairsX) : source->XValues();
        in.y = m_xy ? std::span<const float>(pairsY) : source->YValues();
        in.from = from;
        in.to = to;
        in.name = "fit";
        return in;
    }

    static std::vector<float> Numbers(std::size_t n) {
        std::vector<float> numbers(n);
        for (std::size_t i = 0; i < n; ++i) {
            numbers[i] = static_cast<float>(i);
        }
        return numbers;
    }

    CDataSet parent;
    std::unique_ptr<CDataSeries> source;
    std::unique_ptr<CDataSeries> xAxis;
    std::vector<float> pairsX, pairsY, numbers;

private:
    bool m_xy;
};

// The function works in double, but the result is rounded to float because that is what a series
// stores. Even "exact" data therefore carry float rounding unless the values fit a float.
std::vector<float> Sampled(const std::vector<float>& x, const std::function<double(double)>& f) {
    std::vector<float> y;
    for (const float v : x) {
        y.push_back(static_cast<float>(f(v)));
    }
    return y;
}

// Deterministic noise in -0.1 .. 0.1.
double Noise(std::size_t i) {
    // The remainder runs from 0 to 200, so taking 100 away gives -100 to 100. For i = 0 the result
    // is -0.1; for i = 1, 7919 % 201 is 80, which gives -0.02. The same index gives the same noise
    // in each run, so a failure can be repeated.
    return static_cast<double>(static_cast<int>((i * 7919) % 201) - 100) / 1000.0;
}

std::vector<float> Xs(int from, int count, double step = 1.0) {
    std::vector<float> x;
    for (int i = 0; i < count; ++i) {
        // Each value is computed from its index instead of by adding step repeatedly, so rounding
        // does not build up. Xs(1, 60, 0.5) runs from 0.5 to 30.
        x.push_back(static_cast<float>((from + i) * step));
    }
    return x;
}

// ---- Exact data: coefficients, formula text and R² ---------------------------------------------

enum class Model { Linear, Exponential, Power, Quadratic };

// The cases below fill these fields by position, so a new field belongs at the end or every case
// needs changing.
struct TextCase {
    const char* name;
    Model model;
    std::vector<float> x, y;
    bool xy = true;
    std::int16_t displayPrefix = 0;
    std::string wantFitText; // empty: the fit makes nothing
};

// Gives the four fits one signature for the table of cases. The power fit's flag is dropped here
// because PowerFit below checks it. The 3 passed to FitPolynomial counts coefficients: the
// expected formulas go up to X^2.
CDataSeries* Fit(Model model, IAnalysisHost& host, const FitInput& in) {
    std::uint8_t flag = 0;
    switch (model) {
    case Model::Linear: return FitLinear(host, in);
    case Model::Exponential: return FitExponential(host, in);
    case Model::Power: return FitPower(host, in, flag);
    case Model::Quadratic: return FitPolynomial(host, in, 3);
    }
    return nullptr;
}

class FitTexts : public testing::TestWithParam<TextCase> {};

TEST_P(FitTexts, ShowTheFormulaAndRSquared) {
    const TextCase& c = GetParam();
    FakeAnalysisHost host;
    Plot plot(c.x, c.y, c.xy);
    plot.source->m_displayPrefix = c.displayPrefix;
    CDataSeries* result = Fit(c.model, host, plot.Input());
    // A failed fit must also leave the host without a result, not just return null.
    if (c.wantFitText.empty()) {
        EXPECT_EQ(result, nullptr);
        EXPECT_TRUE(host.Results().empty());
        return;
    }
    // ASSERT ends the test here, so a null result is not dereferenced below.
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->m_fitText, c.wantFitText);
}

// The expected numbers can be worked out by hand. In the first case Y rises by 2 for each step of
// X from 1, hence 2X + 1. In the exponential case 3, 6, 12, 24 doubles each step, so the factor is
// 3 and the exponent ln 2, shown as 0.69. Display prefix 2 shows 0.001 as 1, and prefix 1 shows
// 2000 as 2. The linear fit writes a perfect R² as 1.00, the others as 1. Where the fit overflows,
// X = 1000 was left out of the fit, yet the curve is still evaluated there.
INSTANTIATE_TEST_SUITE_P(
    Exact, FitTexts,
    testing::Values(
        TextCase{"linear through three exact points", Model::Linear, {0, 1, 2}, {1, 3, 5}, true, 0, "f(x) = 2X + 1 ,  R² = 1.00"},
        TextCase{"linear with a negative intercept", Model::Linear, {0, 1, 2}, {-1, 1, 3}, true, 0, "f(x) = 2X-1 ,  R² = 1.00"},
        TextCase{"linear through the origin", Model::Linear, {1, 2, 3}, {2, 4, 6}, true, 0, "f(x) = 2X ,  R² = 1.00"},
        TextCase{"a small slope in exponent form", Model::Linear, {0, 1, 2}, {1, 1.005f, 1.01f}, true, 0,
                 "f(x) = 5.00E-03X + 1 ,  R² = 1.00"},
        TextCase{"a slope of 0.05 in plain form", Model::Linear, {0, 1, 2}, {1, 1.05f, 1.1f}, true, 0,
                 "f(x) = 0.05X + 1 ,  R² = 1.00"},
        TextCase{"linear in the display unit", Model::Linear, {0, 1, 2}, {0.001f, 0.003f, 0.005f}, true, 2,
                 "f(x) = 2X + 1 ,  R² = 1.00"},
        TextCase{"flat data give the constant and R² 1", Model::Linear, {0, 1, 2}, {3, 3, 3}, true, 0, "f(x) = 3 ,  R² = 1.00"},
        TextCase{"zero data give the zero literal", Model::Linear, {0, 1, 2}, {0, 0, 0}, true, 0, "f(x) = 0,  ,  R² = 1.00"},
        TextCase{"linear in time mode takes seconds", Model::Linear, Xs(0, 3), {1, 3, 5}, false, 0, "f(x) = 2X + 1 ,  R² = 1.00"},
        TextCase{"linear with every X the same fits nothing", Model::Linear, {2, 2, 2}, {1, 2, 3}, true, 0, ""},
        TextCase{"linear of one sample fits nothing", Model::Linear, {2}, {1}, true, 0, ""},
        TextCase{"linear steps over a missing value", Model::Linear, {0, 1, 2, 3}, {1, M, 5, 7}, true, 0,
                 "f(x) = 2X + 1 ,  R² = 1.00"},
        // Powers of two are exact floats, so the factors come out whole.
        TextCase{"exponential of exact data", Model::Exponential, {0, 1, 2, 3}, {3, 6, 12, 24}, true, 0,
                 "f(x) = 3e^(0.69X) ,  R² = 1"},
        TextCase{"exponential leaves out zeros at both ends, also from R²", Model::Exponential, {0, 1, 2, 3, 4},
                 {0, 2, 4, 8, 0}, true, 0, "f(x) = 1e^(0.69X) ,  R² = 1"},
        TextCase{"exponential scales its factor, not its exponent, to the display unit", Model::Exponential, {0, 1, 2},
                 {2000, 4000, 8000}, true, 1, "f(x) = 2e^(0.69X) ,  R² = 1"},
        TextCase{"exponential of flat data has no exponent", Model::Exponential, {0, 1, 2}, {4, 4, 4}, true, 0,
                 "f(x) = 4 ,  R² = 1"},
        TextCase{"exponential with a zero between positive values fits nothing", Model::Exponential, {0, 1, 2}, {1, 0, 2}, true, 0, ""},
        TextCase{"exponential without a positive value fits nothing", Model::Exponential, {0, 1, 2}, {0, -1, 0}, true, 0, ""},
        TextCase{"exponential that overflows a float at a left-out end fits nothing", Model::Exponential, {0, 1, 2, 1000},
                 {1, static_cast<float>(std::exp(1.0)), static_cast<float>(std::exp(2.0)), 0}, true, 0, ""},
        TextCase{"power of exact data", Model::Power, {1, 2, 3, 4}, Sampled({1, 2, 3, 4}, [](double x) { return 3 * x * x; }), true,
                 0, "f(x) = 3X^(2) ,  R² = 1"},
        TextCase{"power with a fractional exponent", Model::Power, {1, 4, 9}, {1, 2, 3}, true, 0, "f(x) = 1X^(0.50) ,  R² = 1"},
        TextCase{"power of flat data fits nothing", Model::Power, {1, 2, 3}, {5, 5, 5}, true, 0, ""},
        TextCase{"quadratic through three exact points", Model::Quadratic, {0, 1, 2}, {1, 6, 17}, true, 0,
                 "f(x) = +3X^2+2X+1 ,  R² = 1"},
        TextCase{"quadratic without a linear term", Model::Quadratic, {-1, 0, 1, 2}, {2, 1, 2, 5}, true, 0,
                 "f(x) = +1X^2+1 ,  R² = 1"},
        TextCase{"quadratic of t² from t = 10 is re-expanded in t", Model::Quadratic, Xs(10, 4),
                 Sampled(Xs(10, 4), [](double v) { return v * v; }), false, 0, "f(x) = +1X^2 ,  R² = 1"},
        TextCase{"quadratic far from the origin shows no rounding residue", Model::Quadratic, Xs(1000, 30),
                 Sampled(Xs(1000, 30), [](double v) { return 0.5 * v * v + 3; }), false, 0, "f(x) = +0.50X^2+3 ,  R² = 1"},
        TextCase{"quadratic with a negative coefficient", Model::Quadratic, {0, 1, 2, 3},
                 Sampled({0, 1, 2, 3}, [](double x) { return 0.5 * x * x - 2 * x + 4; }), true, 0,
                 "f(x) = +0.50X^2-2X+4 ,  R² = 1"},
        TextCase{"quadratic of two points at one X fits nothing", Model::Quadratic, {2, 2}, {1, 3}, true, 0, ""},
        TextCase{"quadratic of two distinct points fits nothing", Model::Quadratic, {1, 2}, {1, 3}, true, 0, ""}),
    CaseName{});

// ---- The result series ---------------------------------------------------------------------------

TEST(CurveFits, TheResultCarriesTheSourcesFieldsAndTheFittedValues) {
    FakeAnalysisHost host;
    Plot plot({0, 1, 2}, {0.001f, 0.003f, 0.005f}, true);
    plot.source->m_unitPrefix = 2;
    plot.source->m_displayPrefix = 2;
    plot.source->m_loggerModel = 9;
    CDataSeries* result = FitLinear(host, plot.Input());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->m_name, "fit");
    EXPECT_EQ(result->m_unit, "C");
    // Fitted values are stored in the base unit like the source's, so both take the same prefix.
    EXPECT_EQ(result->m_unitPrefix, 2);
    EXPECT_EQ(result->m_displayPrefix, 2);
    EXPECT_EQ(result->m_loggerModel, 9);
    // The result's X values are sample numbers, not the X of the pairs; with this data the two
    // happen to be equal.
    EXPECT_EQ(Values(result->XValues()), plot.numbers);
    EXPECT_TRUE(NearValues(result->YValues(), {0.001, 0.003, 0.005}, 1e-9));
}

// The default name is put together from the parent's name and the source's, "Run 1" and "Temp",
// which the Plot constructor sets.
TEST(CurveFits, AnEmptyLinearNameNamesTheRunAndTheSeries) {
    FakeAnalysisHost host;
    Plot plot({0, 1, 2}, {1, 3, 5}, true);
    FitInput in = plot.Input();
    in.name.clear();
    CDataSeries* result = FitLinear(host, in);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->m_name, "Linear(Run 1 - Temp)");
}

TEST(CurveFits, MakeNothingWithoutAFolderOrACoveringArray) {
    FakeAnalysisHost host;
    Plot plot({0, 1, 2}, {1, 3, 5}, true);
    FitInput shortPairs = plot.Input();
    // Two sample numbers for three pairs: the fit must refuse the input instead of reading past
    // the shorter span.
    shortPairs.sampleNumbers = shortPairs.sampleNumbers.first(2);
    EXPECT_EQ(FitLinear(host, shortPairs), nullptr);
    host.hasFolder = false;
    EXPECT_EQ(FitLinear(host, plot.Input()), nullptr);
    // A fit that gave up without writing the flag would leave this 9 to be compared below.
    std::uint8_t flag = 9;
    EXPECT_EQ(FitPower(host, plot.Input(), flag), nullptr);
    EXPECT_EQ(flag, kPowerFitOther);
    // The same host served all three attempts, so this one check covers each of them.
    EXPECT_TRUE(host.Results().empty());
}

TEST(CurveFits, TheExponentialCurveAlsoCoversTheLeftOutEnds) {
    FakeAnalysisHost host;
    // The zeros have no logarithm, so the fit uses just the points (1, e) and (2, e²), which lie
    // on e^X. The curve is still drawn at X = 0 and X = 3, where it gives 1 and e³ instead of the
    // zeros in the data.
    Plot plot({0, 1, 2, 3}, {0, static_cast<float>(std::exp(1.0)), static_cast<float>(std::exp(2.0)), 0}, true);
    CDataSeries* result = FitExponential(host, plot.Input());
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(NearValues(result->YValues(), {1, std::exp(1.0), std::exp(2.0), std::exp(3.0)}, 1e-6));
}

TEST(CurveFits, AQuadraticOverASubrangeInTimeModeLiesAtItsSampleNumbers) {
    FakeAnalysisHost host;
    const std::vector<float> x = Xs(0, 20);
    Plot plot(x, Sampled(x, [](double t) { return 4 * t * t - 3; }), false); // every second
    // Both ends of the range are included, so 10 to 13 gives four values.
    CDataSeries* result = FitPolynomial(host, plot.Input(10, 13), 3);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Values(result->XValues()), (std::vector<float>{10, 11, 12, 13}));
    // At t = 10 the curve gives 4 * 100 - 3 = 397, and at t = 13 it gives 4 * 169 - 3 = 673.
    // Counting t from the start of the range would shift the curve and change the formula checked
    // next.
    EXPECT_TRUE(NearValues(result->YValues(), {397, 481, 573, 673}, 1e-7));
    EXPECT_EQ(result->m_fitText, "f(x) = +4X^2-3 ,  R² = 1");
}

// wantX lists the sample numbers the result should keep, not X values of the pairs. The flag is
// expected in successful cases as well as failed ones.
struct PowerCase {
    const char* name;
    std::vector<float> x, y;
    bool xy;
    std::uint8_t wantFlag;
    std::vector<float> wantX; // empty: none
};

class PowerFit : public testing::TestWithParam<PowerCase> {};

TEST_P(PowerFit, TellsWhyItFailedAndWhichPointsAreSingular) {
    const PowerCase& c = GetParam();
    FakeAnalysisHost host;
    Plot plot(c.x, c.y, c.xy);
    std::uint8_t flag = 9;
    CDataSeries* result = FitPower(host, plot.Input(), flag);
    // Checked before the early return, so that it holds for fits that fail and for fits that
    // succeed.
    EXPECT_EQ(flag, c.wantFlag);
    if (c.wantX.empty()) {
        EXPECT_EQ(result, nullptr);
        return;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Values(result->XValues()), c.wantX);
}

// After a failure the flag gives the reason; after a success it tells which X have no value,
// kPowerFitZero for a whole exponent and kPowerFitNegative for a fractional one. The values 12, 6,
// 4, 3 at X = 1 to 4 are 12/X, so sample 0 would divide by zero and the result starts at sample 1.
// In the square-root case X = -1 drops out at the front. In the last case samples 1 and 3 are
// singular with a good one between them, and no result is made.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerFit,
    testing::Values(
        PowerCase{"a zero value", {1, 2, 3}, {1, 0, 3}, true, kPowerFitZero, {}},
        PowerCase{"a negative value", {1, 2, 3}, {1, -2, 3}, true, kPowerFitNegative, {}},
        PowerCase{"every X the same", {2, 2, 2}, {1, 2, 3}, true, kPowerFitOther, {}},
        PowerCase{"a whole exponent", {1, 2, 3}, {1, 4, 9}, true, kPowerFitZero, {0, 1, 2}},
        PowerCase{"sample 0 of a negative exponent in time mode has no value", Xs(0, 5), {5, 12, 6, 4, 3}, false,
                  kPowerFitZero, {1, 2, 3, 4}},
        PowerCase{"a negative X under a fractional exponent has no value", {-1, 1, 4, 9}, {1, 1, 2, 3}, true,
                  kPowerFitNegative, {1, 2, 3}},
        PowerCase{"singular points in two runs", {1, -1, 4, -4, 9}, {1, 1, 2, 1, 3}, true, kPowerFitNegative, {}}),
    CaseName{});

TEST(CurveFits, PowerWithRateCode200CountsXFromTheRangesStart) {
    FakeAnalysisHost host;
    const std::vector<float> x = Xs(0, 8);
    // The three nines lie before the range and the 5 is its first sample. Neither may affect the
    // fit, since 1, 4, 9, 16 are the squares of the positions 1 to 4.
    Plot plot(x, {9, 9, 9, 5, 1, 4, 9, 16}, false, 200);
    std::uint8_t flag = 9;
    // Samples 3..7 count as 0..4: sample 3 (X 0) is left out, the rest is 1/600 s X^2 scaled.
    CDataSeries* result = FitPower(host, plot.Input(3, 7), flag);
    ASSERT_NE(result, nullptr);
    // The result is numbered from the start of the range, 0 to 4, unlike the quadratic over a
    // subrange above, which keeps its numbers 10 to 13.
    EXPECT_EQ(Values(result->XValues()), (std::vector<float>{0, 1, 2, 3, 4}));
    // The left-out first sample still gets a point: a positive exponent makes the curve 0 at X =
    // 0, not the 5 in the data.
    EXPECT_TRUE(NearValues(result->YValues(), {0, 1, 4, 9, 16}, 1e-5));
    EXPECT_EQ(flag, kPowerFitZero);
}

// ---- Noisy data against independent closed forms -------------------------------------------------

struct Line {
    long double slope, intercept, r2;
};

// The centred two-pass least-squares line of v against u, and its r².
Line ClosedFormLine(const std::vector<long double>& u, const std::vector<long double>& v) {
    // The means come first because the second pass sums deviations from them, which avoids
    // subtracting two large, nearly equal sums.
    long double mu = 0, mv = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        mu += u[i];
        mv += v[i];
    }
    mu /= u.size();
    mv /= v.size();
    long double suu = 0, suv = 0, svv = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        suu += (u[i] - mu) * (u[i] - mu);
        suv += (u[i] - mu) * (v[i] - mv);
        svv += (v[i] - mv) * (v[i] - mv);
    }
    // The inputs must vary: equal u values would make suu zero here, and equal v values would make
    // svv zero in r².
    const long double slope = suv / suu;
    // For u = 0, 1, 2 and v = 1, 3, 5 the means are 1 and 3, and the sums suu = 2, suv = 4, svv =
    // 8. That gives slope 2, intercept 3 - 2 * 1 = 1 and r² = 16 / 16 = 1.
    return {slope, mv - slope * mu, suv * suv / (suu * svv)};
}

TEST(CurveFits, LinearOfNoisyDataMatchesTheClosedForm) {
    FakeAnalysisHost host;
    const std::vector<float> x = Xs(0, 200);
    std::vector<float> y;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The factor 0.1 turns a sample number into seconds, so the line underneath is 0.3 per
        // second from 20.
        y.push_back(static_cast<float>(0.3 * x[i] * 0.1 + 20 + Noise(i)));
    }
    Plot plot(x, y, false, 5); // 10 samples per second
    CDataSeries* result = FitLinear(host, plot.Input());
    ASSERT_NE(result, nullptr);

    std::vector<long double> t, v;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The reference needs the same seconds the fit uses; with plain sample numbers its slope
        // would be ten times too small.
        t.push_back(x[i] * 0.1L);
        // Read from the stored floats, not from the formula, so that the reference has the same
        // rounding in its data as the fit.
        v.push_back(y[i]);
    }
    const Line line = ClosedFormLine(t, v);
    std::vector<double> want;
    for (const long double ti : t) {
        want.push_back(static_cast<double>(line.slope * ti + line.intercept));
    }
    EXPECT_TRUE(NearValues(result->YValues(), want, 1e-6));
    // The numbers go through the program's own formatter, leaving the layout and the coefficients
    // to be tested. The fixed plus sign holds because the intercept is close to 20.
    EXPECT_EQ(result->m_fitText, "f(x) = " + FormatNumber(static_cast<float>(line.slope), 2) + "X + " +
                                     FormatNumber(static_cast<float>(line.intercept), 2) +
                                     " ,  R² = " + FormatFixed(static_cast<double>(line.r2), 2));
}

TEST(CurveFits, ExponentialAndPowerOfNoisyDataMatchTheirLogarithmicClosedForms) {
    FakeAnalysisHost host;
    const std::vector<float> x = Xs(1, 60, 0.5);
    std::vector<float> growth, square;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Noise divided by 4 is at most 0.025, so each value is scaled by 0.975 to 1.025. Scaling
        // instead of adding keeps the values positive, which their logarithms need.
        growth.push_back(static_cast<float>(3 * std::exp(0.1 * x[i]) * (1 + Noise(i) / 4)));
        square.push_back(static_cast<float>(2 * std::pow(x[i], 1.5) * (1 + Noise(i) / 4)));
    }
    Plot exponential(x, growth, true);
    Plot power(x, square, true);
    CDataSeries* expResult = FitExponential(host, exponential.Input());
    std::uint8_t flag = 9;
    CDataSeries* powResult = FitPower(host, power.Input(), flag);
    ASSERT_NE(expResult, nullptr);
    ASSERT_NE(powResult, nullptr);
    EXPECT_EQ(flag, kPowerFitNegative); // the exponent is not whole

    std::vector<long double> u, lnx, lny, lns;
    for (std::size_t i = 0; i < x.size(); ++i) {
        u.push_back(x[i]);
        lnx.push_back(std::log(static_cast<long double>(x[i])));
        lny.push_back(std::log(static_cast<long double>(growth[i])));
        lns.push_back(std::log(static_cast<long double>(square[i])));
    }
    // Taking logarithms makes both curves straight: a * e^(bX) becomes ln a + b * X, a line in X,
    // and a * X^b becomes ln a + b * ln X, a line in ln X. The slope is then the exponent, and e
    // raised to the intercept is the factor.
    const Line e = ClosedFormLine(u, lny);
    const Line p = ClosedFormLine(lnx, lns);
    std::vector<double> wantExp, wantPow, data, dataPow;
    for (std::size_t i = 0; i < x.size(); ++i) {
        wantExp.push_back(static_cast<double>(std::exp(e.intercept) * std::exp(e.slope * u[i])));
        wantPow.push_back(static_cast<double>(std::exp(p.intercept) * std::pow(static_cast<long double>(x[i]), p.slope)));
    }
    EXPECT_TRUE(NearValues(expResult->YValues(), wantExp, 1e-6));
    EXPECT_TRUE(NearValues(powResult->YValues(), wantPow, 1e-6));
    // The comparison stops after "R² = ", so the digits of R² are not tested here; the stream
    // shows the whole text if the test fails.
    EXPECT_TRUE(expResult->m_fitText.starts_with("f(x) = " + FormatValue(static_cast<float>(std::exp(e.intercept)), false, 2) +
                                                 "e^(" + FormatValue(static_cast<float>(e.slope), false, 2) + "X) ,  R² = "))
        << expResult->m_fitText;
}

TEST(CurveFits, QuadraticOfNoisyDataMatchesTheNormalEquations) {
    FakeAnalysisHost host;
    // X runs from -10 to 10, so the data cover both sides of zero.
    const std::vector<float> x = Xs(-50, 101, 0.2);
    std::vector<float> y;
    for (std::size_t i = 0; i < x.size(); ++i) {
        y.push_back(static_cast<float>(0.7 * x[i] * x[i] - 1.5 * x[i] + 4 + Noise(i)));
    }
    Plot plot(x, y, true);
    CDataSeries* result = FitPolynomial(host, plot.Input(), 3);
    ASSERT_NE(result, nullptr);

    // Normal equations of c0 + c1 x + c2 x² solved by Cramer's rule in long double.
    long double s[5] = {0, 0, 0, 0, 0}, r[3] = {0, 0, 0};
    // s[k] collects the sum of x^k for k = 0 to 4 and r[k] the sum of x^k * y for k = 0 to 2. p
    // begins at 1 for each sample and is multiplied by x after use, so it equals x^k when it is
    // added.
    for (std::size_t i = 0; i < x.size(); ++i) {
        long double p = 1;
        for (int k = 0; k < 5; ++k) {
            s[k] += p;
            if (k < 3) {
                r[k] += p * y[i];
            }
            p *= x[i];
        }
    }
    // The determinant of a 3 by 3 matrix given row by row, expanded along its first row.
    const auto det = [](long double a, long double b, long double c, long double d, long double e, long double f,
                        long double g, long double h, long double k) {
        return a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    };
    // Row i of the matrix is s[i], s[i + 1], s[i + 2], which is why five power sums are enough for
    // nine entries.
    const long double d = det(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    // Each coefficient replaces its own column of the matrix with r: the first for c0, the second
    // for c1, the third for c2. The division by d needs at least three different X values.
    const long double c0 = det(r[0], s[1], s[2], r[1], s[2], s[3], r[2], s[3], s[4]) / d;
    const long double c1 = det(s[0], r[0], s[2], s[1], r[1], s[3], s[2], r[2], s[4]) / d;
    const long double c2 = det(s[0], s[1], r[0], s[1], s[2], r[1], s[2], s[3], r[2]) / d;
    std::vector<double> want;
    for (const float xi : x) {
        want.push_back(static_cast<double>(c0 + c1 * xi + c2 * xi * xi));
    }
    EXPECT_TRUE(NearValues(result->YValues(), want, 1e-6));
    // The first 19 characters end after "-1.5". The digits that follow and the constant depend on
    // the noise, and the fitted values compared above already cover them.
    EXPECT_EQ(result->m_fitText.substr(0, 19), "f(x) = +0.70X^2-1.5");
}

} // namespace
