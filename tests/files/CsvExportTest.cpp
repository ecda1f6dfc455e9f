/*
 * Compares exported CSV text with lines written out by hand. The series are built in memory and go
 * through the writer as a list, with or without a time column in front, and each value is placed
 * by its sample number and not by its position. Separate tables cover the placing of values and
 * the time formats. The last test writes real files and checks that a failed write leaves the
 * existing one as it was.
 */
#include "files/CsvExport.h"

#include "format/MissingValue.h"
#include "format/Units.h"
#include "platform/FileBytes.h"
#include "support/MakeSeries.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes the series over, labels it and hands it back. Rate code 4 with one input means a sample
// each second, so sample numbers and seconds are the same in the time column.
std::unique_ptr<CDataSeries> Named(std::unique_ptr<CDataSeries> series, std::string name, std::string unit,
                                   std::int16_t decimals = 2) {
    series->m_name = std::move(name);
    series->m_unit = std::move(unit);
    series->m_decimals = decimals;
    series->m_rateCode = 4;
    series->m_inputCount = 1;
    return series;
}

CsvTimeColumn SecondsColumn(const CDataSet& first) {
    return MakeCsvTimeColumn(first, 3, false, "(s)", LoggerKind::External);
}

// The layout, built by hand: Windows-1252 bytes, commas, CR LF, a header cell per series with its
// prefixed unit, a time cell and a value cell per sample number.
TEST(CsvExportLayout, WithATimeColumnIsWrittenByteForByte) {
    auto temperature = Named(MakeTimeSeries({20.5f, MissingValue, 21.3f}), "Temperature", "\u00B0C", 1);
    // Stored in newtons, shown in millinewtons; its name's comma becomes a blank.
    auto force = Named(MakeTimeSeries({0.0015f, 0.002f}, kPrefixMilli), "Force, left", "N", 1);
    // Half a volt shown in microvolts is 0.5 × 1000000 = 500000.
    auto signal = Named(MakeTimeSeries({0.5f}, kPrefixMicro), "Signal", "V", 0);
    // The null entry gets neither a header nor a cell: the line has three values after the time,
    // not four.
    const std::vector<const CDataSet*> sets = {temperature.get(), force.get(), nullptr, signal.get()};
    const CsvTimeColumn time = SecondsColumn(*temperature);

    // The string is split after \xB0 because a hex escape takes in all hex digits that follow, and
    // the C of the unit is one. In the lines below, a missing value inside a series is N/A, while
    // a series that has already ended leaves its cell empty.
    const std::string expected = std::string("Time(s),Temperature(\xB0") + "C),Force  left(mN),Signal(\xB5" +
                                 "V)\r\n" +
                                 "0,20.5,1.5,500000\r\n"
                                 "1,N/A,2,\r\n"
                                 "2,21.3,,\r\n";
    EXPECT_EQ(CsvText(sets, &time), expected);
}

TEST(CsvExportLayout, WithAnXSeriesFirstHasNoTimeColumn) {
    auto distance = Named(MakeTimeSeries({0.1f, 0.2f, 0.3f}), "Distance", "m");
    auto speed = Named(MakeTimeSeries({1.0f, 2.0f, 3.0f}), "Speed", "m/s");
    const std::vector<const CDataSet*> sets = {distance.get(), speed.get()};
    // Two decimals are allowed but zeros at the end are dropped: 0.1 and not 0.10, 1 and not 1.00.
    EXPECT_EQ(CsvText(sets, nullptr), "Distance(m),Speed(m/s)\r\n0.1,1\r\n0.2,2\r\n0.3,3\r\n");
}

TEST(CsvExportLayout, KeepsNoLineBreakOrCommaOfANameOrUnit) {
    // Each unwanted character becomes one blank, so the CR LF in the name leaves two, and so do
    // the comma and LF in the unit.
    auto odd = Named(MakeTimeSeries({1.0f}), "A,b\r\nc", "m,\ns");
    const std::vector<const CDataSet*> sets = {odd.get()};
    EXPECT_EQ(CsvText(sets, nullptr), "A b  c(m  s)\r\n1\r\n");
}

struct RowCase {
    const char* name;
    std::vector<std::vector<float>> x; // one list per series; Y is 10 × the position + 1
    std::vector<std::string> lines;    // the data lines without CR LF
    // How many values found no line or no free cell.
    std::int64_t unplaced;
};

