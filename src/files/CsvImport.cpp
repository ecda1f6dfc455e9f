/*
 * Turns the bytes of a CSV file into a table of named columns with a sampling rate and a start
 * time. ReadCsvTable takes the header for the kind of time and the columns, then adds one value
 * per column for each data line. Of the time cells it keeps only those of the first two lines.
 * Their step goes to RateFromTimeStep, directly for numeric times or through RateFromClockTimes
 * for clock and date cells. The limits are checked before a line is stored, so an oversized file
 * ends in an error and not in a partial table.
 */
#include "files/CsvImport.h"

#include "files/CsvReader.h"
#include "format/MissingValue.h"
#include "format/SamplingRates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Relative to the interval: for 0.1 s, a step may be off by 0.00001 s.
constexpr double kRateTolerance = 1e-4;

// No two windows overlap, so their order does not matter; a new one should keep it that way, as
// the first match wins. A step of 0.00012 s gives model 7, one of 0.00016 s model 6.
constexpr CsvRateWindow kWindows[] = {
    {0.00004, 0.00006, 7},   {0.00011, 0.00013, 7},  {0.000171, 0.00018, 7}, {0.00022, 0.000235, 7},
    {0.00028, 0.0003, 7},    {0.00035, 0.00037, 7},  {0.000061, 0.00008, 6}, {0.00015, 0.00017, 6},
    {0.000236, 0.00025, 6},  {0.00031, 0.00033, 6},  {0.00038, 0.00041, 6},  {0.00048, 0.0005, 6},
};

CDateTimeValue PlaceholderStart() {
    CDateTimeValue start;
    DateTimeSet(start, 2002, 7, 18, 0, 0, 0);
    return start;
}

// Splits one data line into its fields, as far as the columns go: field 0 (the time) and the data
// fields; a field the line lacks is absent.
class FieldWalk {
public:
    explicit FieldWalk(std::string_view line) : m_line(line) {}
    // The next field, or false when the line has no more.
    bool Next(std::string_view& field) {
        // A comma at the very end opens no further field: "1,2," has two fields, while "1,,2" has
        // three with an empty one in the middle.
        if (m_at >= m_line.size()) {
            return false;
        }
        const char* start = m_line.data() + m_at;
        const void* comma = std::memchr(start, ',', m_line.size() - m_at);
        const std::size_t end = comma == nullptr ? m_line.size() : static_cast<const char*>(comma) - m_line.data();
        field = m_line.substr(m_at, end - m_at);
        m_at = comma == nullptr ? m_line.size() : end + 1;
        return true;
    }

private:
    std::string_view m_line;
    std::size_t m_at = 0;
};

// A data cell as a stored value: the float of its number, or MissingValue without one.
float CellValue(std::string_view field) {
    const auto value = ParseCsvValue(field);
    // ParseCsvValue refuses numbers beyond the float range, so this cast cannot overflow.
    return value ? static_cast<float>(*value) : MissingValue;
}

} // namespace

std::span<const CsvRateWindow> CsvRateWindows() {
    return kWindows;
}

std::int16_t RateFromTimeStep(double step, std::int16_t activeInputs, std::uint8_t& loggerModel,
                              std::int16_t kind, LoggerKind loggerKind) {
    if (step == 0.0) {
        return 0;
    }
    // The intervals and windows are in seconds, so a step of 100 ms must become 0.1 before it is
    // compared.
    if (kind == 2) {
        step *= 0.001;
    }
    // A match here leaves loggerModel as the caller set it; only the windows below change it.
    for (std::int16_t code = 1; code <= 13; ++code) {
        const double interval = GetRateDescriptor(code, activeInputs, loggerKind).interval;
        if (std::fabs(step - interval) <= kRateTolerance * interval) {
            return code;
        }
    }
    for (const CsvRateWindow& window : kWindows) {
        if (step >= window.low && step <= window.high) {
            loggerModel = window.loggerModel;
            return 10;
        }
    }
    return 0;
}

std::int16_t RateFromClockTimes(std::string_view time0, std::string_view time1, std::int16_t activeInputs,
                                std::uint8_t& loggerModel, std::int16_t kind, LoggerKind loggerKind,
                                const CDateTimeValue& today) {
    const CDateTimeValue t0 = ParseCsvTime(time0, kind, today);
    const CDateTimeValue t1 = ParseCsvTime(time1, kind, today);
    // Stays 0 when a cell is no valid time, which RateFromTimeStep turns into rate code 0.
    // "10:00:00" and "10:00:05" give a step of 5.
    std::int64_t seconds = 0;
    if (t0.status == kDateTimeValid && t1.status == kDateTimeValid) {
        seconds = (t1.ticks - t0.ticks) / 10'000'000;
    }
    return RateFromTimeStep(static_cast<double>(seconds), activeInputs, loggerModel, kind, loggerKind);
}

