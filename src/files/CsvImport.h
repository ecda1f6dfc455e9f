#pragma once

#include "data/FloatArray.h"
#include "format/DateTimeValue.h"
#include "format/LoggerKind.h"
#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The CSV import's reading of a file: the header names the time column (its unit gives the kind of
// time) and one data column per further cell; every further line is one sample. The sampling rate is
// taken from the step between the first two times. See CsvReader.h for lines, fields and cells.

// At most this many data columns, data lines and values in all: each column becomes a data series,
// whose sample numbers stay exact in a float up to 2^24, and the values of a file must fit memory.
inline constexpr std::int32_t kMaxCsvColumns = 1000;
inline constexpr std::int64_t kMaxCsvLines = std::int64_t{1} << 24;
inline constexpr std::int64_t kMaxCsvValues = std::int64_t{1} << 27;

// The windows of time steps, in seconds, that the built-in logger's highest rate (rate code 10) gives;
// each carries the logger model it belongs to. Both ends count.
struct CsvRateWindow {
    double low;
    double high;
    std::uint8_t loggerModel;
};
[[nodiscard]] std::span<const CsvRateWindow> CsvRateWindows();

// The rate code of a time step between two samples (milliseconds for kind 2, else seconds): 0 for a
// step of 0; else the first of the rate codes 1 to 13 whose interval (for activeInputs inputs) the
// step matches to a part in 10^4; else 10 when the step lies in one of the windows above, which also
// sets loggerModel; else 0, manual sampling, for a step that matches no rate (a time that does not
// rise, say).
[[nodiscard]] std::int16_t RateFromTimeStep(double step, std::int16_t activeInputs, std::uint8_t& loggerModel,
                                            std::int16_t kind, LoggerKind loggerKind);

// The rate code of two clock or date cells (kinds 4, 5, 6): the step is the whole seconds between
// them, 0 when either is not a valid time.
[[nodiscard]] std::int16_t RateFromClockTimes(std::string_view time0, std::string_view time1,
                                              std::int16_t activeInputs, std::uint8_t& loggerModel,
                                              std::int16_t kind, LoggerKind loggerKind,
                                              const CDateTimeValue& today);

// One data column of the file.
struct CsvColumn {
    std::string name; // UTF-8, from its header cell
    std::string unit;
    // One value per data line; MissingValue where the line has no number for it (an empty cell,
    // "N/A", a cell the line lacks).
    FloatArrayPtr values;
};

// What a file gave, ready to become one folder of data series.
struct CsvTable {
    std::int16_t timeKind = 3; // an AxisTimeUnit code: 2 ms, 3 s, 4 mm:ss, 5 hh:mm:ss, 6 date
    std::vector<CsvColumn> columns;
    std::size_t lines = 0; // data lines
    std::int16_t rateCode = 0;
    std::uint8_t loggerModel = 6;
    // The first clock or date cell; 2002-07-18 00:00:00 for numeric times or when that cell is no
    // valid time.
    CDateTimeValue startTime;
};

// Reads a whole file. std::nullopt when it has nothing to import: no line at all, or a header without
// a comma. An error, with a sentence for the user, when it is more than the limits above allow (a
// line longer than kMaxCsvLineBytes, too many columns, lines or values). today dates the clock cells.
[[nodiscard]] Result<std::optional<CsvTable>> ReadCsvTable(std::span<const std::uint8_t> bytes,
                                                           LoggerKind loggerKind, const CDateTimeValue& today);
