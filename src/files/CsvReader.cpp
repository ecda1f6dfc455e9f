/*
 * Cuts the bytes of a CSV file into lines and fields and reads cells as numbers, texts or times.
 * CCsvLineReader moves through the bytes and hands out views, into the file's bytes or into its
 * scratch buffer. The functions for single fields find their place through FindField.
 * ParseCsvValue holds the one rule for what a number is, and the parts of a time go through it
 * too. Cutting is done on the raw Windows-1252 bytes, and only the finished name, unit or text is
 * converted to UTF-8.
 */
#include "files/CsvReader.h"

#include "archive/TextEncoding.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool IsLineEnd(std::uint8_t byte) {
    return byte == '\r' || byte == '\n';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Field k's start and end in the line; start is npos when the field does not exist.
struct FieldBounds {
    std::size_t start = std::string_view::npos;
    std::size_t end = 0;
};

// A field can exist and be empty: field 1 of "a,,b" starts and ends at 2. After a final separator
// there is no field, so "a,b," has no field 2, and an empty line has no field 0.
FieldBounds FindField(std::string_view line, std::int32_t k, char separator) {
    std::size_t start = 0;
    for (std::int32_t field = 0; start < line.size(); ++field) {
        const std::size_t next = line.find(separator, start);
        const std::size_t end = next == std::string_view::npos ? line.size() : next;
        if (field == k) {
            return {start, end};
        }
        if (next == std::string_view::npos) {
            break;
        }
        start = next + 1;
    }
    return {};
}

// A number field of a time cell: its whole-number part, or nullopt beyond ±10^9.
std::optional<std::int32_t> TimeField(std::string_view text, std::size_t index, char separator) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t next = text.find(separator, start);
        // A missing part counts as 0, so "12:30" has 0 seconds. Text without a number counts as 0
        // as well.
        if (next == std::string_view::npos) {
            return 0;
        }
        start = next + 1;
    }
    const std::size_t end = std::min(text.find(separator, start), text.size());
    const double value = ParseCsvValue(text.substr(start, end - start)).value_or(0.0);
    // Keeps the cast below within the range of a 32-bit integer, outside which it would be
    // undefined.
    if (!(std::fabs(value) < 1e9)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Characters [first, first + count) of text, as far as it has them.
std::string_view Characters(std::string_view text, std::size_t first, std::size_t count) {
    // substr throws when first lies beyond the end, so short texts are caught here.
    if (first >= text.size()) {
        return {};
    }
    return text.substr(first, count);
}

void AppendTwoDigits(std::string& out, std::int32_t value) {
    if (value < 10) {
        out.push_back('0');
    }
    out += std::to_string(value);
}

} // namespace

// Returns true when there is no line, at the end or after a failure, and false when line was set.
// A line that went through m_scratch is valid only until the next call.
bool CCsvLineReader::ReadCsvLine(std::string_view& line) {
    const std::size_t size = m_bytes.size();
    const std::uint8_t* data = m_bytes.data();
    // Skips the whole run of CR and LF, so CR LF, CR and LF all end a line alike and empty lines
    // never reach the caller.
    while (m_position < size && IsLineEnd(data[m_position])) {
        ++m_position;
    }
    if (m_failed || m_position >= size) {
        line = {};
        return true;
    }
    const std::size_t start = m_position;
    bool hasZero = false;
    std::size_t end = start;
    while (end < size) {
        const std::uint8_t byte = data[end];
        if (byte == '\r' || byte == '\n') {
            break;
        }
        hasZero = hasZero || byte == 0;
        ++end;
    }
    // The length counts zero bytes too, as they are dropped only later. Once m_failed is set,
    // every later call returns true.
    if (end - start > kMaxCsvLineBytes) {
        m_failed = true;
        line = {};
        return true;
    }
    m_position = end;
    ++m_lines;
    line = AsText(m_bytes.subspan(start, end - start));
    // Zero bytes are left out of the line. Only lines that have them are copied; the others stay
    // views of the file.
    if (hasZero) {
        m_scratch.clear();
        for (const char c : line) {
            if (c != '\0') {
                m_scratch.push_back(c);
            }
        }
        line = m_scratch;
    }
    return false;
}

std::int32_t CountCsvSeparators(std::string_view line, char separator) {
    std::int32_t count = 0;
    for (const char c : line) {
        count += c == separator ? 1 : 0;
    }
    // No separator gives -1 and not 0, which sets a line without columns apart.
    return count == 0 ? -1 : count;
}

