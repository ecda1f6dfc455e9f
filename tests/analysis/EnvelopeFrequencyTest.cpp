/*
 * Checks two calculations that work from the extremes of a wave. The envelope joins accepted peaks
 * or troughs with straight lines, one point per sample, and the frequency gives one point per
 * cycle, placed at the peak that closes it. In both, the number after the series is the least
 * spacing, in samples, between accepted extremes. The sine and triangle generators put peaks at
 * known samples, so the expected X values can be worked out by hand.
 */
#include "analysis/EnvelopeFrequency.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "support/CaseName.h"
#include "support/FakeAnalysisHost.h"
#include "support/MakeSeries.h"
#include "support/NearValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr float M = MissingValue;

// amplitude(i) sin(2 pi i / period), sampled at i = 0 .. count - 1; peaks at period/4 + k period.
std::vector<float> Sine(int count, int period, double growth = 0.0) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        // With period 20 the peaks fall at 5, 25, 45 and so on. A growth of 0.01 makes them 1.05,
        // 1.25 and 1.45, so the lines between them slope and a wrong interpolation shows.
        values.push_back(static_cast<float>((1.0 + growth * i) * std::sin(2 * std::numbers::pi * i / period)));
    }
    return values;
}

// A triangle wave of period 20 with peaks of 10 at 10, 30, 50, ...
std::vector<float> Triangle(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(static_cast<float>(10 - std::abs(i % 20 - 10)));
    }
    return values;
}

struct EnvelopeCase {
    const char* name;
    std::vector<float> values;
    bool upper;
    double a;
    std::vector<float> wantX; // empty: none
    std::vector<double> wantY;
};

class Envelope : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(Envelope, JoinsTheAcceptedExtremesWithStraightLines) {
    const EnvelopeCase& c = GetParam();
    FakeAnalysisHost host;
    const auto g1 = MakeTimeSeries(c.values, 2);
    CDataSeries* result = CalcFnEnvelope(host, g1.get(), c.a, -1, -1, c.upper, "env", "u");
    EXPECT_TRUE(IsSeries(result, c.wantX, c.wantY, 1e-6));
    if (result != nullptr) {
        // The 2 given to MakeTimeSeries must carry over from the source to the envelope.
        EXPECT_EQ(result->m_unitPrefix, 2);
    }
}

// In the gap row, stepping over sample 4 leaves 2, 1, 1, 2, a flat trough that is taken at its
// second sample, 5. The line therefore climbs from 0 at sample 1 to 1 at sample 5 in steps of
// 0.25, then falls to -1 at sample 7. In the last row the peaks lie at 1, 3 and 5; the furthest is
// only 4 samples from the first, so a spacing of 5 leaves one peak and no line.
INSTANTIATE_TEST_SUITE_P(
    Cases, Envelope,
    testing::Values(
        EnvelopeCase{"the upper envelope ends at the last peak, not at the last sample",
                     {0, 1, 0, 2, 0, 3, 0}, true, 0, {1, 2, 3, 4, 5}, {1, 1.5, 2, 2.5, 3}},
        EnvelopeCase{"the lower envelope joins the troughs", {1, 0, 2, -1, 3, -2, 4}, false, 0, {1, 2, 3, 4, 5},
                     {0, -0.5, -1, -1.5, -2}},
        EnvelopeCase{"a trough before a gap is found and the gap is no trough",
                     {2, 0, 2, 1, M, 1, 2, -1, 2}, false, 0, {1, 2, 3, 4, 5, 6, 7}, {0, 0.25, 0.5, 0.75, 1, 0, -1}},
        EnvelopeCase{"one peak gives none", {0, 1, 2, 1, 0}, true, 0, {}, {}},
        EnvelopeCase{"a spacing past every later peak leaves one peak and none", {0, 1, 0, 2, 0, 3, 0}, true, 5, {}, {}}),
    CaseName{});

TEST(Envelope, OfAGrowingSineRunsFromPeakToPeakAtEverySample) {
    FakeAnalysisHost host;
    const std::vector<float> values = Sine(100, 20, 0.01);
    const auto g1 = MakeTimeSeries(values);
    CDataSeries* result = CalcFnEnvelope(host, g1.get(), 0, -1, -1, true, "env", "u");
    ASSERT_NE(result, nullptr);
    // Peaks at 5, 25, 45, 65 and 85; the points run from the first to the last, one per sample.
    std::vector<float> wantX;
    std::vector<double> wantY;
    for (int i = 5; i <= 85; ++i) {
        wantX.push_back(static_cast<float>(i));
        // The integer division is intended, as it rounds down to the peak at or before i. For i =
        // 30 it gives 5 + 1 * 20 = 25, so right is 45 and t is 5 / 20 = 0.25.
        const int left = 5 + (i - 5) / 20 * 20;
        const int right = std::min(left + 20, 85);
        // At i = 85 both ends are the last peak, and without this case t would be 0 / 0.
        const double t = right == left ? 0.0 : static_cast<double>(i - left) / (right - left);
        wantY.push_back(values[left] + t * (values[right] - values[left]));
    }
    EXPECT_EQ(Values(result->XValues()), wantX);
    EXPECT_TRUE(NearValues(result->YValues(), wantY, 1e-5));
}

