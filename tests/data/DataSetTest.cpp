/*
 * Pins down how a data set stores, grows, shares and searches its X and Y arrays, and how
 * RangeMinMax scans a plain array of floats. Most tests run tables of named cases, and the name is
 * printed when a case fails. The searches return a value and write an index through a reference,
 * so each case checks both, including whether the index was left alone. RangeMinMax is checked
 * twice: against hand-written cases, and against a simple reference loop on random data. Missing
 * values run through all of this, because they must be skipped or passed on without scaling.
 */
#include "data/DataSet.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "format/Units.h"
#include "support/MakeSeries.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr float M = MissingValue;
// Written into the index before each search. The case arrays are far shorter than this, so finding
// it afterwards means the search did not touch the index.
constexpr std::int32_t kUnwritten = 4242;

TEST(DataSet, StartsWithThePlaceholderStartTimeAndTheDisplayDefaults) {
    const CDataSet set;
    EXPECT_EQ(set.m_startTime.status, kDateTimeValid);
    // This is 18000000000 ticks of 100 nanoseconds, or 30 minutes, later than the start time the
    // registry tests expect for a new folder.
    EXPECT_EQ(set.m_startTime.ticks, 126688095600000000); // 2002-06-17 17:46:00
    EXPECT_EQ(set.m_autoscale, 1);
    EXPECT_EQ(set.m_visible, 1);
    EXPECT_EQ(set.m_bShown, 1);
    EXPECT_EQ(set.m_decimals, 2);
    EXPECT_EQ(set.m_autoscaleFloor, -1.0f);
    EXPECT_FALSE(set.HasYArray());
    EXPECT_EQ(set.GetXCount(), 0);
}

// One write to a series and the full contents expected in both arrays afterwards. With hasArrays
// false, x and y are unused and the series starts without any arrays.
struct GrowthCase {
    const char* name;
    bool hasArrays;
    std::vector<float> x, y;
    bool writeY; // else X
    std::int32_t index;
    float value;
    std::vector<float> wantX, wantY;
};

class ArrayGrowth : public testing::TestWithParam<GrowthCase> {};

// Whichever array is written, X and Y must end up with the same length, so both are compared in
// full after a single write.
TEST_P(ArrayGrowth, KeepsBothArraysInStep) {
    const GrowthCase& c = GetParam();
    auto series = c.hasArrays ? MakeSeries(c.x, c.y) : std::make_unique<CDataSeries>();
    if (c.writeY) {
        series->SetY(c.index, c.value);
    } else {
        series->SetX(c.index, c.value);
    }
    EXPECT_EQ(std::vector<float>(series->XValues().begin(), series->XValues().end()), c.wantX) << c.name;
    EXPECT_EQ(std::vector<float>(series->YValues().begin(), series->YValues().end()), c.wantY) << c.name;
}

// In the first case two points grow to six: Y gets missing values at 2 to 4 and 7 at 5, while X
// gets its own index at 2 to 5. In the second, SetX writes 2.5 at index 3, so only index 2 is
// filled with a sample number and the new Y values are both missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayGrowth,
    testing::Values(
        GrowthCase{"SetY past the end pads Y with missing values and X with sample numbers",
                   true,
                   {0, 1},
                   {10, 11},
                   true,
                   5,
                   7,
                   {0, 1, 2, 3, 4, 5},
                   {10, 11, M, M, M, 7}},
        GrowthCase{"SetX past the end pads the same way",
                   true,
                   {0, 1},
                   {10, 11},
                   false,
                   3,
                   2.5f,
                   {0, 1, 2, 2.5f},
                   {10, 11, M, M}},
        GrowthCase{"SetY at the end appends one point", true, {0}, {1}, true, 1, 5, {0, 1}, {1, 5}},
        GrowthCase{"SetY inside the array changes one value",
                   true,
                   {0, 1, 2},
                   {1, 2, 3},
                   true,
                   1,
                   9,
                   {0, 1, 2},
                   {1, 9, 3}},
        GrowthCase{"a negative index is ignored", true, {0}, {1}, true, -1, 9, {0}, {1}},
        GrowthCase{"a data set without arrays gets both", false, {}, {}, true, 2, 4, {0, 1, 2}, {M, M, 4}}));

