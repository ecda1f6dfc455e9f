/*
 * Checks the layout of a data table: a time column whose format, unit and header follow the
 * sampling settings, and a list of columns that refer to data series. The time column tests set
 * the rate code and interval first, then change the unit or reset, because the header and format
 * are worked out from them. The column tests add and remove series by position and check indexes
 * and row counts. The layout does not own the series, so the tests keep them alive and check that
 * a destroyed one drops out through the tracker.
 */
#include "data/TableLayout.h"

#include "data/DataSeries.h"
#include "data/DataSetTracker.h"
#include "support/MakeSeries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct IntervalCase {
    double interval;
    const char* format;
    std::int16_t decimals;
};

class TableIntervalFormat : public testing::TestWithParam<IntervalCase> {};

TEST_P(TableIntervalFormat, FollowsTheFirstThresholdTheIntervalReaches) {
    const IntervalCase& c = GetParam();
    CTableLayout layout;
    // A value that cannot be the result, so that the 0 expected below shows SetIntervalFormat
    // clears it.
    layout.m_timeColumn.scientific = 5;
    layout.SetIntervalFormat(c.interval);
    EXPECT_EQ(layout.m_timeColumn.numberFormat, c.format) << c.interval;
    EXPECT_EQ(layout.m_timeColumn.decimals, c.decimals) << c.interval;
    EXPECT_EQ(layout.m_timeColumn.scientific, 0) << c.interval;
}

// A threshold belongs to its own format: 3600 gives hours, while 3599.9 falls to minutes and
// seconds. Below one second the decimals grow as the interval shrinks: 0.05 needs two, and
// 1/20800, about 0.000048, needs five.
INSTANTIATE_TEST_SUITE_P(
    Intervals, TableIntervalFormat,
    testing::Values(IntervalCase{7200, "%02d:%02d:%02d", 0}, IntervalCase{3600, "%02d:%02d:%02d", 0},
                    IntervalCase{3599.9, "%02d:%02d", 0}, IntervalCase{60, "%02d:%02d", 0},
                    IntervalCase{59.9, "%.0f", 0}, IntervalCase{1, "%.0f", 0}, IntervalCase{0.5, "%.1f", 1},
                    IntervalCase{0.1, "%.1f", 1}, IntervalCase{0.05, "%.2f", 2},
                    IntervalCase{1.0 / 1000.0, "%.3f", 3}, IntervalCase{1.0 / 20800.0, "%.5f", 5},
                    IntervalCase{0.000001, "%.6f", 6}, IntervalCase{0.0000001, "%.7f", 7}));

TEST(TableTimeColumn, AnIntervalBelowTheLastThresholdKeepsTheFormat) {
    CTableLayout layout;
    layout.SetIntervalFormat(0.05);
    // This lies below 0.0000001, the smallest interval with a format of its own in the cases
    // above, so the result of the first call stays.
    layout.SetIntervalFormat(0.00000005);
    EXPECT_EQ(layout.m_timeColumn.numberFormat, "%.2f");
    EXPECT_EQ(layout.m_timeColumn.decimals, 2);
}

struct UnitCase {
    const char* name;
    // Held as a plain number so that a case can use a code such as 9 that names no unit.
    std::int16_t unit;
    std::uint16_t rateCode;
    double multiplier;
    const char* unitText;
    const char* header;
};

class TableTimeUnit : public testing::TestWithParam<UnitCase> {};

// Each case starts from milliseconds, so that the codes that keep a value show it.
TEST_P(TableTimeUnit, SetsTheMultiplierUnitTextAndHeader) {
    const UnitCase& c = GetParam();
    CTableLayout layout;
    // The rate code is set before the unit because SetTimeUnit reads it to choose between a time
    // header and "Samples".
    layout.m_rateCode = c.rateCode;
    layout.SetTimeUnit(AxisTimeUnit::Milliseconds);
    layout.SetTimeUnit(static_cast<AxisTimeUnit>(c.unit));
    EXPECT_EQ(layout.m_timeMultiplier, c.multiplier) << c.name;
    EXPECT_EQ(layout.m_timeColumn.unitText, c.unitText) << c.name;
    EXPECT_EQ(layout.m_timeColumn.header, c.header) << c.name;
    EXPECT_EQ(static_cast<std::int16_t>(layout.m_timeColumn.timeUnit), c.unit) << c.name;
}

