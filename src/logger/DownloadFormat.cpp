/*
 * Sizes the transfer of a stored experiment and turns its bytes back into readings or events.
 * StoredFormatOf picks the packing, MakeDownloadLayout computes bytes and blocks from it, and
 * UnpackDownload or DecodeEventLog reads the finished buffer. The functions share no state and
 * work on their arguments alone; a buffer that ends early gives fewer values or events, not an
 * error.
 */
#include "logger/DownloadFormat.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEventLogTrigger = 3;
constexpr int kEventBytes = 8;

// Rounds up, for a value of zero or more and a positive divisor: 101 bytes at 100 a block give 200
// / 100 = 2 blocks, and 0 gives 0.
std::int64_t CeilDiv(std::int64_t value, std::int64_t divisor) {
    return (value + divisor - 1) / divisor;
}

// Each half of the byte is one decimal digit: 0x59 gives 5 * 10 + 9 = 59.
int FromBcd(std::uint8_t byte) {
    return (byte >> 4) * 10 + (byte & 0x0F);
}

} // namespace

StoredFormat StoredFormatOf(int model, int rate, int triggerType) {
    // The trigger is tested first because an event log holds times and dates, whatever the rate or
    // the model.
    if (triggerType == kEventLogTrigger) {
        return StoredFormat::EventLog;
    }
    if (rate >= 8 && rate <= 10) {
        return model == 9 ? StoredFormat::Word12 : StoredFormat::Word10;
    }
    // The fastest rate stores 10-bit words on every model: its transfer is sized at two bytes per
    // value, and unpacking it in five-byte groups would yield more values than were stored.
    if (rate == 14) {
        return StoredFormat::Word10;
    }
    if (model < 9 || model == 10) {
        return StoredFormat::Pack5Of4;
    }
    return StoredFormat::Pack3Of2;
}

DownloadLayout MakeDownloadLayout(int model, int rate, int triggerType, int inputs, std::int32_t samples) {
    DownloadLayout layout;
    layout.format = StoredFormatOf(model, rate, triggerType);
    layout.inputs = std::clamp(inputs, 0, 8);
    layout.samples = std::clamp<std::int32_t>(samples, 0, kMaxDownloadSamples);
    const std::int64_t values = static_cast<std::int64_t>(layout.inputs) * layout.samples;
    std::int64_t bytes = 0;
    switch (layout.format) {
    case StoredFormat::EventLog:
        bytes = static_cast<std::int64_t>(kEventBytes) * layout.samples;
        break;
    case StoredFormat::Word12:
    case StoredFormat::Word10:
        bytes = 2 * values;
        break;
    case StoredFormat::Pack5Of4:
        // A partial last group still needs its leading byte, which rounding up covers: 15 values
        // take 75 / 4, rounded up to 19 bytes, which is three groups of five and a last one of 1 +
        // 3.
        bytes = CeilDiv(5 * values, 4);
        break;
    case StoredFormat::Pack3Of2:
        bytes = CeilDiv(3 * values, 2);
        break;
    }
    layout.bytes = static_cast<std::int32_t>(bytes);
    layout.blocks = static_cast<std::int32_t>(CeilDiv(bytes, kDownloadBlockBytes));
    return layout;
}

bool IsTwelveBit(StoredFormat format) {
    return format == StoredFormat::Word12 || format == StoredFormat::Pack3Of2;
}

std::vector<double> UnpackDownload(StoredFormat format, std::span<const std::uint8_t> bytes,
                                   std::size_t maxValues) {
    std::vector<double> values;
    const auto add = [&](int value) {
        // A packed group can hold more values than are still wanted, so the limit is tested at
        // each value and not just at each group.
        if (values.size() < maxValues) {
            values.push_back(value);
        }
    };
    const std::size_t size = bytes.size();
    switch (format) {
    case StoredFormat::EventLog:
        break;
    case StoredFormat::Word12:
    case StoredFormat::Word10: {
        const bool twelve = format == StoredFormat::Word12;
        values.reserve(std::min(maxValues, size / 2));
        for (std::size_t i = 0; i + 1 < size && values.size() < maxValues; i += 2) {
            // As a 12-bit value 0xAB 0xC0 gives 171 * 16 + 12 = 2748; as a 10-bit value 0xFF 0xFF
            // gives 1020 + 3 = 1023.
            add(twelve ? bytes[i] * 16 + bytes[i + 1] / 16 : bytes[i] * 4 + bytes[i + 1] / 64);
        }
        break;
    }
    case StoredFormat::Pack3Of2:
        values.reserve(std::min(maxValues, size / 3 * 2 + 1));
        for (std::size_t i = 0; i + 1 < size && values.size() < maxValues; i += 3) {
            const std::uint8_t b0 = bytes[i];
            // The low half of the first byte tops the first value and its high half the second:
            // 0x21 0x34 0x56 gives 0x134 and 0x256.
            add((b0 & 0x0F) * 256 + bytes[i + 1]);
            if (i + 2 < size) {
                add((b0 & 0xF0) * 16 + bytes[i + 2]);
            }
        }
        break;
    case StoredFormat::Pack5Of4:
        values.reserve(std::min(maxValues, size / 5 * 4 + 3));
        for (std::size_t i = 0; i + 1 < size && values.size() < maxValues; i += 5) {
            const std::uint8_t b0 = bytes[i];
            // Two bits of the first byte top each value, the lowest pair first: 0xE4 adds 0, 256,
            // 512 and 768 to the four bytes after it.
            const int shifted[4] = {(b0 & 0x03) * 256, (b0 & 0x0C) * 64, (b0 & 0x30) * 16, (b0 & 0xC0) * 4};
            for (std::size_t j = 1; j <= 4 && i + j < size; ++j) {
                add(shifted[j - 1] + bytes[i + j]);
            }
        }
        break;
    }
    return values;
}

bool BuiltInDownloadSumMatches(std::span<const std::uint8_t> image) {
    if (image.size() < 2) {
        return false;
    }
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 2 < image.size(); ++i) {
        sum += image[i];
    }
    const std::uint32_t stored = static_cast<std::uint32_t>(image[image.size() - 2]) << 8 | image.back();
    // Only the low 16 bits count: a byte sum of 0x12345 matches a stored 0x2345.
    return (sum & 0xFFFF) == stored;
}

std::vector<LoggedEvent> DecodeEventLog(std::span<const std::uint8_t> bytes) {
    std::vector<LoggedEvent> events;
    // An incomplete event at the end is dropped. Byte 4 of an event is not read.
    for (std::size_t i = 0; i + kEventBytes <= bytes.size(); i += kEventBytes) {
        const std::span<const std::uint8_t> e = bytes.subspan(i, kEventBytes);
        events.push_back({FromBcd(e[5]), FromBcd(e[6]), FromBcd(e[7]), FromBcd(e[3]), FromBcd(e[2]),
                          FromBcd(e[1]), FromBcd(e[0])});
    }
    return events;
}

std::string FormatEventTable(const std::string& heading, std::span<const LoggedEvent> events) {
    std::string text = heading;
    text += "\r\n\r\n .-------.----------.-------------.\r\n | Index |   Date   |    Time     |\r\n"
            " |-------+----------+-------------|";
    char row[96];
    int index = 0;
    for (const LoggedEvent& e : events) {
        std::snprintf(row, sizeof row, " | % 5d | %.02d.%.02d.%.02d | %.02d:%.02d:%.02d.%.02d |\r\n", ++index, e.day,
                      e.month, e.year, e.hour, e.minute, e.second, e.hundredths);
        text += row;
    }
    text += " .-------.----------.-------------.";
    return text;
}
