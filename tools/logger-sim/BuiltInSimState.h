#pragma once

#include "LoggerReplies.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What the external logger holds besides its status: the answers to the program's questions.
struct SimHeld {
    std::uint8_t averaging = 0;
    std::array<std::uint8_t, 4> timingParams{0, 1, 30, 10};
    std::uint8_t experimentCount = 1;
    // Live reading per channel, 12 bits, for the live-values reply (two bytes each, high first).
    std::array<std::uint16_t, 8> liveReadings{};
    // The user-defined sensors as the program sent them (index 0 to 9), each the frame's 20 bytes
    // after the index.
    std::array<Bytes, 10> userSensors{};
    std::uint8_t autoDetectArgument = 0x81;
};

// The built-in logger's set-up as it holds it, reported in its identification block.
struct SimBuiltInState {
    std::uint8_t flags = 0x01; // bit 0 auto-detect on, bit 4 a fast rate
    std::array<std::uint16_t, 8> inputCodes{0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF};
    std::uint8_t rateMode = 5;
    std::uint16_t rateCount = 0;
    std::uint16_t rateReload = 57599;
    std::uint16_t samples = 500;
    std::uint8_t rateCode = 5;
    std::array<std::uint8_t, 4> triggerLevel{};
    std::uint8_t sourceAndType = 0;
    std::array<std::uint16_t, 8> zeroReadings{2047, 2047, 2047, 2047, 2047, 2047, 2047, 2047};
    std::uint16_t liveReading = 2048; // every channel's reading in a live-values frame

    // The sensors plugged into the inputs, as the identification codes they present (0FFF: none).
    // While the logger detects sensors (flag bit 0) it reports these codes; otherwise, and when no
    // sensors are plugged in this model of the logger (std::nullopt), the codes of its set-up.
    std::optional<std::array<std::uint16_t, 8>> probeCodes;

    // The info block: the firmware version (units, hundredths) and the raw readings of the
    // full-scale and half-scale references.
    std::uint8_t versionUnits = 1;
    std::uint8_t versionHundredths = 20;
    std::int16_t fullScaleReading = 4095;
    std::int16_t halfScaleReading = 2047;
};

inline constexpr std::size_t kIdentificationBlockBytes = 47;

// The 47-byte identification block: flags, the eight identification words (the plugged sensors'
// codes while the logger detects sensors, else the set-up's), the rate record's mode, count and
// reload, the sample count, the rate code, the four trigger-level bytes, trigger type and source,
// the eight zero readings.
[[nodiscard]] Bytes BuildIdentificationBlock(const SimBuiltInState& state);

// Takes a 35-byte built-in set-up frame into the state.
void TakeBuiltInSetup(SimBuiltInState& state, const Bytes& frame);

// The 13-byte info block with the state's version and reference readings.
[[nodiscard]] Bytes BuildStateInfoBlock(const SimBuiltInState& state);

// One sample as a data frame's payload and a stored download carry it: the next reading (in input
// order) for every input that holds a code, 2 bytes for a 12-bit analog input, 4 for the other
// formats.
[[nodiscard]] Bytes BuildSamplePayload(const SimBuiltInState& state, const std::vector<std::uint16_t>& readings);
// A live-values frame's payload: the state's live reading on every input.
[[nodiscard]] Bytes BuildLiveSample(const SimBuiltInState& state);
