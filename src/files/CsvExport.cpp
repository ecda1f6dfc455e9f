/*
 * Turns data series into CSV text by walking the line numbers once. WriteCsv first scans the X
 * values to learn how many lines there are, then writes the header and, for each line, the time
 * cell and one cell per series, found by a cursor that only moves forward. The text gathers in a
 * CsvSink, which hands it on in large pieces. CsvText and WriteCsvFile both run WriteCsv and
 * differ only in the sink: a string in memory or an atomic file write. MakeCsvTimeColumn is called
 * beforehand when a time column is wanted.
 */
#include "files/CsvExport.h"

#include "archive/TextEncoding.h"
#include "data/DataSet.h"
#include "format/DateTimeValue.h"
#include "format/NumberFormat.h"
#include "format/SamplingRates.h"
#include "format/TimeUnits.h"
#include "format/Units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::size_t kPieceBytes = 1 << 20;

// The decimals a time needs for its sample interval: 4 below 1 ms, 3 below 10 ms, 2 below 100 ms,
// else 1; the interval is taken as a float, as the axis takes it.
int TimeDecimals(double interval) {
    const float value = static_cast<float>(interval);
    // span is ten intervals, so both tests of a pair draw the same limit apart from float
    // rounding. An interval of 0.005 passes the first pair and stops at the second with 3
    // decimals.
    const float span = value * 10.0f;
    if (value < 0.001f || span < 0.01f) {
        return 4;
    }
    if (value < 0.01f || span < 0.1f) {
        return 3;
    }
    if (value < 0.1f || span < 1.0f) {
        return 2;
    }
    return 1;
}

void AppendInteger(std::string& out, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
    // room and its error needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Pads to two digits but never cuts: 7 gives "07" and 125 gives "125". Values are expected to be 0
// or more.
void AppendTwoDigits(std::string& out, std::int64_t value) {
    if (value < 10) {
        out.push_back('0');
    }
    AppendInteger(out, value);
}

// Whole seconds from the start to sample row: the rate's display unit moves one field of the
// start time by the cut-off count of its units.
std::int64_t SecondsAfterStart(const RateDescriptor& rate, std::int32_t row) {
    const double samples = static_cast<double>(row);
    switch (rate.timeUnit) {
    case RateTimeUnit::Milliseconds:
        // The product is cut, not rounded: at an interval of 0.25 s, row 7 is 1.75 s and gives 1.
        // For minutes and hours the cut comes before the factor, so the result moves in whole
        // minutes or hours.
        return static_cast<std::int64_t>(samples * rate.interval);
    case RateTimeUnit::Seconds:
        return static_cast<std::int64_t>(samples * rate.displayValue);
    case RateTimeUnit::Minutes:
        return 60 * static_cast<std::int64_t>(samples * rate.displayValue);
    case RateTimeUnit::Hours:
        return 3600 * static_cast<std::int64_t>(samples * rate.displayValue);
    default:
        return 0;
    }
}

// A name or a unit as one header cell: nothing in it may end the cell or the line.
std::string HeaderPart(std::string text) {
    // Works byte by byte, which is fine in UTF-8: the bytes of a multi-byte character never equal
    // an ASCII comma, CR or LF.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == ',' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

// One series during the export. cursor is the index of the first value neither written nor counted
// yet. x only views the X values, so they must stay in place until the export ends.
struct Column {
    const CDataSet* set;
    std::span<const float> x;
    std::size_t cursor = 0;
    int decimals;
    bool exponentForm;
};

// Buffers the text between the writer and the sink. A failure sticks: after the sink refuses a
// piece, no other is offered. The sink is held by reference and must outlive this object.
class CsvSink {
public:
    // The extra 4096 bytes take the end of the line that crosses the piece size, so the buffer
    // seldom has to grow.
    explicit CsvSink(const AtomicFileSink& sink) : m_sink(sink) { m_text.reserve(kPieceBytes + 4096); }
    std::string& Text() { return m_text; }
    // Hands the text on once it makes a piece, or at the end.
    bool Flush(bool last) {
        // With last set, the rest goes out whatever its size, even when it is empty.
        if (m_failed || (!last && m_text.size() < kPieceBytes)) {
            return !m_failed;
        }
        m_failed = !m_sink(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(m_text.data()),
                                                         m_text.size()));
        m_text.clear();
        return !m_failed;
    }

private:
    const AtomicFileSink& m_sink;
    std::string m_text;
    bool m_failed = false;
};

// The line of the value at the cursor, skipping (and counting) the values before it that have none.
std::optional<std::int64_t> LineAtCursor(Column& column, std::int64_t line, std::int64_t& unplaced) {
    while (column.cursor < column.x.size()) {
        const float x = column.x[column.cursor];
        // The test must come before the cast, since casting a float that does not fit is
        // undefined. It is false for NaN, and the upper bound is exactly 2^24: 16777215 passes,
        // 16777216 does not.
        if (x >= 0.0f && x < static_cast<float>(kMaxCsvRow) + 1.0f) {
            const auto at = static_cast<std::int64_t>(x);
            if (at >= line) {
                return at;
            }
        }
        ++unplaced;
        ++column.cursor;
    }
    return std::nullopt;
}

} // namespace

