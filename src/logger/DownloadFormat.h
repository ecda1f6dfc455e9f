#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How the external logger packs an experiment it stored, and the bytes a download of it carries.
// Sizing and unpacking read the same format, so a buffer sized for a transfer is always unpacked
// by the layout it was sized for.
enum class StoredFormat : std::uint8_t {
    Word12,   // 2 bytes per value: byte0 x 16 + byte1 / 16
    Word10,   // 2 bytes per value: byte0 x 4 + byte1 / 64
    Pack3Of2, // 3 bytes per 2 values of 12 bits
    Pack5Of4, // 5 bytes per 4 values of 10 bits
    EventLog, // 8 bytes per event: a BCD time and date
};

// The samples a download takes at most, whatever the logger reports.
inline constexpr std::int32_t kMaxDownloadSamples = 52000;
// The data bytes of one external download block.
inline constexpr int kDownloadBlockBytes = 100;

// The stored experiment's figures as its first block's status reported them.
struct DownloadLayout {
    StoredFormat format = StoredFormat::Pack3Of2;
    int inputs = 0;           // 0 to 8
    std::int32_t samples = 0; // 0 to kMaxDownloadSamples (events for an event log)
    std::int32_t bytes = 0;   // what the transfer carries
    std::int32_t blocks = 0;  // of kDownloadBlockBytes, the last one possibly short

    friend bool operator==(const DownloadLayout&, const DownloadLayout&) = default;
};

// The format of an experiment stored at rate code `rate` by a logger of model `model`; trigger type
// 3 stores an event log.
[[nodiscard]] StoredFormat StoredFormatOf(int model, int rate, int triggerType);
// The transfer's layout: inputs are bounded to 0..8 and samples to 0..kMaxDownloadSamples before
// anything is multiplied, so the byte count stays below a megabyte.
[[nodiscard]] DownloadLayout MakeDownloadLayout(int model, int rate, int triggerType, int inputs,
                                                std::int32_t samples);
// Whether the format's values are 12-bit readings (else 10-bit).
[[nodiscard]] bool IsTwelveBit(StoredFormat format);

// Unpacks the values of a finished transfer, value j being input position j mod inputs of sample
// j / inputs: as many as the bytes hold, and never more than maxValues. An event log unpacks to
// nothing.
[[nodiscard]] std::vector<double> UnpackDownload(StoredFormat format, std::span<const std::uint8_t> bytes,
                                                 std::size_t maxValues);

// The 16-bit sum that closes a built-in download: bytes 0 to size - 3, modulo 65536, against the
// last two bytes, high byte first. False for fewer than two bytes.
[[nodiscard]] bool BuiltInDownloadSumMatches(std::span<const std::uint8_t> image);

// One event of an event-log transfer, decoded from its packed BCD bytes.
struct LoggedEvent {
    int day = 0, month = 0, year = 0; // bytes 5, 6, 7 in this order
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
[[nodiscard]] std::vector<LoggedEvent> DecodeEventLog(std::span<const std::uint8_t> bytes);
// The report of an event log: the heading line (sensor and trigger level, composed by the caller)
// and a table of the events numbered from 1.
[[nodiscard]] std::string FormatEventTable(const std::string& heading, std::span<const LoggedEvent> events);
