/*
 * Tests a magnitude transform on plain arrays of many lengths, and CalcFnDft, which turns a range
 * of a series into a spectrum and a frequency series. The first is held against a direct sum, the
 * second against signals whose spectrum is known beforehand. A Rig carries the host, the source
 * and the frequency pointer of a call: a test builds it, calls Run, then reads the returned
 * spectrum, rig.frequency and the host's results. Expected spectra are magnitudes divided by the
 * number of samples, lower half only.
 */
#include "analysis/FourierTransform.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "support/DirectSumDft.h"
#include "support/FakeAnalysisHost.h"
#include "support/MakeSeries.h"
#include "support/NearValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Two sines, an offset and deterministic noise.
std::vector<float> Signal(std::size_t n) {
    std::vector<float> y;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        // The noise term stays within -0.25 and 0.25: i = 1 gives 7919 % 201 = 80 and (80 - 100) /
        // 400 = -0.05. The cast to int comes before the subtraction because an unsigned 80 - 100
        // would wrap around.
        y.push_back(static_cast<float>(1.5 + std::sin(0.3 * t) + 0.25 * std::cos(1.7 * t) +
                                       static_cast<double>(static_cast<int>((i * 7919) % 201) - 100) / 400.0));
    }
    return y;
}

TEST(DftMagnitudes, EqualTheDirectSumWithinFloatRoundingForAnyLength) {
    // Powers of two, primes such as 97 and 4099, and composites such as 100 are mixed, so a method
    // that suits only some lengths fails here.
    for (const std::size_t n : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 16u, 17u, 97u, 100u, 101u, 128u, 509u, 1000u, 1024u, 4099u}) {
        const std::vector<float> y = Signal(n);
        const std::vector<double> fast = DftMagnitudes(y);
        const std::vector<double> direct = DirectSumDftMagnitudes(y);
        ASSERT_EQ(fast.size(), direct.size()) << n;
        // The tolerance follows the largest magnitude, since a limit taken from a frequency near
        // zero would be smaller than the rounding error.
        const double largest = *std::max_element(direct.begin(), direct.end());
        for (std::size_t k = 0; k < fast.size(); ++k) {
            EXPECT_NEAR(fast[k], direct[k], 1e-7 * largest) << "N " << n << ", k " << k;
        }
    }
}

TEST(DftMagnitudes, OfNoSamplesIsEmpty) {
    EXPECT_TRUE(DftMagnitudes({}).empty());
}

struct Rig {
    explicit Rig(std::vector<float> y, std::int16_t rateCode = 7) : source(MakeTimeSeries(std::move(y), 2)) {
        source->m_rateCode = rateCode;
        source->m_name = "Sound";
    }
    CDataSeries* Run(std::int32_t from = -1, std::int32_t to = -1) {
        return CalcFnDft(host, source.get(), from, to, "FFT", "V", frequency);
    }
    FakeAnalysisHost host;
    std::unique_ptr<CDataSeries> source;
    // A non-null start value, so that a later check for null proves the call cleared the pointer.
    CDataSeries unwritten;
    CDataSeries* frequency = &unwritten; // every call writes it
};

TEST(CalcFnDft, AConstantHasAllItsWeightAtFrequencyZero) {
    Rig rig(std::vector<float>(64, -2.5f));
    CDataSeries* spectrum = rig.Run();
    ASSERT_NE(spectrum, nullptr);
    std::vector<double> want(32, 0.0);
    // The 64 samples sum to -160, and the magnitude 160 / 64 is 2.5: the sign is lost.
    want[0] = 2.5;
    EXPECT_TRUE(NearValues(spectrum->YValues(), want, 1e-6));
}

TEST(CalcFnDft, ASineOfWholePeriodsHasHalfItsAmplitudeAtItsFrequency) {
    std::vector<float> y;
    for (int i = 0; i < 100; ++i) {
        y.push_back(static_cast<float>(3 * std::sin(2 * std::numbers::pi * 5 * i / 100)));
    }
    Rig rig(y);
    CDataSeries* spectrum = rig.Run();
    ASSERT_NE(spectrum, nullptr);
    std::vector<double> want(50, 0.0);
    // The amplitude 3 splits evenly between frequency 5 and its mirror 95, of which only the lower
    // is kept.
    want[5] = 1.5;
    EXPECT_TRUE(NearValues(spectrum->YValues(), want, 1e-6));
    ASSERT_NE(rig.frequency, nullptr);
    EXPECT_NEAR(rig.frequency->YValues()[5], 5.0, 1e-6); // 100 samples per second over 1 s
}