TEST(Envelope, ASpacingLargerThanThePeriodTakesEverySecondPeak) {
    FakeAnalysisHost host;
    const std::vector<float> values = Sine(100, 20, 0.01);
    const auto g1 = MakeTimeSeries(values);
    CDataSeries* result = CalcFnEnvelope(host, g1.get(), 25, -1, -1, true, "env", "u");
    ASSERT_NE(result, nullptr);
    // Peaks 5, 45 and 85 are accepted: 25 and 65 lie nearer than 25 samples to the one before.
    ASSERT_EQ(result->GetYCount(), 81);
    // The result starts at the first peak, so its index is the sample number minus 5: index 40 is
    // sample 45. Index 20 is halfway along the first line, (1.05 + 1.45) / 2 = 1.25.
    EXPECT_NEAR(result->YValues()[0], values[5], 1e-6);
    EXPECT_NEAR(result->YValues()[40], values[45], 1e-5);
    EXPECT_NEAR(result->YValues()[20], (values[5] + values[45]) / 2, 1e-5);
    EXPECT_NEAR(result->YValues()[80], values[85], 1e-5);
}

struct FrequencyCase {
    const char* name;
    std::vector<float> values;
    double a;
    std::vector<float> wantX; // empty: none
    std::vector<double> wantY;
};

class Frequency : public testing::TestWithParam<FrequencyCase> {};

// The first peak only opens a cycle, so peaks at 5, 25, 45, 65 and 85 give points from 25 on. At
// 100 samples per second a distance of 20 samples is 5 Hz.
TEST_P(Frequency, GivesTheFrequencyOfEachCycleAtItsPeak) {
    const FrequencyCase& c = GetParam();
    FakeAnalysisHost host;
    auto g1 = MakeTimeSeries(c.values);
    g1->m_rateCode = 7; // 100 samples per second
    CDataSeries* result = CalcFnFrequency(host, g1.get(), c.a, -1, -1, "f", "Hz");
    EXPECT_TRUE(IsSeries(result, c.wantX, c.wantY, 1e-6));
    if (result != nullptr) {
        // The lower range limit has to be zero even though the expected values are all 5.
        EXPECT_EQ(result->m_rangeMin, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Frequency,
    testing::Values(
        FrequencyCase{"a sine of 20 samples per period at 100 per second is 5 Hz", Sine(100, 20), 0, {25, 45, 65, 85},
                      {5, 5, 5, 5}},
        FrequencyCase{"a spacing of exactly one period still takes every peak", Sine(100, 20), 20, {25, 45, 65, 85},
                      {5, 5, 5, 5}},
        FrequencyCase{"a range that ends on a falling slope gives no point at its end", Sine(71, 20), 0, {25, 45, 65},
                      {5, 5, 5}},
        FrequencyCase{"a bump beside a peak fails the shape test",
                      [] {
                          std::vector<float> v = Triangle(80);
                          // The triangle is 8, 7 and 6 at samples 32 to 34, so 8.5 makes sample 33
                          // a local maximum just 3 samples after the peak at 30. Accepting it
                          // would add a point at 33 and spoil the one at 50.
                          v[33] = 8.5f;
                          return v;
                      }(),
                      0, {30, 50, 70}, {5, 5, 5}},
        FrequencyCase{"a gap inside a cycle is stepped over",
                      [] {
                          std::vector<float> v = Sine(100, 20);
                          // Sample 40 lies between the peaks at 25 and 45. Their distance still
                          // counts as 20 samples, so the gap must not change the 5 Hz.
                          v[40] = M;
                          return v;
                      }(),
                      0, {25, 45, 65, 85}, {5, 5, 5, 5}},
        FrequencyCase{"one peak gives none", Sine(20, 20), 0, {}, {}},
        FrequencyCase{"two peaks give one point and none", Sine(40, 20), 0, {}, {}}),
    CaseName{});

TEST(EnvelopeFrequency, MakeNothingWithoutFolderOrInput) {
    FakeAnalysisHost host;
    const auto g1 = MakeTimeSeries(Sine(100, 20));
    EXPECT_EQ(CalcFnEnvelope(host, nullptr, 0, -1, -1, true, "e", ""), nullptr);
    EXPECT_EQ(CalcFnFrequency(host, nullptr, 0, -1, -1, "f", ""), nullptr);
    // From here on the input is valid, so a null result can only be due to the folder. The null
    // inputs above were tried while the folder was still there.
    host.hasFolder = false;
    EXPECT_EQ(CalcFnEnvelope(host, g1.get(), 0, -1, -1, true, "e", ""), nullptr);
    EXPECT_EQ(CalcFnFrequency(host, g1.get(), 0, -1, -1, "f", ""), nullptr);
}

TEST(EnvelopeFrequency, ANotANumberSampleNeitherHangsNorEntersTheResult) {
    FakeAnalysisHost host;
    std::vector<float> values = Sine(100, 20);
    // Comparisons with NaN are false, so a scan that moves on only when one is true would stand
    // still here. The lower envelope has troughs at 15 and 35, so its first line passes over
    // sample 30 and would show a NaN that was copied through.
    values[30] = std::numeric_limits<float>::quiet_NaN();
    const auto g1 = MakeTimeSeries(values);
    CDataSeries* envelope = CalcFnEnvelope(host, g1.get(), 0, -1, -1, false, "e", "");
    ASSERT_NE(envelope, nullptr);
    for (const float y : envelope->YValues()) {
        EXPECT_TRUE(std::isfinite(y));
    }
}

} // namespace
