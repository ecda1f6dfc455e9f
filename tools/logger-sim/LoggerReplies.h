#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Reply frames of both logger dialects, laid out byte by byte as the logger sends them. The
// simulated logger answers with them, and tests build the bytes they feed the link with them.
using Bytes = std::vector<std::uint8_t>;

// Writes a 16-bit field high byte first at bytes[offset], as both dialects send their words.
void PutWord(Bytes& bytes, std::size_t offset, std::uint16_t word);

// What the external logger's status bodies report.
struct SimStatus {
    std::uint8_t sequence = 0;
    std::uint8_t inputsUsed = 0;
    std::array<std::uint8_t, 8> sensors{};
    std::uint8_t rateCode = 5;
    std::uint16_t samples = 100;
    std::uint8_t triggerType = 0;
    std::uint8_t triggerLevel = 0;
    std::uint8_t triggerSource = 0;
    std::uint8_t model = 9; // the high nibble of the model byte: model, or model and version code
    bool distanceLongRange = false;
    bool autoDetectOff = false;
    bool powerSaving = false;
    std::array<std::uint16_t, 8> inputWords{}; // per input, for the channel map
    std::uint8_t experimentIndex = 0;
    // The clock, written as plain numbers; binaryClock false writes packed BCD.
    std::uint8_t second = 0, minute = 0, hour = 12, day = 1, month = 1, yearSince2000 = 24;
    bool binaryClock = true;
};

inline constexpr std::size_t kShortStatusBytes = 39;
inline constexpr std::size_t kLongStatusBytes = 45;

// The 39-byte short status (inputs 1 to 6, clock always BCD) and the 45-byte long status, with the
// echoed command and the length of the data that follows in the last byte.
[[nodiscard]] Bytes BuildShortStatusBody(const SimStatus& status, std::uint8_t echoedCommand,
                                         std::uint8_t dataLength);
[[nodiscard]] Bytes BuildLongStatusBody(const SimStatus& status, std::uint8_t echoedCommand,
                                        std::uint8_t dataLength);

// EB 90, the status byte (body kind in the high nibble, reply kind in the low one), the body and
// what follows it.
[[nodiscard]] Bytes BuildExternalReply(std::uint8_t statusByte, const Bytes& body, const Bytes& tail = {});

// The external logger's answer to the identify frame EB 92 F0: a long status (body kind 1, reply
// kind 2) echoing F0.
[[nodiscard]] Bytes BuildIdentifyEcho(const SimStatus& status = {});

// 3D B7, the length byte, the type byte and the payload. The length byte counts the whole frame,
// except for the timing result (type 0x11), whose length byte counts its payload only.
[[nodiscard]] Bytes BuildBuiltInReply(std::uint8_t type, const Bytes& payload);

// The built-in logger's 13-byte info block: firmware version (units and hundredths) and the raw
// readings of the full-scale (nominal 4095) and half-scale (nominal 2047) references.
[[nodiscard]] Bytes BuildInfoBlock(std::uint8_t versionUnits, std::uint8_t versionHundredths,
                                   std::int16_t fullScale, std::int16_t halfScale);

// Frame type of the built-in info block.
inline constexpr std::uint8_t kBuiltInInfoType = 0x08;

// The external logger's packed sample frame of 12-bit readings (one per active input, in input
// order): two readings in each group of three bytes, A = (byte 0 AND 0F) × 256 + byte 1 and
// B = (byte 0 ÷ 16) × 256 + byte 2. An odd count has a short form that starts with A of the first
// group and a long one that starts with its B (its A unused, sent as 0); an even count has one form.
[[nodiscard]] Bytes BuildPackedFrame(const std::vector<std::uint16_t>& readings, bool longForm);
// The packed frame's length: short and long forms of 1 to 8 readings.
[[nodiscard]] std::size_t PackedFrameLength(std::size_t readings, bool longForm);
// The word frame of the fastest model-9 streams: each reading left-aligned in 16 bits, high first.
[[nodiscard]] Bytes BuildWordFrame(const std::vector<std::uint16_t>& readings);
// The external timing result after its status: the four timing parameters, then t1, t2 and t3 in
// units of 0.1 ms, high byte first.
[[nodiscard]] Bytes BuildTimingResult(const std::array<std::uint8_t, 4>& parameters, std::uint16_t t1,
                                      std::uint16_t t2, std::uint16_t t3);
// The built-in timing result's payload: four counts of the 18.432 MHz clock, high byte first.
[[nodiscard]] Bytes BuildBuiltInTimingPayload(const std::array<std::uint32_t, 4>& counts);