CsvTimeColumn MakeCsvTimeColumn(const CDataSet& first, std::int16_t axisUnit, bool exponentForm,
                                const std::string& unitSuffix, LoggerKind kind) {
    if (first.m_rateCode == 0) {
        return {"Samples", [](std::string& out, std::int32_t row) { AppendInteger(out, row); }};
    }
    const RateDescriptor rate = GetRateDescriptor(first.m_rateCode, first.m_inputCount, kind);
    // The cell functions capture copies of the rate and the start time, so the column stays usable
    // after first is gone.
    const CDateTimeValue start = first.m_startTime;
    std::function<void(std::string&, std::int32_t)> cell;
    switch (static_cast<AxisTimeUnit>(axisUnit)) {
    case AxisTimeUnit::HoursClock:
        cell = [rate](std::string& out, std::int32_t row) {
            const std::int64_t seconds = SecondsAfterStart(rate, row);
            // Hours do not wrap at 24: 90000 seconds read "25:00:00". The minutes clock likewise
            // runs past 59, so 3700 seconds read "61:40".
            AppendTwoDigits(out, seconds / 3600);
            out.push_back(':');
            AppendTwoDigits(out, seconds / 60 % 60);
            out.push_back(':');
            AppendTwoDigits(out, seconds % 60);
        };
        break;
    case AxisTimeUnit::MinutesClock:
        cell = [rate](std::string& out, std::int32_t row) {
            const std::int64_t seconds = SecondsAfterStart(rate, row);
            AppendTwoDigits(out, seconds / 60);
            out.push_back(':');
            AppendTwoDigits(out, seconds % 60);
        };
        break;
    case AxisTimeUnit::Date:
        cell = [rate, start](std::string& out, std::int32_t row) {
            // Whole seconds of the start, as the clock fields are set again from them.
            CDateTimeValue at = start;
            at.ticks = at.ticks - at.ticks % kTicksPerSecond + SecondsAfterStart(rate, row) * kTicksPerSecond;
            out += FormatDateTimeSlashes(at);
        };
        break;
    default: {
        // Each time is row times factor in double, rounded to float only for the text, so no error
        // adds up from line to line.
        const double factor = TimeUnitFactor(static_cast<std::int16_t>(rate.timeUnit), axisUnit) * rate.displayValue;
        const int decimals = TimeDecimals(rate.interval);
        cell = [factor, decimals, exponentForm](std::string& out, std::int32_t row) {
            out += FormatNumber(static_cast<float>(static_cast<double>(row) * factor), decimals, false, exponentForm);
        };
        break;
    }
    }
    return {"Time" + unitSuffix, std::move(cell)};
}