Result<std::optional<CsvTable>> ReadCsvTable(std::span<const std::uint8_t> bytes, LoggerKind loggerKind,
                                             const CDateTimeValue& today) {
    CCsvLineReader reader(bytes);
    const auto tooLong = [] {
        return Fail("A line of the file is longer than " + std::to_string(kMaxCsvLineBytes) + " bytes.");
    };
    std::string_view header;
    // True means that no line came. Failed() then tells a line that is too long from a file
    // without lines.
    if (reader.ReadCsvLine(header)) {
        if (reader.Failed()) {
            return tooLong();
        }
        return std::optional<CsvTable>();
    }
    // The first field is the time, so the number of commas is the number of data columns. A header
    // without a comma gives -1, so n is at least 1 from here on.
    const std::int32_t n = CountCsvSeparators(header);
    if (n < 0) {
        return std::optional<CsvTable>();
    }
    if (n > kMaxCsvColumns) {
        return Fail("The file has " + std::to_string(n) + " data columns; at most " +
                    std::to_string(kMaxCsvColumns) + " can be imported.");
    }

    CsvTable table;
    FieldWalk headerFields(header);
    std::string_view cell;
    (void)headerFields.Next(cell);
    table.timeKind = GetTimeColumnKind(HeaderCellUnit(cell));
    // The name ends at "(", so the second test is needed to keep a cell such as "Samples(s)" from
    // counting as the plain sample header.
    const bool samplesHeader = HeaderCellName(cell) == "Samples" && cell.find('(') == std::string_view::npos;
    table.columns.resize(static_cast<std::size_t>(n));
    // The header can have fewer fields than commas promise: "Time(s),A(V)," counts two columns,
    // and the second gets the placeholder name and unit.
    for (CsvColumn& column : table.columns) {
        if (headerFields.Next(cell)) {
            column.name = HeaderCellName(cell);
            column.unit = HeaderCellUnit(cell);
        } else {
            column.name = "???";
            column.unit = "????";
        }
        column.values = MakeFloatArray();
    }

    const bool clockTimes = table.timeKind >= 4 && table.timeKind <= 6;
    std::string clockText[2];
    double numericTime[2] = {0.0, 0.0};
    // Up to 8 columns the line limit decides; beyond that the limit on all values does, as 1000
    // columns allow 134217 lines.
    const std::int64_t maxLines = std::min<std::int64_t>(kMaxCsvLines, kMaxCsvValues / std::max(n, 1));
    std::string_view line;
    while (!reader.ReadCsvLine(line)) {
        const std::size_t index = table.lines;
        if (static_cast<std::int64_t>(index) >= maxLines) {
            return Fail("The file has more than " + std::to_string(maxLines) + " data lines of " +
                        std::to_string(n) + " values; that is more than can be imported.");
        }
        // The 2 added to the length stands for CR LF: 1000 bytes with a first line of 8 reserve
        // 101 values.
        if (index == 0) {
            // Room for as many lines as the file holds if the others are about as long as this one.
            const std::size_t estimate = std::min<std::size_t>(
                static_cast<std::size_t>(maxLines), bytes.size() / (line.size() + 2) + 1);
            for (CsvColumn& column : table.columns) {
                column.values->reserve(estimate);
            }
        }
        FieldWalk fields(line);
        std::string_view field;
        const bool hasTime = fields.Next(field);
        // Only the first two times matter for the rate. A numeric cell without a number counts as
        // 0.
        if (index < 2) {
            if (clockTimes) {
                clockText[index] = hasTime ? std::string(field) : std::string();
            } else {
                numericTime[index] = hasTime ? ParseCsvValue(field).value_or(0.0) : 0.0;
            }
        }
        // c runs on through both loops, so each column gets exactly one value per line and all
        // stay as long as table.lines. Fields beyond the last column are ignored.
        std::size_t c = 0;
        for (; c < table.columns.size() && fields.Next(field); ++c) {
            table.columns[c].values->push_back(CellValue(field));
        }
        for (; c < table.columns.size(); ++c) {
            table.columns[c].values->push_back(MissingValue);
        }
        ++table.lines;
    }
    // The loop also ends at a line that is too long; without this test the lines before it would
    // pass for the whole file.
    if (reader.Failed()) {
        return tooLong();
    }

    // Sample numbers rise by 1 and would otherwise be taken for times one unit apart. A single
    // line has no step at all.
    if (samplesHeader || table.lines < 2) {
        table.rateCode = 0;
    } else if (clockTimes) {
        table.rateCode = RateFromClockTimes(clockText[0], clockText[1], static_cast<std::int16_t>(n),
                                            table.loggerModel, table.timeKind, loggerKind, today);
    } else {
        table.rateCode = RateFromTimeStep(numericTime[1] - numericTime[0], static_cast<std::int16_t>(n),
                                          table.loggerModel, table.timeKind, loggerKind);
    }
    table.startTime = PlaceholderStart();
    // Independent of the rate: a valid first cell dates the data even when the rate code is 0.
    if (clockTimes && table.lines > 0) {
        const CDateTimeValue first = ParseCsvTime(clockText[0], table.timeKind, today);
        if (first.status == kDateTimeValid) {
            table.startTime = first;
        }
    }
    return std::optional<CsvTable>(std::move(table));
}
