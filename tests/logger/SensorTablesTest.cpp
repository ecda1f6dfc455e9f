#include "logger/SensorTables.h"

#include "support/CoefficientEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Entry = CoefficientEntry;

TEST(SensorTablesTest, DefaultsStandFromConstruction) {
    const CSensorTables tables;
    EXPECT_EQ(EntryOf(tables, 0), (Entry{0, 0, 4, 0}));
    EXPECT_EQ(EntryOf(tables, 1), (Entry{2048, 98, 80, 10}));
    EXPECT_EQ(EntryOf(tables, 25), (Entry{0, 10, 41, 10}));
    EXPECT_EQ(EntryOf(tables, 50), (Entry{2048, 99, 100, 0}));
    for (int n = 51; n <= 60; ++n) {
        EXPECT_EQ(EntryOf(tables, n), (Entry{0, 0, 0, 0})) << n;
    }
    EXPECT_EQ(tables.m_adcFullScale, 4096);
    EXPECT_EQ(tables.m_sensor15Segments.Points()[2], 3312);
    EXPECT_EQ(CSensorTables::NominalZeroCount(9), 796);
    EXPECT_EQ(CSensorTables::NominalZeroCount(61), 0);
}

// A rebuild from a sequence of statuses (model, rate code, version); `refills` says which of them
// refilled the tables.
struct RebuildCase {
    const char* name;
    std::vector<std::array<double, 3>> statuses;
    std::vector<bool> refills;
    Entry sensor1;
    Entry sensor25;
    std::int32_t fullScale;
    std::int32_t sensor18FirstPoint;
};

class RebuildTest : public testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildTest, RefillsOnlyWhenModelOrTenBitModeChanges) {
    const RebuildCase& c = GetParam();
    CSensorTables tables;
    // A conversion's rewrite that a refill undoes and a skipped rebuild keeps.
    tables.m_spans[1] = 1;
    std::vector<bool> refills;
    for (const auto& [model, rate, version] : c.statuses) {
        refills.push_back(
            tables.Rebuild(static_cast<std::uint8_t>(model), static_cast<std::int16_t>(rate), version));
    }
    EXPECT_EQ(refills, c.refills);
    EXPECT_EQ(EntryOf(tables, 1), c.sensor1);
    EXPECT_EQ(EntryOf(tables, 25), c.sensor25);
    EXPECT_EQ(tables.m_adcFullScale, c.fullScale);
    EXPECT_EQ(tables.m_sensor18Segments.Points()[0], c.sensor18FirstPoint);
}

const Entry kVoltage{2048, 98, 80, 10};
const Entry kDistance{0, 10, 41, 10};

INSTANTIATE_TEST_SUITE_P(
    Statuses, RebuildTest,
    testing::Values(
        RebuildCase{
            "SameModelTwice", {{9, 5, 9.0}, {9, 5, 9.0}}, {true, false}, kVoltage, kDistance, 4096, 72},
        RebuildCase{"TenBitModeQuarters",
                    {{9, 5, 9.0}, {9, 14, 9.0}},
                    {true, true},
                    {512, 98, 20, 10},
                    {0, 10, 10, 10},
                    1024,
                    18},
        RebuildCase{"TenBitModeEndsWithDefaults",
                    {{9, 14, 9.0}, {9, 14, 9.0}, {9, 5, 9.0}},
                    {true, false, true},
                    kVoltage,
                    kDistance,
                    4096,
                    72},
        // Rate code 14 means ten-bit mode only on model 9; another model at that rate is rebuilt once.
        RebuildCase{"FastRateOnModel10RebuildsOnce",
                    {{10, 14, 10.0}, {10, 14, 10.0}},
                    {true, false},
                    kVoltage,
                    kDistance,
                    4096,
                    72},
        RebuildCase{
            "ModelWithoutTablesKeepsThem", {{11, 5, 11.0}}, {false}, {2048, 1, 80, 10}, kDistance, 4096, 72},
        RebuildCase{"Model6KeepsTheDefaults", {{6, 5, 6.0}}, {false}, {2048, 1, 80, 10}, kDistance, 4096, 72},
        RebuildCase{"Version95Distance", {{9, 5, 9.5}}, {true}, kVoltage, {0, 19, 77, 10}, 4096, 72}),
    [](const auto& p) { return p.param.name; });

