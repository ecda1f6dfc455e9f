/*
 * Checks how CSV text becomes a table, from the rate code of one time step up to a whole export
 * read back. The rate tests pass a step or two clock cells straight to the rate functions, while
 * the table tests send text through one helper that fixes the logger kind and the current date, so
 * expected start times are constants. A refused text gives a failed result and a text with nothing
 * to import gives a successful result without a table, so tests check for both before they use the
 * table.
 */
#include "files/CsvImport.h"

#include "files/CsvExport.h"
#include "files/CsvReader.h"
#include "format/MissingValue.h"
#include "format/Units.h"
#include "support/MakeSeries.h"

#include "support/DateFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A fixed moment stands in for the clock. Cells without a date take their day from it, and the
// expected starts on 2026-12-17 below show that its own time, 10:57:18, is not carried over.
CDateTimeValue Today() {
    CDateTimeValue today;
    DateTimeSet(today, 2026, 12, 17, 10, 57, 18);
    return today;
}

// The span looks into the caller's string without copying it, so the string has to live until the
// call returns. The cast to bytes keeps characters above 127, such as 0xB0, as unsigned values.
Result<std::optional<CsvTable>> Read(const std::string& text) {
    return ReadCsvTable(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        LoggerKind::External, Today());
}

// The step is given in the unit of its kind: milliseconds for kind 2, seconds for kind 3. Rate
// code 0 is the expected answer when no rate fits.
struct StepCase {
    const char* name;
    double step;
    std::int16_t kind;
    std::int16_t rateCode;
    std::uint8_t loggerModel; // 6 unless a window sets another
};

class CsvRateFromStep : public testing::TestWithParam<StepCase> {};

TEST_P(CsvRateFromStep, IsTheRateWhoseIntervalTheStepMatches) {
    const StepCase& c = GetParam();
    std::uint8_t model = 6;
    // The step as it comes from two times read as text.
    EXPECT_EQ(RateFromTimeStep(c.step, 2, model, c.kind, LoggerKind::External), c.rateCode);
    // The model is an output as well as an input: it goes in as 6, and a step of 50 microseconds
    // is expected to leave 7 in it, while 70 microseconds leaves 6.
    EXPECT_EQ(model, c.loggerModel);
}

// The same interval must give the same code in either unit: 0.04 of kind 3 and 40.0 of kind 2 are
// both 40 ms and both give 6. The float 0.04f widened to double is slightly below 0.04, so the
// match has to allow a tolerance. Steps that are zero, negative or near no rate, such as 0.3 s,
// give 0 and not the nearest rate.
INSTANTIATE_TEST_SUITE_P(
    Steps, CsvRateFromStep,
    testing::Values(StepCase{"TenthOfASecond", 0.1, 3, 5, 6},
                    // 25 samples per second in seconds as in milliseconds.
                    StepCase{"FortyMillisecondsInSeconds", 0.04, 3, 6, 6},
                    StepCase{"FortyMillisecondsInMilliseconds", 40.0, 2, 6, 6},
                    StepCase{"FortyMillisecondsAsAFloatStep", static_cast<double>(0.04f), 3, 6, 6},
                    StepCase{"OneMillisecond", 1.0, 2, 9, 6}, StepCase{"OneSecond", 1.0, 3, 4, 6},
                    StepCase{"TenSeconds", 10.0, 3, 3, 6}, StepCase{"OneMinute", 60.0, 3, 2, 6},
                    StepCase{"OneHour", 3600.0, 3, 1, 6}, StepCase{"TwentyMilliseconds", 0.02, 3, 13, 6},
                    StepCase{"EqualTimes", 0.0, 3, 0, 6},
                    StepCase{"FiftyMicrosecondsOfTheModel7Logger", 0.00005, 3, 10, 7},
                    StepCase{"SeventyMicrosecondsOfTheModel6Logger", 0.00007, 3, 10, 6},
                    StepCase{"WindowEndsCount", 0.0005, 3, 10, 6},
                    // No rate has these steps: the data is taken as manual samples.
                    StepCase{"ThreeTenthsMatchesNoRate", 0.3, 3, 0, 6},
                    StepCase{"FallingTime", -1.0, 3, 0, 6}),
    [](const testing::TestParamInfo<StepCase>& c) { return std::string(c.param.name); });

