/*
 * Checks the steps beneath the table import: cutting bytes into lines, taking one numbered field
 * from a line, reading a field as a number, text, header name or unit, and turning a clock cell
 * into a date and time. Lines are taken in order from a reader that holds its position and a
 * failure flag, and the flag is asked for after the last line. The field functions work on one
 * line at a time and separate a field that is empty from one that does not exist.
 */
#include "files/CsvReader.h"

#include "archive/TextEncoding.h"

#include "support/DateFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Collects lines until the reader reports that there are no more. The end of the bytes and an
// overlong line both stop the loop, so the failure flag is what tells them apart.
std::vector<std::string> Lines(const std::string& bytes, bool* failed = nullptr) {
    CCsvLineReader reader(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    std::vector<std::string> lines;
    std::string_view line;
    // ReadCsvLine returns true when it has no line to give, hence the negation.
    while (!reader.ReadCsvLine(line)) {
        // The view is copied into a string, so the collected lines do not depend on what the
        // reader does with its storage on the next call.
        lines.emplace_back(line);
    }
    if (failed != nullptr) {
        *failed = reader.Failed();
    }
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class CsvLines : public testing::TestWithParam<LineCase> {};

TEST_P(CsvLines, AreTheTextsBetweenLineEnds) {
    // Starts as true so that the check below also proves the flag was written.
    bool failed = true;
    EXPECT_EQ(Lines(GetParam().bytes, &failed), GetParam().lines);
    EXPECT_FALSE(failed);
}

// CR, LF and CRLF each end a line, and blank lines vanish. Literals with zero bytes need their
// length given, or the string would stop at the first zero. In the UTF-16 case the bytes after the
// CR are 0, LF, 0: a zero adds no character but does begin a line, so two empty lines appear there
// although blank lines are skipped elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Files, CsvLines,
    testing::Values(LineCase{"CrLf", "H\r\n1,2\r\n", {"H", "1,2"}},
                    LineCase{"LastLineWithoutLineEnd", "H\r\n7,8", {"H", "7,8"}},
                    // A one-character last line is data too.
                    LineCase{"OneCharacterLastLine", "H\r\n7", {"H", "7"}},
                    LineCase{"LoneCrAtTheEnd", "H\r\n1\r", {"H", "1"}},
                    LineCase{"BlankLinesAreSkipped", "H\r\n\r\n\r\n1\n\n2\r\n", {"H", "1", "2"}},
                    LineCase{"LineEndsBeforeTheFirstLine", "\r\n\nH\r\n", {"H"}},
                    LineCase{"CrOnly", "H\r1\r2", {"H", "1", "2"}},
                    LineCase{"ByteZeroIsDropped", std::string("1\0,2\0\r\n", 7), {"1,2"}},
                    // 255 is a character like any other (ÿ), not the end of the file.
                    LineCase{"Byte255IsACharacter",
                             "a\xFF"
                             "b\r\n\xFF\r\nc",
                             {"a\xFF"
                              "b",
                              "\xFF", "c"}},
                    // A UTF-16 file is read byte by byte as any other, and ends.
                    LineCase{"Utf16FileIsReadByteByByte",
                             std::string("\xFF\xFE"
                                         "T\0i\0\r\0\n\0",
                                         10),
                             {"\xFF\xFE"
                              "Ti",
                              "", ""}},
                    LineCase{"EmptyFile", "", {}}),
    [](const testing::TestParamInfo<LineCase>& c) { return std::string(c.param.name); });

TEST(CsvLines, LongerThanTheLimitStopTheReading) {
    const std::string longLine(kMaxCsvLineBytes + 1, '7');
    bool failed = false;
    // The line before the long one is kept, the long one is not returned in part, and the "1"
    // after it is never reached.
    EXPECT_EQ(Lines("H\r\n" + longLine + "\r\n1\r\n", &failed), std::vector<std::string>{"H"});
    EXPECT_TRUE(failed);
    // A line of exactly the limit is read. The flag is still true from the call before, so the
    // next check shows that it was reset.
    EXPECT_EQ(Lines(std::string(kMaxCsvLineBytes, '7'), &failed).size(), 1u);
    EXPECT_FALSE(failed);
}

struct FieldCase {
    std::string line;
    std::int32_t k;
    std::optional<std::string> field; // nullopt: the field does not exist
    double number;
    std::string name;
    std::string unit;
};

class CsvFields : public testing::TestWithParam<FieldCase> {};

TEST_P(CsvFields, ExistWhenTheLineGoesOnAfterTheirSeparator) {
    const FieldCase& c = GetParam();
    const auto field = GetCsvField(c.line, c.k);
    // The field is copied into an optional string so that a missing field and an empty one compare
    // as different.
    EXPECT_EQ(field ? std::optional<std::string>(*field) : std::nullopt, c.field);
    EXPECT_EQ(GetCsvNumber(c.line, c.k), c.number);
    // The file's text is Windows-1252 and the result UTF-8, so the byte 0xB0 comes out as the two
    // bytes of the degree sign. A missing field gives an empty text here, not question marks.
    EXPECT_EQ(GetCsvText(c.line, c.k), Windows1252ToUtf8(c.field.value_or("")));
    EXPECT_EQ(GetHeaderName(c.line, c.k), c.name);
    EXPECT_EQ(GetHeaderUnit(c.line, c.k), c.unit);
}

// In "1.5,,3" field 1 is empty but exists, because the line goes on after its separator; in
// "1.5,2," field 2 does not exist, because nothing follows. A name ends at the first parenthesis
// with its spaces kept, so "Volts ((V))" gives "Volts " and "V". The field 0.1 is expected as the
// double nearest to the float 0.1f, not as 0.1 itself.
INSTANTIATE_TEST_SUITE_P(Lines, CsvFields,
                         testing::Values(FieldCase{"1.5,,3", 0, "1.5", 1.5, "1.5", ""},
                                         FieldCase{"1.5,,3", 1, "", 0.0, "", ""},
                                         FieldCase{"1.5,,3", 2, "3", 3.0, "3", ""},
                                         FieldCase{"1.5,,3", 3, std::nullopt, kCsvNoField, "???", "????"},
                                         FieldCase{"1.5,2,", 2, std::nullopt, kCsvNoField, "???", "????"},
                                         FieldCase{"", 0, std::nullopt, kCsvNoField, "???", "????"},
                                         FieldCase{",5", 0, "", 0.0, "", ""},
                                         FieldCase{"N/A,12abc", 0, "N/A", 0.0, "N/A", ""},
                                         FieldCase{"N/A,12abc", 1, "12abc", 12.0, "12abc", ""},
                                         // A number is rounded to float precision.
                                         FieldCase{"0.1", 0, "0.1", static_cast<double>(0.1f), "0.1", ""},
                                         FieldCase{"Temperature(\xB0"
                                                   "C),x",
                                                   0,
                                                   "Temperature(\xB0"
                                                   "C)",
                                                   0.0, "Temperature",
                                                   "\u00B0"
                                                   "C"},
                                         FieldCase{"Time(mm:ss)", 0, "Time(mm:ss)", 0.0, "Time", "mm:ss"},
                                         FieldCase{"Samples,a", 0, "Samples", 0.0, "Samples", ""},
                                         FieldCase{"Volts ((V))", 0, "Volts ((V))", 0.0, "Volts ", "V"},
                                         FieldCase{"(()),b", 0, "(())", 0.0, "", ""}));

// No value here means that no number could be read, which GetCsvNumber above turns into 0.0 for a
// field that exists.
struct NumberCase {
    std::string field;
    std::optional<double> value;
};

class CsvNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(CsvNumbers, ReadAsTheCLibraryReadsThemWithoutItsLocale) {
    EXPECT_EQ(ParseCsvValue(GetParam().field), GetParam().value) << GetParam().field;
}

// Reading stops at the first character that cannot belong to the number, so "2,5" is 2 and "0x10"
// is 0. The value 1e39 would fit a double but is above the largest float, about 3.4e38, and so
// counts as no value, as do the words inf and nan. The 0.01 is compared as a double: rounding to
// float is not done at this level.
INSTANTIATE_TEST_SUITE_P(Texts, CsvNumbers,
                         testing::Values(NumberCase{"2.5", 2.5}, NumberCase{" \t-2.5", -2.5},
                                         NumberCase{"+3", 3.0}, NumberCase{"1e3", 1000.0},
                                         NumberCase{"1E-2x", 0.01}, NumberCase{".5", 0.5},
                                         NumberCase{"12abc", 12.0}, NumberCase{"2,5", 2.0},
                                         NumberCase{"N/A", std::nullopt}, NumberCase{"", std::nullopt},
                                         NumberCase{"+-1", std::nullopt}, NumberCase{"-", std::nullopt},
                                         NumberCase{"inf", std::nullopt}, NumberCase{"nan", std::nullopt},
                                         NumberCase{"1e39", std::nullopt}, NumberCase{"1e400", std::nullopt},
                                         NumberCase{"0x10", 0.0}));

// A trailing separator counts, so "a,b," gives 2 although no field 2 exists in it. Without any
// separator the answer is -1 and not 0, which callers must not take as a count.
TEST(CsvSeparators, AreCountedOrMinusOneWithoutAny) {
    EXPECT_EQ(CountCsvSeparators("a,b,c"), 2);
    EXPECT_EQ(CountCsvSeparators("a,b,"), 2);
    EXPECT_EQ(CountCsvSeparators("abc"), -1);
    EXPECT_EQ(CountCsvSeparators(""), -1);
}

// The comparison respects case and takes the whole unit: "MS", "date" and "min" match nothing and
// fall back to 3, the kind for seconds.
TEST(CsvTimeColumnKind, FollowsTheUnitExactly) {
    const std::vector<std::pair<std::string, std::int16_t>> cases = {
        {"ms", 2}, {"s", 3},    {"mm:ss", 4}, {"hh:mm:ss", 5}, {"Date", 6},
        {"MS", 3}, {"date", 3}, {"", 3},      {"min", 3}};
    for (const auto& [unit, kind] : cases) {
        EXPECT_EQ(GetTimeColumnKind(unit), kind) << unit;
    }
}

struct ClockCase {
    std::string text;
    std::int16_t kind;
    std::optional<DateTimeFields> when; // nullopt: invalid
};

class CsvClockCells : public testing::TestWithParam<ClockCase> {};

TEST_P(CsvClockCells, GiveTheDateAndTimeTheyName) {
    const ClockCase& c = GetParam();
    CDateTimeValue today;
    // The time of day is neither zero nor equal to a tested time, so a result that wrongly kept it
    // would show.
    ASSERT_TRUE(DateTimeSet(today, 2026, 12, 17, 10, 57, 18));
    const CDateTimeValue value = ParseCsvTime(c.text, c.kind, today);
    if (!c.when) {
        // For an invalid cell the status alone is checked; its ticks carry no meaning for the
        // test.
        EXPECT_EQ(value.status, kDateTimeInvalid) << c.text;
        return;
    }
    ASSERT_EQ(value.status, kDateTimeValid) << c.text;
    EXPECT_EQ(value.ticks, DateTimeToTicks(*c.when).value()) << c.text;
}

// Dates are read day first, and the space before the time may be absent. Clock parts may run over:
// 62:05 is 1 h 2 min 5 s, and 25:00:00 is 1 o'clock on the next day. An empty clock cell means
// midnight today, but an empty date cell is invalid, since there is no day to fall back on. Kinds
// 2 and 3 are plain numbers, so clock text under them is invalid.
INSTANTIATE_TEST_SUITE_P(
    Cells, CsvClockCells,
    testing::Values(ClockCase{"03/04/09 12:30:15", 6, Fields(2009, 4, 3, 12, 30, 15)},
                    ClockCase{"03-04-2009 12:30", 6, Fields(2009, 4, 3, 12, 30, 0)},
                    ClockCase{"03/04/0912:30:15", 6, Fields(2009, 4, 3, 12, 30, 15)},
                    ClockCase{"05:07", 4, Fields(2026, 12, 17, 0, 5, 7)},
                    ClockCase{"62:05", 4, Fields(2026, 12, 17, 1, 2, 5)},
                    ClockCase{"5", 4, Fields(2026, 12, 17, 0, 5, 0)},
                    ClockCase{"12:30:15:250", 5, Fields(2026, 12, 17, 12, 30, 15, 250)},
                    ClockCase{"25:00:00", 5, Fields(2026, 12, 18, 1, 0, 0)},
                    ClockCase{"", 5, Fields(2026, 12, 17, 0, 0, 0)},
                    ClockCase{"1/2/3", 6, Fields(2003, 2, 1, 1, 0, 0)},
                    ClockCase{"31/13/09 00:00:00", 6, std::nullopt}, ClockCase{"", 6, std::nullopt},
                    ClockCase{"1e12:00:00", 5, std::nullopt}, ClockCase{"00:1e20", 5, std::nullopt},
                    ClockCase{"12:30:15", 3, std::nullopt}, ClockCase{"12:30:15", 2, std::nullopt}));

} // namespace
