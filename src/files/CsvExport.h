#pragma once

#include "format/LoggerKind.h"
#include "platform/AtomicFile.h"
#include "platform/Result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class CDataSet;

// The CSV export: data series as comma-separated Windows-1252 text with CR LF line ends, the format
// that the CSV import reads back.
//
// Line 1 is the header: the time column's cell when there is one, then per data series its name, "(",
// its unit prefix's text, its unit and ")" ("Temperature(°C)", "Voltage(mV)"). There is no quoting:
// commas, CR and LF in names and units become blanks. Every further line is one sample number j from
// 0: the time cell of j, then per data series the value of its sample whose X, cut to a whole number,
// is j (as GetY gives it, with the series' decimals and exponent form; a missing value is "N/A"), or
// an empty cell. The lines run to the largest whole X of the values (the sample count, for recorded
// data), so that every value with an X from 0 to kMaxCsvRow has its line, the values of cropped data
// too. A value that finds no line (X negative, too large, not a number, or a second value on the
// same line) is not written and is counted. Null entries of the list get no cell.

// The largest sample number a line stands for: sample numbers are exact in a float up to here.
inline constexpr std::int32_t kMaxCsvRow = (1 << 24) - 1;

// The first cell of the header and of each line.
struct CsvTimeColumn {
    std::string header; // UTF-8
    // Appends the time cell of sample number row (ASCII).
    std::function<void(std::string& out, std::int32_t row)> appendCell;
};

// The time column for data recorded like first, as the X axis shows time in axisUnit (an
// AxisTimeUnit code: numbers of seconds or milliseconds, "mm:ss" and "hh:mm:ss" clocks from the
// start, or the date and time of day), numbers with the decimals the sample interval needs and the
// given exponent form. At manual rate (rate code 0) it is "Samples" with the sample number.
// unitSuffix is the axis unit's text in parentheses ("(s)") that follows "Time" in the header.
[[nodiscard]] CsvTimeColumn MakeCsvTimeColumn(const CDataSet& first, std::int16_t axisUnit, bool exponentForm,
                                              const std::string& unitSuffix, LoggerKind kind);

struct CsvExportCounts {
    std::int64_t lines = 0;    // data lines, after the header
    std::int64_t unplaced = 0; // values that found no line
};

// Hands the export to sink a piece at a time; stops with the sink's failure.
[[nodiscard]] Result<CsvExportCounts> WriteCsv(std::span<const CDataSet* const> sets, const CsvTimeColumn* time,
                                               const AtomicFileSink& sink);
// The whole export as bytes, for callers that keep it in memory.
[[nodiscard]] std::string CsvText(std::span<const CDataSet* const> sets, const CsvTimeColumn* time);
// Writes the export to path, replacing the file atomically: on failure the old file stays whole.
[[nodiscard]] Result<CsvExportCounts> WriteCsvFile(const std::string& path, std::span<const CDataSet* const> sets,
                                                   const CsvTimeColumn* time);