TEST(CsvRateFromClock, TakesTheWholeSecondsBetweenTwoCells) {
    std::uint8_t model = 6;
    const auto rate = [&](std::string_view a, std::string_view b, std::int16_t kind) {
        return RateFromClockTimes(a, b, 1, model, kind, LoggerKind::External, Today());
    };
    // Ten seconds on the mm:ss clock give code 3, the same code as a numeric step of 10.0 s in the
    // cases above.
    EXPECT_EQ(rate("00:00", "00:10", 4), 3);
    EXPECT_EQ(rate("00:00", "01:00", 4), 2);
    // The cells are 800 ms apart, which is 0 whole seconds, so the fraction is dropped and no rate
    // is found.
    EXPECT_EQ(rate("12:00:00:100", "12:00:00:900", 5), 0); // less than a second apart
    EXPECT_EQ(rate("03/04/09 12:00:00", "03/04/09 13:00:00", 6), 1);
    EXPECT_EQ(rate("03/04/09 12:00:00", "31/13/09 13:00:00", 6), 0); // not a date
}

TEST(CsvTable, TakesNamesUnitsAndOneValuePerLine) {
    // The literal is split after \xB0 because a hex escape takes in every hex digit that follows,
    // and the C of the unit would become part of it. The data lines are uneven on purpose: the
    // second lacks its last cell and the fourth has an empty one.
    const auto read = Read("Time(s),Temp(\xB0"
                           "C),Light(%)\r\n0,20.5,100\r\n1,21\r\n2,N/A,12abc\r\n3,,7\r\n");
    ASSERT_TRUE(read.ok() && read.value().has_value());
    const CsvTable& table = *read.value();
    EXPECT_EQ(table.timeKind, 3);
    EXPECT_EQ(table.rateCode, 4);
    // Data lines alone are counted, not the header. The columns checked next likewise leave out
    // the time column, so three header cells give two columns.
    EXPECT_EQ(table.lines, 4u);
    ASSERT_EQ(table.columns.size(), 2u);
    EXPECT_EQ(table.columns[0].name, "Temp");
    EXPECT_EQ(table.columns[0].unit, "\u00B0"
                                     "C");
    EXPECT_EQ(table.columns[1].name, "Light");
    EXPECT_EQ(table.columns[1].unit, "%");
    // A cell the line lacks, an empty cell and "N/A" have no value; they do not become numbers.
    EXPECT_EQ(*table.columns[0].values, (FloatArray{20.5f, 21.0f, MissingValue, MissingValue}));
    // Line by line: 100 is read, the second line has no such cell, "12abc" gives its leading 12,
    // and 7 follows an empty cell without moving into its place.
    EXPECT_EQ(*table.columns[1].values, (FloatArray{100.0f, MissingValue, 12.0f, 7.0f}));
    // A time column in plain seconds names no day, so the table gets this fixed start and not
    // today's date.
    CDateTimeValue placeholder;
    DateTimeSet(placeholder, 2002, 7, 18, 0, 0, 0);
    EXPECT_EQ(table.startTime.ticks, placeholder.ticks);
}

struct TableCase {
    const char* name;
    std::string text;
    std::int16_t timeKind;
    std::int16_t rateCode;
    std::size_t lines;
    std::optional<DateTimeFields> start; // the placeholder when not given
};

class CsvTableRates : public testing::TestWithParam<TableCase> {};

TEST_P(CsvTableRates, FollowTheFirstTwoTimes) {
    const TableCase& c = GetParam();
    const auto read = Read(c.text);
    ASSERT_TRUE(read.ok() && read.value().has_value());
    const CsvTable& table = *read.value();
    EXPECT_EQ(table.timeKind, c.timeKind);
    EXPECT_EQ(table.rateCode, c.rateCode);
    EXPECT_EQ(table.lines, c.lines);
    // Plain numeric time columns leave the start out of their case and are held to the
    // placeholder; the clock and date cases give their own.
    const DateTimeFields start = c.start.value_or(Fields(2002, 7, 18, 0, 0, 0));
    EXPECT_EQ(table.startTime.ticks, DateTimeToTicks(start).value());
}