// Codes 7 and 9 differ in what they keep from the earlier milliseconds: 7 resets the multiplier to
// 1 and keeps only the text "ms", while 9 keeps 1000 as well. A rate code of 0 changes the header
// alone; multiplier and unit text still follow the unit.
INSTANTIATE_TEST_SUITE_P(
    Units, TableTimeUnit,
    testing::Values(UnitCase{"old seconds", 0, 4, 1.0, "s", "Time (s)"},
                    UnitCase{"microseconds: the micro sign alone", 1, 4, 1000000.0, "\u00B5",
                             "Time (\u00B5)"},
                    UnitCase{"milliseconds", 2, 4, 1000.0, "ms", "Time (ms)"},
                    UnitCase{"seconds", 3, 4, 1.0, "s", "Time (s)"},
                    UnitCase{"minutes", 4, 4, 1.0, "min", "Time (min)"},
                    UnitCase{"clock time", 5, 4, 1.0, "h:m:s", "Time (h:m:s)"},
                    UnitCase{"date", 6, 4, 1.0, "Date", "Time (Date)"},
                    UnitCase{"manual keeps the unit text", 7, 4, 1.0, "ms", "Time (ms)"},
                    UnitCase{"an unknown code keeps multiplier and text", 9, 4, 1000.0, "ms", "Time (ms)"},
                    UnitCase{"manual rate counts samples whatever the unit", 2, 0, 1000.0, "ms", "Samples"},
                    UnitCase{"manual rate with seconds", 3, 0, 1.0, "s", "Samples"}));

TEST(TableTimeColumn, AFixedHeaderStaysWhenTheUnitChanges) {
    CTableLayout layout;
    layout.m_rateCode = 4;
    layout.m_timeColumn.header = "My time";
    // The flag protects only the header; the unit text still changes to "ms".
    layout.m_fixedHeader = 1;
    layout.SetTimeUnit(AxisTimeUnit::Milliseconds);
    EXPECT_EQ(layout.m_timeColumn.header, "My time");
    EXPECT_EQ(layout.m_timeColumn.unitText, "ms");
}

class TableColumns : public testing::Test {
protected:
    // Adds `count` columns of fresh series and returns them in column order.
    std::vector<CDataSeries*> AddColumns(int count) {
        std::vector<CDataSeries*> added;
        for (int i = 0; i < count; ++i) {
            // Series i gets i + 1 values, so each added column is longer than the one before,
            // which the row count test relies on.
            m_series.push_back(MakeTimeSeries(std::vector<float>(static_cast<std::size_t>(i + 1), 1.0f)));
            m_layout.AddColumn(m_series.back().get(), -1);
            added.push_back(m_series.back().get());
        }
        return added;
    }

    // Owns the series behind the raw pointers in the layout. Declared first, it is destroyed after
    // the layout.
    std::vector<std::unique_ptr<CDataSeries>> m_series;
    CTableLayout m_layout;
};

TEST_F(TableColumns, APositionBelowOneAppendsAndAnyOtherInsertsBeforeIt) {
    struct Case {
        const char* name;
        int existing;
        std::int32_t position;
        std::int32_t wantIndex;
    };
    // Positions count from 1 and indexes from 0, so position 3 of 5 inserts at index 2 and pushes
    // the old third column back. Zero, negative and too large positions all append.
    const Case cases[] = {
        {"position 0 in an empty list", 0, 0, 0},
        {"position 1 in an empty list", 0, 1, 0},
        {"position 3 of 5", 5, 3, 2},
        {"position 1 of 5", 5, 1, 0},
        {"position 0 of 5 appends", 5, 0, 5},
        {"a negative position appends", 5, -1, 5},
        {"a position past the end appends", 2, 9, 2},
    };
    for (const Case& c : cases) {
        // Empties the layout only. Series from earlier cases stay in m_series but no longer occupy
        // columns.
        m_layout.Reset();
        AddColumns(c.existing);
        m_series.push_back(std::make_unique<CDataSeries>());
        CDataSeries* added = m_series.back().get();
        m_layout.AddColumn(added, c.position);
        EXPECT_EQ(m_layout.GetColumnCount(), c.existing + 1) << c.name;
        EXPECT_EQ(m_layout.FindColumn(added), c.wantIndex) << c.name;
    }
}