class CsvExportRows : public testing::TestWithParam<RowCase> {};

TEST_P(CsvExportRows, PutEachValueOnTheLineOfItsSampleNumber) {
    const RowCase& c = GetParam();
    std::vector<std::unique_ptr<CDataSeries>> owned;
    std::vector<const CDataSet*> sets;
    std::string header;
    for (std::size_t s = 0; s < c.x.size(); ++s) {
        std::vector<float> y;
        for (std::size_t i = 0; i < c.x[s].size(); ++i) {
            // The value tells where it came from: the second value of series 1 is 10 × 2 + 1 = 21,
            // so a cell in the wrong line or column shows at once.
            y.push_back(static_cast<float>(10 * (i + 1) + s));
        }
        owned.push_back(Named(MakeSeries(c.x[s], y), "S" + std::to_string(s), "V", 0));
        // The list holds plain pointers. They stay good while the owning vector grows, because
        // growing moves the owners and not the series.
        sets.push_back(owned.back().get());
        header += (s == 0 ? "" : ",") + ("S" + std::to_string(s) + "(V)");
    }
    std::string expected = header + "\r\n";
    for (const std::string& line : c.lines) {
        expected += line + "\r\n";
    }
    std::string written;
    // The pieces are joined before the comparison, so it doesn't matter where the writer divides
    // them. Returning true asks it to go on.
    const auto counts = WriteCsv(sets, nullptr, [&written](std::span<const std::uint8_t> piece) {
        written.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        return true;
    });
    ASSERT_TRUE(counts.ok());
    EXPECT_EQ(written, expected);
    // The header isn't counted as a line.
    EXPECT_EQ(counts.value().lines, static_cast<std::int64_t>(c.lines.size()));
    EXPECT_EQ(counts.value().unplaced, c.unplaced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvExportRows,
    testing::Values(RowCase{"ShorterSeriesEndsWithEmptyCells",
                            {{0, 1, 2}, {0, 1, 2, 3, 4}},
                            {"10,11", "20,21", "30,31", ",41", ",51"},
                            0},
                    RowCase{"LateStartLeavesTheFirstCellsEmpty", {{2, 3, 4}}, {"", "", "10", "20", "30"}, 0},
                    RowCase{"SkippedSampleNumberGivesAnEmptyCell", {{0, 1, 3}}, {"10", "20", "", "30"}, 0},
                    // Cropped data keeps its sample numbers: its lines reach its last one, not its count.
                    RowCase{"CroppedSeriesKeepsEveryValue",
                            {{10, 11, 12}},
                            {"", "", "", "", "", "", "", "", "", "", "10", "20", "30"},
                            0},
                    // A second value on a line has no cell; the values after it still find theirs.
                    RowCase{
                        "RepeatedSampleNumberDoesNotStopTheSeries", {{0, 1, 1, 2}}, {"10", "20", "40"}, 1},
                    RowCase{"NegativeOrNotANumberXHasNoLine", {{-1, NAN, 0, 1}}, {"30", "40"}, 2},
                    RowCase{"FractionalXStandsOnTheLineOfItsWholePart", {{0.25f, 1.75f}}, {"10", "20"}, 0}),
    [](const testing::TestParamInfo<RowCase>& c) { return std::string(c.param.name); });

struct TimeCase {
    const char* name;
    std::int16_t rateCode;
    std::int16_t axisUnit;
    std::string suffix;
    std::int32_t row;
    std::string header;
    std::string cell;
};

class CsvExportTimeCells : public testing::TestWithParam<TimeCase> {};

TEST_P(CsvExportTimeCells, ShowTheTimeOfTheSampleAsTheAxisDoes) {
    const TimeCase& c = GetParam();
    auto series = MakeTimeSeries({1.0f});
    series->m_rateCode = c.rateCode;
    series->m_inputCount = 1;
    // The start time matters to the date format alone; the other formats count from zero.
    ASSERT_TRUE(DateTimeSet(series->m_startTime, 2009, 4, 3, 12, 30, 15));
    const CsvTimeColumn time = MakeCsvTimeColumn(*series, c.axisUnit, false, c.suffix, LoggerKind::External);
    std::string cell;
    // The cell is appended to the text given, so that text has to start out empty.
    time.appendCell(cell, c.row);
    EXPECT_EQ(time.header, c.header);
    EXPECT_EQ(cell, c.cell);
}

// The time is the row times the sample interval. At 25 per second, row 2 is 2 / 25 = 0.08 s or 80
// ms. At one sample each ten seconds, row 9000 is 90000 s, which is 25 hours and isn't wrapped
// into a day. As a date, row 90 at one per minute adds 90 minutes to 12:30:15 and gives 14:00:15.
INSTANTIATE_TEST_SUITE_P(
    Units, CsvExportTimeCells,
    testing::Values(
        TimeCase{"ManualSamples", 0, 3, "(s)", 7, "Samples", "7"},
        TimeCase{"EverySecondInSeconds", 4, 3, "(s)", 12, "Time(s)", "12"},
        TimeCase{"TenPerSecondInSeconds", 5, 3, "(s)", 3, "Time(s)", "0.3"},
        TimeCase{"TwentyFivePerSecondInMilliseconds", 6, 2, "(ms)", 2, "Time(ms)", "80"},
        TimeCase{"TwentyFivePerSecondInSeconds", 6, 3, "(s)", 2, "Time(s)", "0.08"},
        TimeCase{"TwoThousandPerSecond", 9, 3, "(s)", 3, "Time(s)", "0.003"},
        // Clocks count from the start and are not limited to 60 minutes or 24 hours.
        TimeCase{"EveryMinuteOnTheMinuteClock", 2, 4, "(mm:ss)", 62, "Time(mm:ss)", "62:00"},
        TimeCase{"EverySecondOnTheMinuteClock", 4, 4, "(mm:ss)", 3725, "Time(mm:ss)", "62:05"},
        TimeCase{"EveryTenSecondsOnTheHourClock", 3, 5, "(hh:mm:ss)", 9000, "Time(hh:mm:ss)", "25:00:00"},
        TimeCase{"EveryMinuteAsADate", 2, 6, "(Date)", 90, "Time(Date)", "03/04/09 14:00:15"},
        TimeCase{"FastRateOnAClockCountsWholeSeconds", 7, 4, "(mm:ss)", 250, "Time(mm:ss)", "00:02"}),
    [](const testing::TestParamInfo<TimeCase>& c) { return std::string(c.param.name); });

TEST(CsvExportFile, ThatCannotBeWrittenLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.File("old.csv");
    std::ofstream(path, std::ios::binary) << "old";
    auto series = Named(MakeTimeSeries({1.0f}), "A", "V");
    const std::vector<const CDataSet*> sets = {series.get()};
    // The target folder doesn't exist, so the write fails before there is any file.
    EXPECT_FALSE(WriteCsvFile(dir.File("no such folder/new.csv"), sets, nullptr).ok());

    // A write that fails after its first piece: the file keeps the old bytes.
    std::vector<float> many(200000, 1.25f);
    // The series is long enough for its text to need more than one piece, which the failure below
    // depends on.
    auto big = Named(MakeTimeSeries(many), "Big", "V", 2);
    int pieces = 0;
    const std::vector<const CDataSet*> bigSets = {big.get()};
    const Status failed = WriteFileAtomicallyInPieces(path, [&](const AtomicFileSink& sink) -> Status {
        auto result = WriteCsv(bigSets, nullptr, [&](std::span<const std::uint8_t> piece) {
            // The first piece reaches the file's sink. The second is refused before it gets there,
            // because the comparison fails first.
            return ++pieces < 2 && sink(piece);
        });
        // The error has to be passed on: it tells the atomic write not to put the new content in
        // place of the old.
        return result.ok() ? Status{} : Status(Fail(result.error()));
    });
    EXPECT_FALSE(failed.ok());
    // The writer stops at the refusal and offers no third piece.
    EXPECT_EQ(pieces, 2);
    const auto bytes = ReadFileBytes(path);
    ASSERT_TRUE(bytes.ok() && bytes.value().has_value());
    EXPECT_EQ(std::string(bytes.value()->begin(), bytes.value()->end()), "old");

    // The same path can still be written after the failure, and a write that succeeds replaces the
    // old content completely.
    ASSERT_TRUE(WriteCsvFile(path, sets, nullptr).ok());
    const auto replaced = ReadFileBytes(path);
    EXPECT_EQ(std::string(replaced.value()->begin(), replaced.value()->end()), "A(V)\r\n1\r\n");
}

} // namespace