// The rate comes from the first two data lines, so 0.00 and 0.04 s give 6 whatever follows. A
// clock column starts at its first cell on the current day, and a date column is read day first:
// 03/04/09 is 3 April 2009. "Samples" holds the same 0 and 1 as the plain "Time" case, yet gives
// rate 0 where that one gives 4, so the header name decides too.
INSTANTIATE_TEST_SUITE_P(
    Files, CsvTableRates,
    testing::Values(
        TableCase{"Milliseconds", "Time(ms),V(V)\r\n0,1\r\n40,2\r\n", 2, 6, 2, std::nullopt},
        TableCase{"Seconds", "Time(s),V(V)\r\n0.00,1\r\n0.04,2\r\n0.08,3\r\n", 3, 6, 3, std::nullopt},
        TableCase{"NoUnitIsSeconds", "Time,V(V)\r\n0,1\r\n1,2\r\n", 3, 4, 2, std::nullopt},
        // An export at manual rate comes back at manual rate.
        TableCase{"Samples", "Samples,V(V)\r\n0,1\r\n1,2\r\n", 3, 0, 2, std::nullopt},
        TableCase{"MinuteClock", "Time(mm:ss),V(V)\r\n00:00,1\r\n00:10,2\r\n", 4, 3, 2,
                  Fields(2026, 12, 17, 0, 0, 0)},
        TableCase{"HourClock", "Time(hh:mm:ss),V(V)\r\n01:00:00,1\r\n02:00:00,2\r\n", 5, 1, 2,
                  Fields(2026, 12, 17, 1, 0, 0)},
        TableCase{"Date", "Time(Date),V(V)\r\n03/04/09 12:30:15,1\r\n03/04/09 12:30:25,2\r\n", 6, 3, 2,
                  Fields(2009, 4, 3, 12, 30, 15)},
        // One data line has no step: manual samples.
        TableCase{"OneLine", "Time(s),V(V)\r\n0,1\r\n", 3, 0, 1, std::nullopt},
        TableCase{"HeaderOnly", "Time(s),V(V)\r\n", 3, 0, 0, std::nullopt},
        TableCase{"TimeThatDoesNotRise", "Time(s),V(V)\r\n5,1\r\n4,2\r\n3,3\r\n", 3, 0, 3, std::nullopt},
        TableCase{"TimeThatIsNoNumber", "Time(s),V(V)\r\nx,1\r\ny,2\r\n", 3, 0, 2, std::nullopt},
        TableCase{"RaggedLines", "Time(s),A(V),B(V)\r\n0\r\n1,2,3,4,5\r\n", 3, 4, 2, std::nullopt},
        TableCase{"HeaderEndingInAComma", "Time(s),\r\n0,1\r\n1,2\r\n", 3, 4, 2, std::nullopt}),
    [](const testing::TestParamInfo<TableCase>& c) { return std::string(c.param.name); });

// The texts hold no line at all, blank lines only, and a header with a single column. None of them
// is an error: the result succeeds and holds no table.
TEST(CsvTable, HasNothingToImportFromAnEmptyFileOrAHeaderWithoutAComma) {
    for (const std::string text : {"", "\r\n\r\n", "Time(s)\r\n0\r\n1\r\n"}) {
        const auto read = Read(text);
        ASSERT_TRUE(read.ok()) << text;
        EXPECT_FALSE(read.value().has_value()) << text;
    }
}