TEST(ArraySharing, AppendingAPointSharesTheArraysWithWhoeverFillsThem) {
    FloatArrayPtr x = MakeFloatArray();
    FloatArrayPtr y = MakeFloatArray();
    CDataSeries series;
    // The series keeps the same arrays and does not copy them, so x and y here remain a second way
    // in.
    series.SetArrays(x, y);
    x->push_back(0.0f); // the logger link appends to the arrays it handed over
    y->push_back(1.5f);
    // This goes into the shared arrays behind the point pushed above, so the series counts two
    // points and the local y ends in 2.5.
    series.AppendPoint(1.0f, 2.5f);
    EXPECT_EQ(series.GetYCount(), 2);
    EXPECT_EQ(series.GetY(0), 1.5f);
    EXPECT_EQ(y->back(), 2.5f);
}

// One read from a time series; want is given in the unit of the prefix, not in the stored base
// unit.
struct ReadCase {
    const char* name;
    std::int16_t prefix;
    std::vector<float> y;
    std::int32_t index;
    float want;
};

class ElementRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ElementRead, ConvertsToTheUnitPrefixAndAnswersMissingOutside) {
    const ReadCase& c = GetParam();
    const auto series = MakeTimeSeries(c.y, c.prefix);
    // Bits are compared, so a result that is off by a single rounding step fails. A missing value
    // multiplied by a unit factor would fail too.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(series->GetY(c.index)), std::bit_cast<std::uint32_t>(c.want))
        << c.name;
}

// The kilo case computes its expected value with UnitFactor, because the comparison is exact and a
// decimal literal could round differently from the product. For milli, 1.5 * 1000 is exactly 1500.
// An index outside the array gives the missing value itself, whatever the prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementRead,
    testing::Values(
        ReadCase{"no prefix", kPrefixNone, {2.5f}, 0, 2.5f},
        ReadCase{"milli multiplies the base value by 1000", kPrefixMilli, {1.5f}, 0, 1500.0f},
        ReadCase{
            "kilo divides it", kPrefixKilo, {1500.0f}, 0, 1500.0f * UnitFactor(kPrefixNone, kPrefixKilo)},
        ReadCase{"a stored missing value stays the missing value", kPrefixMilli, {M}, 0, M},
        ReadCase{"past the end, unscaled", kPrefixMilli, {1.0f}, 1, M},
        ReadCase{"below 0, unscaled", kPrefixMilli, {1.0f}, -1, M}));

TEST(ElementReadX, XOutsideTheArrayIsTheMissingValue) {
    const auto series = MakeSeries({3.0f}, {1.0f});
    EXPECT_EQ(series->GetX(0), 3.0f);
    EXPECT_EQ(series->GetX(1), M);
    EXPECT_EQ(series->GetX(-1), M);
    // A data set that never got arrays answers like one whose index is out of range.
    EXPECT_EQ(CDataSet{}.GetX(0), M);
}

// --- Searches --------------------------------------------------------------------------------------

struct SearchCase {
    // One table row serves all the searches below, and each test passes on only the fields its
    // search takes. In the FindNearestXYPoint cases x and y hold the Y values of two different
    // sets.
    const char* name;
    std::vector<float> x, y;
    float a, b;         // the search's value arguments
    std::int32_t start; // start or hint
    float wantValue;
    std::int32_t wantIndex; // kUnwritten: the index is left as it was
};

// The value may differ by a few rounding steps, since scaling can introduce them; the index must
// match exactly.
void ExpectSearch(const SearchCase& c, float value, std::int32_t index) {
    EXPECT_FLOAT_EQ(value, c.wantValue) << c.name;
    EXPECT_EQ(index, c.wantIndex) << c.name;
}

TEST(FindNearestY, TakesTheFirstOfEqualDistancesAndSkipsMissingValues) {
    // 9999999 is a starting value here, not a limit on distance: in the fourth case 10 lies
    // 10000000 from the target and is still found. When nothing is found the index becomes 0, so
    // it does not tell an empty result from a hit on the first value.
    const SearchCase cases[] = {
        {"ties go to the first", {}, {1, 3, 5}, 2, 0, 0, 1, 0},
        {"the nearest wins", {}, {1, 3, 5}, 4.9f, 0, 0, 5, 2},
        {"an empty array gives the start value", {}, {}, 2, 0, 0, 9999999.0f, 0},
        {"a missing value nearer to the target is skipped", {}, {M, 10}, -9999990.0f, 0, 0, 10, 1},
        {"only missing values give the start value", {}, {M, M}, -1, 0, 0, 9999999.0f, 0},
    };
    for (const SearchCase& c : cases) {
        const auto series = MakeTimeSeries(c.y);
        // Set again for each case, so an index left from the case before cannot pass as a result.
        std::int32_t index = kUnwritten;
        const float value = series->FindNearestY(c.a, index);
        ExpectSearch(c, value, index);
    }
}