TEST(CalcFnDft, MakesTheFrequencySeriesFirstAndTheSpectrumAfterIt) {
    Rig rig(Signal(100)); // 100 samples per second
    CDataSeries* spectrum = rig.Run();
    ASSERT_NE(spectrum, nullptr);
    ASSERT_NE(rig.frequency, nullptr);
    EXPECT_EQ(rig.host.Results(), (std::vector<CDataSeries*>{rig.frequency, spectrum}));

    EXPECT_EQ(rig.frequency->m_name, "Frequency(0 - 50Hz) for FFT");
    EXPECT_EQ(rig.frequency->m_unit, "Hz");
    EXPECT_EQ(rig.frequency->m_unitPrefix, 0);
    EXPECT_EQ(rig.frequency->m_rateCode, 7);
    // The frequency series has one value per sample, twice as many as the spectrum, and so runs on
    // past the 50 Hz in its name.
    EXPECT_EQ(rig.frequency->GetYCount(), 100);
    EXPECT_FLOAT_EQ(rig.frequency->YValues()[99], 99.0f);

    EXPECT_EQ(spectrum->m_name, "FFT");
    EXPECT_EQ(spectrum->m_unit, "V");
    EXPECT_EQ(spectrum->m_unitPrefix, 2);
    EXPECT_EQ(spectrum->GetYCount(), 50);
    EXPECT_EQ(Values(spectrum->XValues()), Values(rig.source->XValues().first(50)));
}

TEST(CalcFnDft, KeepsTheLowerHalfOfTheFrequencies) {
    // The count is n / 2 rounded up: 5 samples keep frequencies 0, 1 and 2.
    for (const auto& [n, points] : {std::pair{4, 2}, std::pair{5, 3}, std::pair{3, 2}}) {
        Rig rig(Signal(static_cast<std::size_t>(n)), 4); // every second
        CDataSeries* spectrum = rig.Run();
        ASSERT_NE(spectrum, nullptr) << n;
        EXPECT_EQ(spectrum->GetYCount(), points) << n;
        EXPECT_FLOAT_EQ(rig.frequency->YValues()[1], 1.0f / static_cast<float>(n)) << n;
    }
}

TEST(CalcFnDft, ARangeLaterInTheSeriesIsTransformedFromFrequencyZeroOn) {
    // The 7s lie outside the range, so reading any of them would spoil the expected spectrum.
    std::vector<float> y(40, 7.0f);
    for (int i = 10; i < 30; ++i) {
        y[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(2 * std::numbers::pi * 2 * (i - 10) / 20));
    }
    Rig rig(y, 4);
    CDataSeries* spectrum = rig.Run(10, 29);
    ASSERT_NE(spectrum, nullptr);
    std::vector<double> want(10, 0.0);
    want[2] = 0.5;
    EXPECT_TRUE(NearValues(spectrum->YValues(), want, 1e-6));
    EXPECT_EQ(rig.frequency->GetYCount(), 20);
    EXPECT_FLOAT_EQ(rig.frequency->YValues()[1], 0.05f); // 1 / (20 × 1 s)
}

TEST(CalcFnDft, DegenerateRangesMakeNeitherSeries) {
    std::vector<float> withGap = Signal(50);
    // One missing sample is enough to refuse the whole range.
    withGap[20] = MissingValue;
    for (const std::vector<float>& y : {Signal(2), std::vector<float>{}, withGap}) {
        Rig rig(y);
        EXPECT_EQ(rig.Run(), nullptr) << y.size();
        EXPECT_EQ(rig.frequency, nullptr);
        EXPECT_TRUE(rig.host.Results().empty());
    }
    Rig noFolder(Signal(50));
    noFolder.host.hasFolder = false;
    EXPECT_EQ(noFolder.Run(), nullptr);
    EXPECT_EQ(noFolder.frequency, nullptr);
    Rig oneSample(Signal(50));
    EXPECT_EQ(oneSample.Run(7, 7), nullptr);
    EXPECT_TRUE(oneSample.host.Results().empty());
}

} // namespace