TEST(CsvTable, RefusesWhatIsBeyondItsLimitsWithAReason) {
    // Each comma after "Time" opens one more column, so this header asks for one column above the
    // limit. The long line exceeds the byte limit by one in the same way.
    const std::string manyColumns = "Time" + std::string(kMaxCsvColumns + 1, ',') + "\r\n";
    const std::string longLine = "Time,V\r\n" + std::string(kMaxCsvLineBytes + 1, '1') + "\r\n";
    for (const std::string& text : {manyColumns, longLine}) {
        const auto read = Read(text);
        ASSERT_FALSE(read.ok());
        EXPECT_FALSE(read.error().empty());
    }
    // Exactly the permitted number of columns is accepted, even though all their header cells are
    // empty and the data line has no separator.
    EXPECT_TRUE(Read("Time" + std::string(kMaxCsvColumns, ',') + "\r\n1\r\n").ok());
}

// The header's last comma counts as a column, but nothing follows it, so that column has no header
// cell and gets the question marks. It is still kept, since data lines can have a value there.
TEST(CsvTable, NamesAColumnWithoutAHeaderCellByQuestionMarks) {
    const auto read = Read("Time,A(V),\r\n0,1,2\r\n");
    ASSERT_TRUE(read.ok() && read.value().has_value());
    ASSERT_EQ(read.value()->columns.size(), 2u);
    EXPECT_EQ(read.value()->columns[1].name, "???");
    EXPECT_EQ(read.value()->columns[1].unit, "????");
}

TEST(CsvRoundTrip, AnExportReadsBackWithItsNamesUnitsAndValues) {
    // The last value is 1e-5 with two decimals set below, and it is expected back unchanged, so
    // small values must not be exported as 0.00.
    auto temperature = MakeTimeSeries({20.25f, MissingValue, -3.5f, 0.0f, 1e-5f});
    temperature->m_name = "Temperature";
    temperature->m_unit = "\u00B0"
                          "C";
    temperature->m_decimals = 2;
    // Code 6 means a 40 ms step. The reader gets nothing but text, so the code can only come back
    // through the exported times.
    temperature->m_rateCode = 6;
    temperature->m_inputCount = 2;
    // The values are held in the base unit and shown with the prefix: 0.0025 V is exported as 2.5
    // under the unit mV, and read back as 2.5.
    auto voltage = MakeTimeSeries({0.001f, 0.0025f, 0.003f}, kPrefixMilli);
    voltage->m_name = "Signal";
    voltage->m_unit = "V";
    voltage->m_decimals = 1;
    auto current = MakeTimeSeries({1e-6f, 2e-6f, 3e-6f, 4e-6f, 5e-6f}, kPrefixMicro);
    current->m_name = "Current";
    current->m_unit = "A";
    current->m_decimals = 0;
    // These are plain pointers; the series stay owned by the unique pointers above, which outlive
    // the export.
    const std::vector<const CDataSet*> sets = {temperature.get(), voltage.get(), current.get()};
    const CsvTimeColumn time = MakeCsvTimeColumn(*temperature, 2, false, "(ms)", LoggerKind::External);
    const auto read = Read(CsvText(sets, &time));

    ASSERT_TRUE(read.ok() && read.value().has_value());
    const CsvTable& table = *read.value();
    EXPECT_EQ(table.timeKind, 2);
    EXPECT_EQ(table.rateCode, 6);
    ASSERT_EQ(table.columns.size(), 3u);
    EXPECT_EQ(table.columns[0].name, "Temperature");
    EXPECT_EQ(table.columns[0].unit, "\u00B0"
                                     "C");
    // Values come back in their shown unit, to their shown decimals; a missing value stays missing,
    // and so do the cells after a shorter series' end.
    EXPECT_EQ(table.columns[1].unit, "mV");
    EXPECT_EQ(table.columns[2].unit, "\u00B5"
                                     "A");
    EXPECT_EQ(*table.columns[0].values, (FloatArray{20.25f, MissingValue, -3.5f, 0.0f, 1e-5f}));
    // This series has three values and the others five, so its last two cells are empty and read
    // as missing.
    EXPECT_EQ(*table.columns[1].values, (FloatArray{1.0f, 2.5f, 3.0f, MissingValue, MissingValue}));
    EXPECT_EQ(*table.columns[2].values, (FloatArray{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}));
}

} // namespace