TEST(FindNearestY, ComparesTheScaledValues) {
    // The target is given in milli as well: 3.9 lies 1.9 from 2 and 0.1 from 4. The value returned
    // is the scaled 4, not the stored 0.004.
    const auto series = MakeTimeSeries({0.002f, 0.004f}, kPrefixMilli); // 2 and 4 in milli
    std::int32_t index = kUnwritten;
    EXPECT_FLOAT_EQ(series->FindNearestY(3.9f, index), 4.0f);
    EXPECT_EQ(index, 1);
}

TEST(FindXOfNearestY, TakesTheLastOfEqualDistancesFromTheStart) {
    // Unlike FindNearestY, a tie goes to the later point: 1 and 3 are both 1 away from 2, so the
    // answer is X 20 at index 1. Here 9999999 does limit the distance. That is why the
    // missing-value case uses 7, which lies 9999997 from the target and still counts. When nothing
    // is found the index stays unwritten.
    const SearchCase cases[] = {
        {"ties go to the last", {10, 20, 30}, {1, 3, 5}, 2, 0, 0, 20, 1},
        {"the scan begins at start", {10, 20, 30}, {2, 0, 5}, 2, 0, 1, 20, 1},
        {"a negative start counts as 0", {10, 20}, {2, 9}, 2, 0, -5, 10, 0},
        {"a start past the end finds nothing", {10, 20}, {2, 9}, 2, 0, 9, M, kUnwritten},
        {"an empty array finds nothing", {}, {}, 2, 0, 0, M, kUnwritten},
        {"a missing value nearer to the target is skipped", {10, 20}, {M, 7}, -9999990.0f, 0, 0, 20, 1},
        {"values farther than 9999999 never count", {10}, {1e8f}, 0, 0, 0, M, kUnwritten},
    };
    for (const SearchCase& c : cases) {
        const auto series = MakeSeries(c.x, c.y);
        std::int32_t index = kUnwritten;
        const float value = series->FindXOfNearestY(c.a, c.start, index);
        ExpectSearch(c, value, index);
    }
}

TEST(FindNearestXYPoint, TakesTheNearestPointUpToTheFirstMissingXCoordinate) {
    // x: this set's Y values; y: the other set's Y values.
    const SearchCase cases[] = {
        {"the nearest point by squared distance", {0, 1, 2}, {0, 10, 2}, 2, 2, 0, 2, 2},
        {"points after a missing X coordinate are never considered", {0, M, 5}, {0, 0, 5}, 5, 5, 0, 0, 0},
        {"nothing within 10^8 gives the other set's first Y", {0, 1}, {5, 6}, 1e5f, 0, 0, 5, 0},
        {"an empty set gives the other set's first Y", {}, {7}, 0, 0, 0, 7, 0},
    };
    for (const SearchCase& c : cases) {
        // The coordinates come from two series: the one searched supplies X, the one passed in
        // supplies Y, and the value returned is a Y of the second. For the target (2, 2) the third
        // point (2, 2) has distance 0, so the answer is 2 at index 2. With a target X of 1e5 the
        // squared distances are near 10^10, above the limit of 10^8, so the second set's first Y
        // is returned with index 0.
        const auto xs = MakeTimeSeries(c.x);
        const auto ys = MakeTimeSeries(c.y);
        std::int32_t index = kUnwritten;
        const float value = xs->FindNearestXYPoint(c.a, c.b, *ys, index);
        ExpectSearch(c, value, index);
    }
}

