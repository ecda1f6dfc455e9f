#pragma once

#include "logger/Frame.h"
#include "logger/LoggerRequest.h"
#include "platform/LocalClock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The command frames of the external logger (19200 baud): EB 92, a command byte and its
// parameters, with no length byte and no checksum. Every function here is pure.

// The command bytes, which the logger also repeats in the status body of its answer.
enum class ExternalCommand : std::uint8_t {
    Setup = 0x0F,
    Stop = 0x44,
    Download = 0x55,
    SelectiveDownload = 0x5A,
    GetTimingParameters = 0x61,
    SetTimingParameters = 0x62,
    TimingRun = 0x63,
    SetAutoDetect = 0x65,
    GetLiveValues = 0x77,
    GetExperimentCount = 0x85,
    Request9 = 0x88, // answered when it comes; this program sends neither it nor request 11
    GetAveraging = 0x95,
    SetAveraging = 0x96,
    Request2 = 0x98,
    Request11 = 0xA5,
    Run = 0xAA,
    UserSensor = 0xCB,
    ClearMemory = 0xCC,
    MemoryFull = 0xCF, // never sent: what the logger echoes when its memory is full
    Identify = 0xF0,   // also the status request
};

inline constexpr std::uint8_t kExternalFrameHead0 = 0xEB;
inline constexpr std::uint8_t kExternalFrameHead1 = 0x92;

// How many times the stop frame is written in a row, each time as a frame of its own: the logger may
// miss single frames while it samples fast.
inline constexpr int kExternalStopRepeats = 33;

// EB 92 and the command byte, then the parameters.
[[nodiscard]] Frame ExternalFrame(ExternalCommand command, std::span<const std::uint8_t> parameters = {});
[[nodiscard]] Frame ExternalFrame(ExternalCommand command, std::uint8_t parameter);

// The two-digit packed BCD byte of a value: low nibble value % 10, high nibble (value / 10) % 10;
// higher digits are dropped.
[[nodiscard]] std::uint8_t ToBcd(std::uint16_t value);
// The binary value of a packed BCD byte: low nibble + 10 × high nibble, in 8-bit arithmetic.
[[nodiscard]] std::uint8_t FromBcd(std::uint8_t value);

// The set-up frame (18 + input count bytes) from the request's input count, sensor numbers, rate
// code, samples index, trigger type, level and source and power saving, for a logger of the given
// model, carrying the given local time. std::nullopt, and nothing to send, when a value is out of
// its range: input count 0 to 8, rate code 0 to 14, samples index 0 to 16, trigger type 0 to 5,
// trigger level 0 to 63, trigger source 0 to 5.
[[nodiscard]] std::optional<Frame> ExternalSetupFrame(const LoggerRequest& request, std::uint8_t loggerModel,
                                                      const LocalClockReading& now);

// The user-defined sensor frame (24 bytes) for user-sensor index i: the low bytes of the first 11
// UTF-16 code units of the name and the first 2 of the unit, each padded with blanks, and the four
// logger coefficients (coefficient 1 first).
[[nodiscard]] Frame ExternalUserSensorFrame(std::uint8_t index, std::u16string_view name,
                                            std::u16string_view unit,
                                            const std::array<std::int32_t, 4>& coefficients);
