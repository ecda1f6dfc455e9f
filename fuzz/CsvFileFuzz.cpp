// The CSV import's reading (ReadCsvTable, and the line reader under it) over any bytes. Beyond not
// crashing: a read that succeeds gives one value per data line in every column, a rate code the
// import knows, names and units in valid UTF-8, and lines without line ends or bytes 0 in them.
#include "FuzzCheck.h"

#include "archive/TextEncoding.h"
#include "files/CsvImport.h"
#include "files/CsvReader.h"

#include <string_view>

namespace {

bool IsUtf8(const std::string& text) {
    return Utf16ToUtf8(Utf8ToUtf16(text)) == text;
}

void CheckLines(std::span<const std::uint8_t> data) {
    CCsvLineReader reader(data);
    std::string_view line;
    std::size_t bytes = 0;
    while (!reader.ReadCsvLine(line)) {
        FUZZ_CHECK(line.size() <= kMaxCsvLineBytes);
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
        bytes += line.size();
        FUZZ_CHECK(bytes <= data.size());
        // The field walk never reads past the line.
        (void)GetCsvNumber(line, 1);
        (void)GetHeaderUnit(line, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckLines(bytes);

    CDateTimeValue today;
    DateTimeSet(today, 2026, 12, 17, 10, 57, 18);
    const auto read = ReadCsvTable(bytes, LoggerKind::External, today);
    if (!read.ok()) {
        FUZZ_CHECK(!read.error().empty());
        return 0;
    }
    if (!read.value().has_value()) {
        return 0;
    }
    const CsvTable& table = *read.value();
    FUZZ_CHECK(!table.columns.empty());
    FUZZ_CHECK(table.columns.size() <= static_cast<std::size_t>(kMaxCsvColumns));
    FUZZ_CHECK(static_cast<std::int64_t>(table.lines) <= kMaxCsvLines);
    FUZZ_CHECK(table.rateCode >= 0 && table.rateCode <= 13);
    FUZZ_CHECK(table.timeKind >= 2 && table.timeKind <= 6);
    FUZZ_CHECK(table.startTime.status == kDateTimeValid);
    for (const CsvColumn& column : table.columns) {
        FUZZ_CHECK(column.values != nullptr && column.values->size() == table.lines);
        FUZZ_CHECK(IsUtf8(column.name) && IsUtf8(column.unit));
    }
    return 0;
}