// The index written is one past the match, so it can be passed back as the next start to go on
// searching. For x 2.2 the sample at 2 is 0.2 away, which gives Y 12 and index 3. An empty array
// and a failed search differ: the first gives 0 and index 0, the second the missing value and an
// untouched index.
TEST(FindFirstYNearX, AnswersTheFirstPointWithinToleranceAndTheIndexAfterIt) {
    // a: x, b: scale; the tolerance is 0.5 unless the name says otherwise.
    const SearchCase cases[] = {
        {"the first point within tolerance", {0, 1, 2, 3}, {10, 11, 12, 13}, 2.2f, 1, 0, 12, 3},
        {"the scale applies to both X values", {0, 1, 2}, {10, 11, 12}, 0.95f, 10, 0, 11, 2},
        {"the scan begins at start", {0, 0, 0}, {10, 11, 12}, 0, 1, 2, 12, 3},
        {"a negative start counts as 0", {0, 1}, {10, 11}, 0, 1, -4, 10, 1},
        {"no point within tolerance gives the missing value", {0, 1}, {10, 11}, 5, 1, 0, M, kUnwritten},
        {"an empty X array gives 0 and index 0", {}, {}, 5, 1, 0, 0, 0},
    };
    for (const SearchCase& c : cases) {
        const auto series = MakeSeries(c.x, c.y);
        std::int32_t index = kUnwritten;
        const float value = series->FindFirstYNearX(c.a, 0.5f, c.b, c.start, index);
        ExpectSearch(c, value, index);
    }
}

// The hint is an X position, not an index: with X starting at 10, a hint of 12 starts the scan at
// index 2. The answer can lie one sample before that start. With hint 3 and x 0.4, the scan starts
// at index 3 but sample 2 is nearer to x, so index 2 is returned. At x 3.5, samples 3 and 4 are
// equally far away and the later one wins.
TEST(GetYAtX, TakesTheSampleNearestToXFromTheHint) {
    const std::vector<float> x{0, 1, 2, 3, 4, 5};
    const std::vector<float> y{10, 11, 12, 13, 14, 15};
    const SearchCase cases[] = {
        {"exactly midway goes to the later sample", x, y, 3.5f, 0, 0, 14, 4},
        {"a nearer earlier sample wins", x, y, 3.2f, 0, 0, 13, 3},
        {"an X equal to a sample", x, y, 2, 0, 0, 12, 2},
        {"the hint skips the samples before it", x, y, 0.4f, 0, 3, 12, 2},
        {"the hint counts from the first X", {10, 11, 12, 13}, {0, 1, 2, 3}, 13, 0, 12, 3, 3},
        {"a hint below the first X counts as 0", {10, 11}, {0, 1}, 10.2f, 0, 5, 0, 0},
        {"x far below the first sample stays at it", {0, 1}, {10, 11}, -6e6f, 0, 0, 10, 0},
        {"a missing X is passed over", {0, M, 2}, {10, 11, 12}, 1.9f, 0, 0, 12, 2},
        {"x beyond every X gives the missing value", x, y, 9, 0, 0, M, kUnwritten},
        {"an empty X array gives 0 and index 0", {}, {}, 1, 0, 0, 0, 0},
    };
    for (const SearchCase& c : cases) {
        const auto series = MakeSeries(c.x, c.y);
        std::int32_t index = kUnwritten;
        const float value = series->GetYAtX(c.a, c.start, index);
        ExpectSearch(c, value, index);
    }
}

// --- RangeMinMax -----------------------------------------------------------------------------------

struct RangeCase {
    // The range runs from "from" up to but not including "to", and either end may lie outside the
    // values. startMin and startMax are what min and max hold before the call.
    const char* name;
    std::vector<float> values;
    std::int32_t from, to;
    float startMin, startMax, factor;
    float wantMin, wantMax;
};

class RangeMinMaxCases : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeMinMaxCases, WidensTheStartValuesAndScalesThem) {
    const RangeCase& c = GetParam();
    float min = c.startMin;
    float max = c.startMax;
    // min and max are both input and output: the scan only widens what they already hold, then
    // multiplies them by the factor.
    RangeMinMax(c.values, c.from, c.to, min, max, c.factor);
    EXPECT_EQ(min, c.wantMin) << c.name;
    EXPECT_EQ(max, c.wantMax) << c.name;
}

