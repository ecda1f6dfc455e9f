/*
 * Compares the text of table cells and headers with what a reader should see. Most tests take
 * their input from a list of cases: they build a table with one series, or just a time format and
 * a rate, and compare the text. Two kinds of blank are told apart: a data or time cell with
 * nothing to show is one space, while the corner and a header without a layout column are empty.
 * Times are computed from the sample index and the rate's interval, not read from the series.
 */
#include "views/TableViewBase.h"

#include "format/MissingValue.h"
#include "format/Units.h"
#include "support/CaseName.h"
#include "support/ScopedLocale.h"
#include "support/TableRig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CellCase {
    const char* name;
    std::int32_t row;
    std::int32_t column;
    const char* text;
};

// Force (N), decimals 2: 1.5, missing, -2.25, 1234.5678; the time column counts whole seconds.
const CellCase kCells[] = {
    {"corner_is_empty", 0, 0, ""},
    {"time_header", 0, 1, "Time (s)"},
    {"data_header_names_run_series_and_unit", 0, 2, "Exp. 1-Force(N)"},
    {"header_without_layout_column_is_empty", 0, 3, ""},
    {"first_row_number", 1, 0, "1"},
    {"row_number_past_the_data", 50, 0, "50"},
    {"time_of_first_sample", 1, 1, "0"},
    {"time_of_last_sample", 4, 1, "3"},
    {"no_time_past_the_longest_column", 5, 1, " "},
    {"value_with_its_decimals", 1, 2, "1.5"},
    {"missing_value_is_blank", 2, 2, " "},
    {"negative_value", 3, 2, "-2.25"},
    {"value_rounded_to_two_decimals", 4, 2, "1234.57"},
    {"no_value_past_the_series", 5, 2, " "},
    {"no_value_without_layout_column", 1, 3, " "},
};

class TableCell : public ::testing::TestWithParam<CellCase> {
protected:
    TableCell() { rig.AddColumn("Force", "N", {1.5f, MissingValue, -2.25f, 1234.5678f}); }
    TableRig rig;
};