std::optional<std::string_view> GetCsvField(std::string_view line, std::int32_t k, char separator) {
    const FieldBounds field = FindField(line, k, separator);
    if (field.start == std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(field.start, field.end - field.start);
}

std::optional<double> ParseCsvValue(std::string_view field) {
    std::size_t at = 0;
    // from_chars takes neither leading blanks nor a plus sign, so both are skipped here.
    while (at < field.size() && IsBlank(field[at])) {
        ++at;
    }
    if (at < field.size() && field[at] == '+') {
        ++at;
        // Without this test "+-5" would be read as -5, because from_chars accepts the minus.
        if (at < field.size() && (field[at] == '+' || field[at] == '-')) {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const char* first = field.data() + at;
    const auto [end, error] = std::from_chars(first, field.data() + field.size(), value);
    // Text after the number is ignored, so "12.5abc" gives 12.5. from_chars also reads "inf" and
    // "nan", which isfinite turns away. The last limit lets callers cast the result to float.
    if (error != std::errc{} || end == first || !std::isfinite(value) ||
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return value;
}

double GetCsvNumber(std::string_view line, std::int32_t k, char separator) {
    const auto field = GetCsvField(line, k, separator);
    if (!field) {
        return kCsvNoField;
    }
    // The detour through float gives the number as a data series would hold it. A field without a
    // number gives 0, a missing field kCsvNoField.
    return static_cast<double>(static_cast<float>(ParseCsvValue(*field).value_or(0.0)));
}

std::string GetCsvText(std::string_view line, std::int32_t k) {
    const auto field = GetCsvField(line, k);
    return field ? Windows1252ToUtf8(*field) : std::string();
}

std::string HeaderCellName(std::string_view field) {
    // Without a "(" find gives npos and the whole cell is the name.
    return Windows1252ToUtf8(field.substr(0, field.find('(')));
}

std::string HeaderCellUnit(std::string_view field) {
    std::size_t start = field.find('(');
    if (start == std::string_view::npos) {
        return {};
    }
    // Strips every opening parenthesis at the start and every closing one at the end, so "((mV))"
    // gives "mV". A missing ")" does no harm: "(mV" gives the same.
    while (start < field.size() && field[start] == '(') {
        ++start;
    }
    std::size_t end = field.size();
    while (end > start && field[end - 1] == ')') {
        --end;
    }
    return Windows1252ToUtf8(field.substr(start, end - start));
}

std::string GetHeaderName(std::string_view line, std::int32_t k) {
    const auto field = GetCsvField(line, k);
    return field ? HeaderCellName(*field) : std::string("???");
}

std::string GetHeaderUnit(std::string_view line, std::int32_t k) {
    const auto field = GetCsvField(line, k);
    return field ? HeaderCellUnit(*field) : std::string("????");
}

std::int16_t GetTimeColumnKind(std::string_view unit) {
    if (unit == "ms") {
        return 2;
    }
    if (unit == "mm:ss") {
        return 4;
    }
    if (unit == "hh:mm:ss") {
        return 5;
    }
    if (unit == "Date") {
        return 6;
    }
    // Any other unit, an empty one included, counts as seconds.
    return 3;
}

// Brings each kind of cell into one date text and one time text, which are then read the same way.
// Clock cells have no date and borrow that of today.
CDateTimeValue ParseCsvTime(std::string_view text, std::int16_t kind, const CDateTimeValue& today) {
    CDateTimeValue invalid;
    invalid.status = kDateTimeInvalid;

    std::string date;
    std::string time;
    const auto todayText = [&today] {
        std::string out;
        // Without a valid today the date stays empty, and day and month become 0.
        if (today.status == kDateTimeValid) {
            const DateTimeFields f = DateTimeSplit(today.ticks);
            AppendTwoDigits(out, f.day);
            out += '/';
            AppendTwoDigits(out, f.month);
            out += '/';
            AppendTwoDigits(out, f.year % 100);
        }
        return out;
    };
    switch (kind) {
    case 6:
        // Without a blank the first and the last 8 characters are taken: "18/07/0210:30:00" gives
        // "18/07/02" and "10:30:00".
        if (const std::size_t blank = text.find(' '); blank != std::string_view::npos) {
            date = text.substr(0, blank);
            time = text.substr(blank + 1);
        } else {
            date = Characters(text, 0, 8);
            time = text.size() > 8 ? text.substr(text.size() - 8) : text;
        }
        break;
    case 5:
        date = todayText();
        time = text;
        break;
    case 4:
        date = todayText();
        // Goes by position, not by separator: characters 0 and 1 are the minutes, 3 and 4 the
        // seconds, so "12:34" becomes "00:12:34".
        time = "00:" + std::string(Characters(text, 0, 2)) + ":" + std::string(Characters(text, 3, 2));
        break;
    default:
        return invalid;
    }

    const char dateSeparator = date.find('-') != std::string::npos ? '-' : '/';
    // The order is day, month, year, and a year below 100 is moved to the 2000s: "18/07/02" is 18
    // July 2002.
    const auto day = TimeField(date, 0, dateSeparator);
    const auto month = TimeField(date, 1, dateSeparator);
    auto year = TimeField(date, 2, dateSeparator);
    const auto hour = TimeField(time, 0, ':');
    const auto minute = TimeField(time, 1, ':');
    const auto second = TimeField(time, 2, ':');
    const auto millisecond = TimeField(time, 3, ':');
    if (!day || !month || !year || !hour || !minute || !second || !millisecond) {
        return invalid;
    }
    if (*year < 100) {
        *year += 2000;
    }
    CDateTimeValue value;
    if (!DateTimeSet(value, *year, *month, *day, *hour, *minute, *second, *millisecond)) {
        return invalid;
    }
    return value;
}