TEST_F(TableColumns, ANewColumnTakesTheSeriesDisplayFormat) {
    CDataSeries series;
    series.m_unitPrefix = 2;
    series.m_decimals = 4;
    series.m_scientific = 1;
    m_layout.AddColumn(&series, 0);
    const TableColumn column = m_layout.GetColumn(0);
    EXPECT_EQ(column.dataSet, &series);
    EXPECT_EQ(column.format.dataSet, &series);
    EXPECT_EQ(column.format.unitPrefix, 2);
    EXPECT_EQ(column.format.decimals, 4);
    EXPECT_EQ(column.format.scientific, 1);
    // The column takes the four decimals from the series, but its format string stays at two; it
    // is not derived from them.
    EXPECT_EQ(column.format.numberFormat, "%.2f");
}

TEST_F(TableColumns, RemovingADataSetsColumnsTakesEveryOneAndFindColumnAnswersTheFirstForNone) {
    const std::vector<CDataSeries*> columns = AddColumns(3);
    // Inserting before the third column gives the order 0, 1, 1, 2. The two neighbours matter: a
    // removal loop that stepped on after each hit would jump over the second one.
    m_layout.AddColumn(columns[1], 3); // two adjacent columns of the same series
    ASSERT_EQ(m_layout.GetColumnDataSet(2), columns[1]);
    m_layout.RemoveDataSetColumns(columns[1]);
    EXPECT_EQ(m_layout.GetColumnCount(), 2);
    // Not shown: the first column's index, never one before it (the table view adds 2 to it to find
    // the grid column, and grid column 1 is the time column).
    EXPECT_EQ(m_layout.FindColumn(columns[1]), 0);
    // With both middle columns gone, the former last series has moved from index 3 to index 1.
    EXPECT_EQ(m_layout.FindColumn(columns[2]), 1);
    EXPECT_EQ(m_layout.GetColumnDataSet(2), nullptr);
    EXPECT_EQ(m_layout.GetColumn(-1).dataSet, nullptr);
    m_layout.RemoveColumn(5); // outside: nothing
    EXPECT_EQ(m_layout.GetColumnCount(), 2);
}

TEST_F(TableColumns, TheRowCountIsTheLongestColumns) {
    EXPECT_EQ(m_layout.GetMaxRowCount(), 0);
    AddColumns(3); // 1, 2 and 3 values
    // A column without a data set must be tolerated and adds no rows. It goes in at the front, so
    // it is met before the series.
    m_layout.AddColumn(nullptr, 1);
    EXPECT_EQ(m_layout.GetMaxRowCount(), 3);
}

TEST_F(TableColumns, ADestroyedDataSetLeavesTheTable) {
    const std::shared_ptr<CDataSetTracker> tracker = CDataSetTracker::Create();
    // The layout has to be watching before the series dies, and the series has to be attached to
    // the same tracker; together they carry the news from one to the other.
    m_layout.WatchDeletions(*tracker);
    const std::vector<CDataSeries*> columns = AddColumns(2);
    m_series[0]->AttachTracker(tracker);
    // From here columns[0] points to a destroyed series and must not be used; only columns[1] is
    // compared below.
    m_series[0].reset();
    EXPECT_EQ(m_layout.GetColumnCount(), 1);
    EXPECT_EQ(m_layout.GetColumnDataSet(0), columns[1]);
}

TEST(TableLayoutReset, RemovesTheColumnsAndRebuildsTheTimeColumnFromTheStoredInterval) {
    CDataSeries series;
    CTableLayout layout;
    // Rate code and interval are inputs that Reset reads, not state it clears. The nonzero rate
    // code leads to the header "Time (s)", and the interval of 0.5 to the format "%.1f" with one
    // decimal.
    layout.m_rateCode = 6;
    layout.m_rate.interval = 0.5;
    layout.AddColumn(&series, 0);
    layout.SetTimeUnit(AxisTimeUnit::Milliseconds);
    // With this flag still set the header would stay at "Time (ms)", so the header expected below
    // also depends on Reset clearing it in time.
    layout.m_fixedHeader = 1;
    layout.m_timeColumn.reservedWord = 9;
    layout.Reset();
    EXPECT_EQ(layout.GetColumnCount(), 0);
    EXPECT_EQ(layout.m_timeColumn.timeUnit, AxisTimeUnit::Seconds);
    EXPECT_EQ(layout.m_timeColumn.unitText, "s");
    EXPECT_EQ(layout.m_timeColumn.header, "Time (s)");
    EXPECT_EQ(layout.m_timeMultiplier, 1.0);
    EXPECT_EQ(layout.m_timeColumn.numberFormat, "%.1f");
    EXPECT_EQ(layout.m_timeColumn.decimals, 1);
    EXPECT_EQ(layout.m_fixedHeader, 0);
    EXPECT_EQ(layout.m_timeColumn.reservedWord, 0);
}

} // namespace
