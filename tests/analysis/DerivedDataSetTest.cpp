/*
 * Checks how an index range is brought inside an array and how a result series is built from its
 * source. ClampIndexRange changes both ends in place. For a result, DerivedFrom takes over the
 * source's settings, the caller then adds the X and Y arrays, and CreateDerivedDataSet files the
 * series in the host's folder and data map. Without that folder nothing may be made or registered.
 */
#include "analysis/DerivedDataSet.h"

#include "data/DataSeries.h"
#include "support/CaseName.h"
#include "support/FakeAnalysisHost.h"

#include <gtest/gtest.h>

namespace {

// Both ends are inclusive and n is the element count, so the whole of a 10-element array is 0 to
// 9.
struct ClampCase {
    const char* name;
    std::int32_t from, to, n;
    std::int32_t wantFrom, wantTo;
};

class ClampIndexRangeCases : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampIndexRangeCases, KeepsBothEndsInsideTheArray) {
    const ClampCase& c = GetParam();
    std::int32_t from = c.from;
    std::int32_t to = c.to;
    ClampIndexRange(from, to, c.n);
    EXPECT_EQ(from, c.wantFrom);
    EXPECT_EQ(to, c.wantTo);
}

// Swapping has to come before clamping. For 12 and 3 with n = 10 the swap gives 3 and 12, and the
// end then becomes 9; clamping the start first would turn 12 into 0 and give 0 to 3. An empty
// array gives 0 and -1, so a loop from start to end runs zero times.
INSTANTIATE_TEST_SUITE_P(Cases, ClampIndexRangeCases,
                         testing::Values(ClampCase{"reversed ends are swapped", 5, 2, 10, 2, 5},
                                         ClampCase{"minus one for both is the whole array", -1, -1, 10, 0, 9},
                                         ClampCase{"an end past the array becomes the last index", 3, 12, 10,
                                                   3, 9},
                                         ClampCase{"reversed and past the end", 12, 3, 10, 3, 9},
                                         ClampCase{"an empty array gives an empty range", -1, -1, 0, 0, -1},
                                         ClampCase{"a start past the array becomes 0", 10, 10, 10, 0, 9}),
                         CaseName{});

TEST(CreateDerivedDataSet, FilesAnAnalysisResultInTheComputedDataFolder) {
    FakeAnalysisHost host;
    CDataSeries source;
    source.m_loggerModel = 7;
    source.m_rateCode = 5;
    source.m_inputCount = 3;
    (void)DateTimeSet(source.m_startTime, 2024, 3, 1, 10, 0, 0);

    // The model, rate code, input count and start time are taken from the source at this point, so
    // they must be set before this call.
    DerivedSeriesParams params = DerivedFrom(source, "d(Temp) / dt", "C/s", 2);
    params.x = std::make_shared<FloatArray>(FloatArray{0, 1});
    params.y = std::make_shared<FloatArray>(FloatArray{5, 6});
    CDataSeries* made = CreateDerivedDataSet(host, params);

    ASSERT_NE(made, nullptr);
    ASSERT_EQ(host.Results(), std::vector<CDataSeries*>{made});
    EXPECT_EQ(made->GetParent(), host.folder.get());
    EXPECT_EQ(made->m_name, "d(Temp) / dt");
    EXPECT_EQ(made->m_unit, "C/s");
    EXPECT_EQ(made->m_unitPrefix, 2);
    EXPECT_EQ(made->m_loggerModel, 7);
    EXPECT_EQ(made->m_rateCode, 5);
    EXPECT_EQ(made->m_inputCount, 3);
    EXPECT_EQ(made->m_startTime.ticks, source.m_startTime.ticks);
    EXPECT_EQ(made->m_nodeKind, 3);
    EXPECT_EQ(made->m_tag, -1);
    EXPECT_EQ(made->m_sensorNumber, 255);
    EXPECT_EQ(made->m_smoothWindow, 0);
    EXPECT_EQ(made->GetSmoothSource(), nullptr);
    EXPECT_EQ(made->m_isAnalysisResult, 1);
    EXPECT_EQ(host.quantities, std::vector<std::int16_t>{-1});
    // Shared pointers compare by address, so this demands that the series holds the very array
    // from params and not an equal copy.
    EXPECT_EQ(made->GetYArray(), params.y);

    const DataMapItem item = host.dataMap.FindDataItem(made);
    ASSERT_NE(item, kNoDataMapItem);
    EXPECT_EQ(host.dataMap.At(item).image, 11);
    // Being in the map is not enough: the entry must hang below the folder's own entry, matching
    // the parent checked on the series itself.
    EXPECT_EQ(host.dataMap.At(item).parent, host.dataMap.FindDataItem(host.folder.get()));
}

TEST(CreateDerivedDataSet, MakesNothingWithoutAComputedDataFolder) {
    FakeAnalysisHost host;
    host.hasFolder = false;
    CDataSeries source;
    DerivedSeriesParams params = DerivedFrom(source, "x", "", 0);
    params.x = MakeFloatArray();
    params.y = MakeFloatArray();
    EXPECT_EQ(CreateDerivedDataSet(host, params), nullptr);
    EXPECT_TRUE(host.Results().empty());
    // Catches a series that was registered before the missing folder was noticed and then dropped.
    EXPECT_EQ(host.registry.GetCount(), 0);
}

} // namespace