TEST(SensorTablesTest, DistanceRangeSurvivesTheRebuildOfItsOwnStatus) {
    CSensorTables tables;
    tables.SetDistanceRange(true);
    EXPECT_EQ(EntryOf(tables, 25), (Entry{0, 62, 25, 100}));
    ASSERT_TRUE(tables.Rebuild(10, 5, 10.0));
    EXPECT_EQ(EntryOf(tables, 25), (Entry{0, 62, 25, 100}));

    tables.SetDistanceRange(false);
    EXPECT_EQ(EntryOf(tables, 25), (Entry{0, 51, 50, 10}));
    // A logger of the model-9 generation does not use the range bit: its rebuild leaves the defaults.
    ASSERT_TRUE(tables.Rebuild(9, 5, 9.0));
    EXPECT_EQ(EntryOf(tables, 25), kDistance);

    tables.SetDistanceRange(std::nullopt);
    ASSERT_TRUE(tables.Rebuild(12, 5, 12.0));
    EXPECT_EQ(EntryOf(tables, 25), kDistance);
}

// The segment tables of the lookup-table temperature sensors: the first and last entries, the steps
// between points and the range of the slopes that the sensors' characteristics give.
struct SegmentCase {
    int sensor;
    int count;
    std::array<std::int32_t, 4> firstPoints, lastPoints, firstSlopes, lastSlopes;
    std::int32_t minStep, maxStep, minSlope, maxSlope;
};

class SegmentTableTest : public testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentTableTest, MeetsTheSensorsCharacteristic) {
    const SegmentCase& c = GetParam();
    const CSensorTables tables;
    const SegmentTable* table = tables.SegmentsOf(c.sensor);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, c.count);
    const auto points = table->Points();
    const auto slopes = table->Slopes();
    EXPECT_TRUE(std::equal(c.firstPoints.begin(), c.firstPoints.end(), points.begin()));
    EXPECT_TRUE(std::equal(c.lastPoints.begin(), c.lastPoints.end(), points.end() - 4));
    EXPECT_TRUE(std::equal(c.firstSlopes.begin(), c.firstSlopes.end(), slopes.begin()));
    EXPECT_TRUE(std::equal(c.lastSlopes.begin(), c.lastSlopes.end(), slopes.end() - 4));
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::int32_t step = points[i] - points[i - 1];
        EXPECT_TRUE(step >= c.minStep && step <= c.maxStep) << "step " << step << " before point " << i;
        // The converter's 10-bit grid: ten-bit mode divides the points by 4 without a remainder.
        EXPECT_EQ(points[i] % 4, 0) << i;
    }
    EXPECT_EQ(*std::min_element(slopes.begin(), slopes.end()), c.minSlope);
    EXPECT_EQ(*std::max_element(slopes.begin(), slopes.end()), c.maxSlope);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sensors, SegmentTableTest,
    testing::Values(
        // sensor, point count, first and last four points, first and last four slopes, step range, slope range
        SegmentCase{18, 60, {72, 128, 188, 244}, {3004, 3052, 3100, 3148}, {102, 103, 104, 104}, {126, 126, 127, 127}, 48, 60, 102, 127},
        SegmentCase{19, 76, {0, 36, 76, 116}, {3020, 3068, 3116, 3164}, {55, 55, 54, 54}, {44, 44, 44, 44}, 36, 48, 44, 55},
        SegmentCase{20, 136, {0, 28, 52, 80}, {3504, 3528, 3552, 3572}, {80, 79, 78, 78}, {92, 93, 93, 93}, 20, 28, 74, 93}),
    [](const auto& p) { return "Sensor" + std::to_string(p.param.sensor); });
// clang-format on

TEST(SensorTablesTest, PlatinumSensorSlopesNeverDecrease) {
    const CSensorTables tables;
    const auto slopes = tables.m_sensor18Segments.Slopes();
    EXPECT_TRUE(std::is_sorted(slopes.begin(), slopes.end()));
}

TEST(SensorTablesTest, OnlyTheLookupSensorsHaveSegments) {
    const CSensorTables tables;
    EXPECT_EQ(tables.SegmentsOf(15)->count, 14);
    EXPECT_EQ(tables.SegmentsOf(14), nullptr);
    EXPECT_EQ(tables.SegmentsOf(61), nullptr);
}

} // namespace