TEST_P(TableCell, ShowsTheTextOfItsSampleAndColumn) {
    const CellCase& c = GetParam();
    EXPECT_EQ(rig.table.GetCellText(c.row, c.column), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableCell, ::testing::ValuesIn(kCells), CaseName());

TEST(TableCells, AreAllBlankHeadersIncludedWithoutACurrentRun) {
    TableRig rig;
    rig.AddColumn("Force", "N", {1.5f, 2.5f});
    rig.host.currentRun = nullptr;
    // The corner and unused headers, empty otherwise, turn into one space too.
    for (std::int32_t row = 0; row < 4; ++row) {
        for (std::int32_t column = 0; column < 4; ++column) {
            EXPECT_EQ(rig.table.GetCellText(row, column), " ") << row << "," << column;
        }
    }
}

TEST(TableCells, KeepTheirDecimalPointUnderADecimalCommaLocale) {
    TableRig rig;
    rig.AddColumn("Force", "N", {1.5f, 2.5f});
    rig.run->m_rateCode = 5; // 10 samples per second
    // The layout keeps the number format for times apart from the run's rate, so both are set for
    // steps of 0.1 s.
    rig.host.layout.SetIntervalFormat(0.1);
    // A plain printf under a comma locale would write 1,5; the cells must read the same in each
    // round.
    for (const std::string& name : TestLocales()) {
        const ScopedLocale locale(name);
        EXPECT_EQ(rig.table.GetCellText(1, 2), "1.5") << name;
        EXPECT_EQ(rig.table.GetCellText(2, 1), "0.1") << name;
    }
}

struct ValueCase {
    const char* name;
    float stored;
    std::int16_t unitPrefix;
    std::int16_t decimals;
    std::int16_t scientific;
    const char* text;
};

const ValueCase kValues[] = {
    {"trailing_zeros_dropped", 2.5f, kPrefixNone, 3, 0, "2.5"},
    {"no_decimals_rounds", 2.6f, kPrefixNone, 0, 0, "3"},
    {"exponent_form_asked_for", 0.0000123f, kPrefixNone, 2, 1, "1.23E-05"},
    {"tiny_value_in_exponent_form", 0.0001f, kPrefixNone, 2, 0, "1.00E-04"},
    {"shown_in_its_unit_prefix", 0.0125f, kPrefixMilli, 2, 0, "12.5"},
    {"missing_value_stays_blank_with_a_prefix", MissingValue, kPrefixMilli, 2, 0, " "},
};

class TableValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TableValue, FollowsTheDecimalsAndExponentFormOfItsColumn) {
    const ValueCase& c = GetParam();
    TableRig rig;
    CDataSeries* series = rig.AddSeries("Voltage", "V", {c.stored});
    series->m_unitPrefix = c.unitPrefix;
    series->m_decimals = c.decimals;
    series->m_scientific = c.scientific;
    rig.table.AddColumn(series, -1);
    EXPECT_EQ(rig.table.GetCellText(1, 2), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableValue, ::testing::ValuesIn(kValues), CaseName());

struct HeaderCase {
    const char* name;
    const char* folder; // null: the series has no parent
    const char* series;
    const char* unit;
    std::int16_t unitPrefix;
    const char* header;
};

// The dash needs a parent with a name and the parentheses need a unit; the prefix goes inside
// them, as in mV.
const HeaderCase kHeaders[] = {
    {"run_series_and_unit", "Exp. 1", "Force", "N", kPrefixNone, "Exp. 1-Force(N)"},
    {"no_unit_no_parentheses", "Exp. 1", "Count", "", kPrefixNone, "Exp. 1-Count"},
    {"no_parent_no_dash", nullptr, "Force", "N", kPrefixNone, "Force(N)"},
    {"unnamed_parent_no_dash", "", "Force", "N", kPrefixNone, "Force(N)"},
    {"unit_prefix_before_the_unit", "Exp. 2", "Voltage", "V", kPrefixMilli, "Exp. 2-Voltage(mV)"},
};

class TableHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(TableHeader, NamesTheFolderTheSeriesAndItsUnit) {
    const HeaderCase& c = GetParam();
    TableRig rig;
    CDataSeries* series = rig.AddSeries(c.series, c.unit, {1.0f});
    series->m_unitPrefix = c.unitPrefix;
    if (c.folder == nullptr) {
        series->SetParent(nullptr);
    } else {
        rig.run->m_name = c.folder;
    }
    rig.table.AddColumn(series, -1);
    EXPECT_EQ(rig.table.GetHeaderText(2), c.header);
    // Puts the link to the run back before the rig is torn down; where it was never cut, this sets
    // the parent it already has.
    series->SetParent(rig.run.get());
}

INSTANTIATE_TEST_SUITE_P(Cases, TableHeader, ::testing::ValuesIn(kHeaders), CaseName());

struct TimeHeaderCase {
    const char* name;
    std::int16_t dataRateCode;
    std::uint8_t lastRunKind;
    const char* header;
};

// Either condition is enough for a sample count: rate code 0, or run kind 3 even with the rate
// code of timed data. Code 255 still reads as time.
const TimeHeaderCase kTimeHeaders[] = {
    {"timed_data", 4, 1, "Time (s)"},
    {"nothing_recorded_since_the_clear", 255, 1, "Time (s)"},
    {"manual_sampling_counts_samples", 0, 1, "Samples"},
    {"timer_module_run_counts_samples", 4, 3, "Samples"},
};

class TableTimeHeader : public ::testing::TestWithParam<TimeHeaderCase> {};

TEST_P(TableTimeHeader, IsSamplesForManualSamplingAndTimerModuleRuns) {
    const TimeHeaderCase& c = GetParam();
    TableRig rig;
    rig.host.dataRateCode = c.dataRateCode;
    rig.host.lastRunKind = c.lastRunKind;
    EXPECT_EQ(rig.table.GetHeaderText(1), c.header);
    EXPECT_EQ(rig.table.GetCellText(0, 1), c.header);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableTimeHeader, ::testing::ValuesIn(kTimeHeaders), CaseName());

struct TimeCase {
    const char* name;
    std::int32_t sample;
    double interval;
    AxisTimeUnit unit;
    std::int16_t decimals;
    std::int16_t scientific;
    const char* numberFormat;
    const char* text;
};

// The time is sample times interval: 373 x 10 s is 3730 s, 62:10 as minutes or 01:02:10 as hours,
// and hours run past 99, since 1000000 s is 277:46:40. Milliseconds and microseconds scale it, so
// 7 x 0.002 s reads 14. Manual ignores the interval: sample 12 stays 12 even at 60 s. The clock
// format given to a manual column must not be applied, because the count is a single number and
// the format asks for two.
const TimeCase kTimes[] = {
    {"seconds_with_decimals", 15, 0.1, AxisTimeUnit::Seconds, 1, 0, "%.1f", "1.5"},
    {"older_seconds_code", 15, 0.1, AxisTimeUnit::SecondsLegacy, 1, 0, "%.1f", "1.5"},
    {"seconds_in_exponent_form", 3, 0.0001, AxisTimeUnit::Seconds, 2, 1, "%.4f", "3.00E-04"},
    {"milliseconds", 7, 0.002, AxisTimeUnit::Milliseconds, 0, 0, "%.3f", "14"},
    {"microseconds", 3, 0.0001, AxisTimeUnit::Microseconds, 0, 0, "%.4f", "300"},
    {"minutes_clock", 373, 10.0, AxisTimeUnit::MinutesClock, 0, 0, "%02d:%02d", "62:10"},
    {"hours_clock", 373, 10.0, AxisTimeUnit::HoursClock, 0, 0, "%02d:%02d:%02d", "01:02:10"},
    {"hours_clock_past_99_hours", 1000000, 1.0, AxisTimeUnit::HoursClock, 0, 0, "%.0f", "277:46:40"},
    {"manual_counts_samples", 12, 1.0, AxisTimeUnit::Manual, 0, 0, "%.0f", "12"},
    {"manual_with_decimals", 12, 1.0, AxisTimeUnit::Manual, 2, 0, "%.2f", "12.00"},
    {"manual_with_a_clock_format", 12, 60.0, AxisTimeUnit::Manual, 0, 0, "%02d:%02d", "12"},
    {"unknown_unit_is_blank", 12, 1.0, static_cast<AxisTimeUnit>(9), 0, 0, "%.0f", " "},
};

class TableTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TableTime, FollowsTheTimeUnitOfTheTimeColumn) {
    const TimeCase& c = GetParam();
    TimeColumnFormat format;
    format.timeUnit = c.unit;
    format.decimals = c.decimals;
    format.scientific = c.scientific;
    format.numberFormat = c.numberFormat;
    RateDescriptor rate;
    rate.interval = c.interval;
    EXPECT_EQ(CTableViewBase::FormatTimeCell(c.sample, CDateTimeValue{}, 1.0, rate, format), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableTime, ::testing::ValuesIn(kTimes), CaseName());

TEST(TableDates, CarryPastMidnightIntoTheNextDayAndNeedAValidStart) {
    TimeColumnFormat format;
    format.timeUnit = AxisTimeUnit::Date;
    RateDescriptor rate;
    rate.interval = 1.0;
    CDateTimeValue start;
    // The start lies just before midnight; its 750 milliseconds are left out of the text.
    ASSERT_TRUE(DateTimeSet(start, 2024, 3, 5, 23, 59, 30, 750));
    EXPECT_EQ(CTableViewBase::FormatTimeCell(0, start, 1.0, rate, format), "05/03/24 23:59:30");
    EXPECT_EQ(CTableViewBase::FormatTimeCell(60, start, 1.0, rate, format), "06/03/24 00:00:30");
    // Three days lead to 23:59:30 on the 8th, and 30 seconds more to midnight at the start of the
    // 9th.
    EXPECT_EQ(CTableViewBase::FormatTimeCell(86400 * 3 + 30, start, 1.0, rate, format), "09/03/24 00:00:00");
    // A start that is not valid gives an empty text, not the one space of other blank cells.
    start.status = kDateTimeInvalid;
    EXPECT_EQ(CTableViewBase::FormatTimeCell(60, start, 1.0, rate, format), "");
}

TEST(TableTimeCells, UseTheCurrentRunsRateAndStart) {
    TableRig rig;
    rig.AddColumn("Force", "N", {1.0f, 2.0f, 3.0f});
    rig.run->m_rateCode = 7; // 100 samples per second
    rig.host.layout.SetIntervalFormat(0.01);
    EXPECT_EQ(rig.table.GetCellText(3, 1), "0.02");
    rig.host.layout.SetTimeUnit(AxisTimeUnit::Date);
    rig.run->m_rateCode = 2; // every minute
    // Sample 2 at one per minute lies two minutes after the run's start at 12:00. The new rate is
    // read from the run when the cell is asked for, without adding the column again.
    EXPECT_EQ(rig.table.GetCellText(3, 1), "05/03/24 12:02:00");
}

} // namespace