// The factor applies even when nothing was found, so starts of 10 and -10 become 20 and -20. The
// last case has 18 values, two blocks of eight and two left over: the minimum -2 sits at index 10
// in the second block and the maximum 11 at index 16 in the remainder.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeMinMaxCases,
    testing::Values(
        RangeCase{
            "only missing values give the start values times the factor", {M, M}, 0, 2, 10, -10, 2, 20, -20},
        RangeCase{"to is exclusive", {5, 1, 9, -3}, 1, 3, 9999999, -9999999, 1, 1, 9},
        RangeCase{"to beyond the end is cut to it", {1, 2}, 0, 100, 9999999, -9999999, 1, 1, 2},
        RangeCase{"a negative from counts as 0", {-4, 2}, -3, 2, 9999999, -9999999, 1, -4, 2},
        RangeCase{"a from past the end finds nothing", {1, 2}, 5, 9, 3, 4, 1, 3, 4},
        RangeCase{"start values outside the data are kept", {3}, 0, 1, 1, 5, 1, 1, 5},
        RangeCase{"the factor scales what was found", {2, 4}, 0, 2, 9999999, -9999999, 1000, 2000, 4000},
        RangeCase{"missing values inside blocks of eight are skipped",
                  {1, M, 2, 3, M, 4, 5, 6, M, 7, -2, M, 8, 9, 10, M, 11, M},
                  0,
                  18,
                  9999999,
                  -9999999,
                  1,
                  -2,
                  11}));

// The expected result: the plain loop, written out step by step.
void PlainRangeMinMax(const std::vector<float>& values, std::int32_t from, std::int32_t to, float& min,
                      float& max, float factor) {
    const std::int32_t count = static_cast<std::int32_t>(values.size());
    // Both ends are cut to the array first, so a start past the end or an empty array simply runs
    // no steps.
    for (std::int32_t i = std::max(from, 0); i < std::min(to, count); ++i) {
        const float v = values[static_cast<std::size_t>(i)];
        if (v == MissingValue) {
            continue;
        }
        // Two separate tests, not an else branch, since one value may have to move both ends.
        // Starting from 9999999 and -9999999, a first value of 5 becomes minimum and maximum at
        // once. Strict comparison keeps the earlier of two equal values, which decides the sign
        // when 0 and -0 both occur.
        if (v > max) {
            max = v;
        }
        if (v < min) {
            min = v;
        }
    }
    min *= factor;
    max *= factor;
}

TEST(RangeMinMax, GivesThePlainLoopsResultBitForBit) {
    // The seed is fixed and the generator's sequence is set by the C++ standard, so the round
    // number printed on failure leads back to the same data.
    std::mt19937 random(7);
    // Zeros of both signs compare equal, so the extreme is a zero whose sign only the order of the
    // scan decides; the one-signed pools make that happen often.
    const std::vector<float> pools[] = {{M, 0.0f, -0.0f, 1.5f, -2.25f, 3.0f, -7.0f, 1e6f, -1e-3f},
                                        {M, 0.0f, -0.0f, -2.25f, -7.0f},
                                        {M, 0.0f, -0.0f, 1.5f, 3.0f}};
    const float starts[] = {9999999.0f, -9999999.0f, 0.0f, -0.0f, -1.0f, 1.0f};
    for (int round = 0; round < 3000; ++round) {
        const std::vector<float>& pool = pools[round % std::size(pools)];
        // Lengths run from 0 to 39, which covers the empty array, arrays shorter than eight and
        // several blocks of eight with a remainder.
        std::vector<float> values(random() % 40);
        for (float& v : values) {
            v = pool[random() % pool.size()];
        }
        const auto count = static_cast<std::int32_t>(values.size());
        // This gives -2 up to count, and the next line gives 0 up to count + 4, so both ends fall
        // outside the array in some rounds and the range is sometimes empty.
        const std::int32_t from = static_cast<std::int32_t>(random() % (count + 3)) - 2;
        const std::int32_t to = static_cast<std::int32_t>(random() % (count + 5));
        // The two starts are drawn independently, so the minimum may begin above the maximum.
        float min = starts[random() % std::size(starts)];
        float max = starts[random() % std::size(starts)];
        float wantMin = min;
        float wantMax = max;
        // A factor of 1 leaves the bits of the result alone, including the sign of a zero, so only
        // the scan itself is compared.
        RangeMinMax(values, from, to, min, max, 1.0f);
        PlainRangeMinMax(values, from, to, wantMin, wantMax, 1.0f);
        // Ordinary equality treats 0 and -0 as the same, so the bits are compared instead.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(min), std::bit_cast<std::uint32_t>(wantMin))
            << "round " << round;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(max), std::bit_cast<std::uint32_t>(wantMax))
            << "round " << round;
    }
}

} // namespace
