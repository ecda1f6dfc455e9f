#pragma once

#include "format/DateTimeValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The small readers of CSV files: lines, fields, numbers, header cells and time cells. They take any
// bytes; nothing here reads outside the line it is given.
//
// A line is the text between line ends, its bytes Windows-1252 characters; byte 0 is dropped, CR and
// LF end the line, and runs of them (empty lines) are skipped. Every other byte, 255 included, is a
// character of the line. A field is the text between separators: field 0 starts the line, field k
// starts after the k-th separator and exists when the line goes on after it (an empty field between
// two separators exists; a line ending in a separator has no field after it).

// Lines longer than this are refused: no CSV file of data needs them.
inline constexpr std::size_t kMaxCsvLineBytes = std::size_t{1} << 20;

// The value of a field that the line lacks, as GetCsvNumber gives it.
inline constexpr double kCsvNoField = -999999.0;

// Reads the lines of a file held whole in memory (which must outlive the reader).
class CCsvLineReader {
public:
    explicit CCsvLineReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // The next line, without its line end and without bytes 0; valid until the next call. Returns
    // true, with no line, at the end of the file, and also once a line is longer than
    // kMaxCsvLineBytes (Failed() then says so). A last line without a line end is delivered.
    bool ReadCsvLine(std::string_view& line);

    [[nodiscard]] bool Failed() const { return m_failed; }
    // The number of lines delivered so far.
    [[nodiscard]] std::size_t LineCount() const { return m_lines; }
    [[nodiscard]] std::size_t Position() const { return m_position; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    std::size_t m_lines = 0;
    bool m_failed = false;
    std::string m_scratch; // a line that had bytes 0 in it
};

// The number of separators in the line; -1 when there is none.
[[nodiscard]] std::int32_t CountCsvSeparators(std::string_view line, char separator = ',');

// Field k of the line, or std::nullopt when it does not exist.
[[nodiscard]] std::optional<std::string_view> GetCsvField(std::string_view line, std::int32_t k,
                                                          char separator = ',');

// A field read as the C library's string-to-double conversion in the "C" locale reads it: leading
// blanks skipped, a sign, the longest number there, whatever follows ignored ("12abc" is 12). No
// number at all, and a value that is not finite or beyond a float's range ("inf", "nan", "1e39"),
// give std::nullopt.
[[nodiscard]] std::optional<double> ParseCsvValue(std::string_view field);

// Field k as a number rounded to float precision: 0 when the field holds no number, kCsvNoField
// when it does not exist.
[[nodiscard]] double GetCsvNumber(std::string_view line, std::int32_t k, char separator = ',');

// Field k as UTF-8 text; empty when it does not exist.
[[nodiscard]] std::string GetCsvText(std::string_view line, std::int32_t k);

// A header cell has the form name(unit). The name is the text before its first "(", the whole field
// when it has none, "???" when field k does not exist. The unit is the text after that "(" without
// the "(" that follow it and the ")" at its end: empty without a "(", "????" when the field does not
// exist. Spaces are kept. Both as UTF-8.
[[nodiscard]] std::string GetHeaderName(std::string_view line, std::int32_t k);
[[nodiscard]] std::string GetHeaderUnit(std::string_view line, std::int32_t k);
// The same on one header cell.
[[nodiscard]] std::string HeaderCellName(std::string_view field);
[[nodiscard]] std::string HeaderCellUnit(std::string_view field);

// The time-column kind of the first header cell's unit, an AxisTimeUnit code, case counting:
// "ms" 2, "s" 3, "mm:ss" 4, "hh:mm:ss" 5, "Date" 6; any other text, the empty one too, 3.
[[nodiscard]] std::int16_t GetTimeColumnKind(std::string_view unit);

// The date and time of a clock or date cell. Kind 6: "date time" split at the first blank, else the
// first and the last 8 characters; kind 5: "hh:mm:ss[:ms]" of today; kind 4: "mm:ss" of today at hour
// 0. A date is day, month and year separated by "-" when it has one, else by "/"; a year below 100
// is in the 2000s. A field the text lacks counts as 0. Any other kind, a field beyond ±10^9 or a
// date that DateTimeSet refuses gives an invalid value.
[[nodiscard]] CDateTimeValue ParseCsvTime(std::string_view text, std::int16_t kind, const CDateTimeValue& today);