Result<CsvExportCounts> WriteCsv(std::span<const CDataSet* const> sets, const CsvTimeColumn* time,
                                 const AtomicFileSink& sink) {
    std::vector<Column> columns;
    std::int64_t lines = 0;
    for (const CDataSet* set : sets) {
        if (set == nullptr) {
            continue;
        }
        Column column{set, set->XValues(), 0, set->m_decimals, set->m_scientific != 0};
        // All X values are scanned, since nothing here requires them to rise. The highest usable
        // one sets the count: X from 0 to 9 gives 10 lines, and no usable X leaves the header
        // alone.
        for (const float x : column.x) {
            if (x >= 0.0f && x < static_cast<float>(kMaxCsvRow) + 1.0f) {
                lines = std::max<std::int64_t>(lines, static_cast<std::int64_t>(x) + 1);
            }
        }
        columns.push_back(column);
    }

    CsvSink out(sink);
    std::string& text = out.Text();
    std::string header;
    if (time != nullptr) {
        header = HeaderPart(time->header);
        if (!columns.empty()) {
            header += ',';
        }
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const CDataSet& set = *columns[c].set;
        header += HeaderPart(set.m_name) + "(" + UnitPrefixText(set.m_unitPrefix) + HeaderPart(set.m_unit) + ")";
        if (c + 1 < columns.size()) {
            header += ',';
        }
    }
    // The header is put together in UTF-8 and converted once, as a whole.
    text += Utf8ToWindows1252(header);
    text += "\r\n";

    CsvExportCounts counts;
    counts.lines = lines;
    for (std::int64_t line = 0; line < lines; ++line) {
        if (time != nullptr) {
            // Time cells are digits and separators, the same in UTF-8 and Windows-1252.
            time->appendCell(text, static_cast<std::int32_t>(line));
            if (!columns.empty()) {
                text += ',';
            }
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            Column& column = columns[c];
            // LineAtCursor may return a later line or nothing. Neither equals line, so the cell
            // stays empty and the cursor keeps its place.
            if (LineAtCursor(column, line, counts.unplaced) == line) {
                const float value = column.set->GetY(static_cast<std::int32_t>(column.cursor));
                text += FormatNumber(value, column.decimals, false, column.exponentForm);
                ++column.cursor;
            }
            if (c + 1 < columns.size()) {
                text += ',';
            }
        }
        text += "\r\n";
        // Checked after whole lines only, so a piece always ends at a line end.
        if (!out.Flush(false)) {
            return Fail("The CSV file could not be written");
        }
    }
    for (const Column& column : columns) {
        counts.unplaced += static_cast<std::int64_t>(column.x.size() - column.cursor);
    }
    if (!out.Flush(true)) {
        return Fail("The CSV file could not be written");
    }
    return counts;
}

std::string CsvText(std::span<const CDataSet* const> sets, const CsvTimeColumn* time) {
    std::string bytes;
    // This sink never refuses a piece, so WriteCsv has no failure to report and its result can be
    // dropped.
    const AtomicFileSink append = [&bytes](std::span<const std::uint8_t> piece) {
        bytes.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        return true;
    };
    (void)WriteCsv(sets, time, append);
    return bytes;
}

Result<CsvExportCounts> WriteCsvFile(const std::string& path, std::span<const CDataSet* const> sets,
                                     const CsvTimeColumn* time) {
    // Filled inside the callback, but returned only when the file write as a whole has succeeded.
    CsvExportCounts counts;
    const Status written = WriteFileAtomicallyInPieces(path, [&](const AtomicFileSink& sink) -> Status {
        auto result = WriteCsv(sets, time, sink);
        if (!result.ok()) {
            return Fail(result.error());
        }
        counts = result.value();
        return {};
    });
    if (!written.ok()) {
        return Fail(written.error());
    }
    return counts;
}
