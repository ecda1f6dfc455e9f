#pragma once

#include "logger/Frame.h"
#include "logger/LoggerRequest.h"
#include "logger/RateRecord.h"
#include "sensors/SensorTypeTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The command frames of the logger built into the handheld (57600 baud): BC 9E, a length byte equal
// to the frame's length minus 1, a command byte and its parameters, with no checksum. Every
// function here is pure.

enum class BuiltInCommand : std::uint8_t {
    Run = 0x01,
    Stop = 0x02,
    LiveValues = 0x03, // also the manual sample
    Status = 0x04,
    Identify = 0x08,
    AutoDetect = 0x0A,
    TimingParameter = 0x0C,
    Download = 0xAA,
    NextChunk = 0xBB,
    Setup = 0xFA,
};

inline constexpr std::uint8_t kBuiltInFrameHead0 = 0xBC;
inline constexpr std::uint8_t kBuiltInFrameHead1 = 0x9E;
inline constexpr std::size_t kBuiltInSetupFrameSize = 35;

// The code an input without a sensor sends.
inline constexpr std::uint16_t kNoSensorInputCode = 0x0FFF;

// BC 9E 03 and the command byte.
[[nodiscard]] Frame BuiltInFrame(BuiltInCommand command);
// BC 9E 04, the command byte and one parameter byte.
[[nodiscard]] Frame BuiltInFrame(BuiltInCommand command, std::uint8_t parameter);
// The identify frame of the search: BC 9E 04 08 01, or 02 on handheld model 3.
[[nodiscard]] Frame BuiltInIdentifyFrame(bool handheldModel3);

// The sensor types by sensor number 0 to 60 (CSensorTypeTable::Types): their identification ranges
// and sample formats give the input codes.
using SensorCodeTable = std::span<const SensorType, CSensorTypeTable::kTypeCount>;

// The logger's reported state that the codes of sensor types without an identification range
// depend on: while the logger does not detect sensors itself, such a code is sent through the
// inverse of its A/D correction (corrected = raw × gain + offset).
struct BuiltInCorrection {
    bool autoDetect = false;
    double gain = 0.0;
    double offset = 0.0;
};

// The 16-bit code of one input. Sensor 0 or above 60: 0FFF. A type with an identification range:
// the range's midpoint OR its sample format. A type without: a code from the sensor number, chosen
// so that the logger's identification of it gives the same number back (see the .cpp).
[[nodiscard]] std::uint16_t BuiltInInputCode(std::uint8_t sensor, SensorCodeTable types,
                                             const BuiltInCorrection& correction);

// The set-up frame and the rate record it carries.
struct BuiltInSetupFrame {
    std::array<std::uint8_t, kBuiltInSetupFrameSize> bytes{};
    // The record found for the request's rate and active inputs; std::nullopt when the frame carries
    // the fallback record, which then does not become the current rate.
    std::optional<std::size_t> rateRecord;
};

// The set-up frame from the request's sensor numbers, rate code, sample count, trigger type, level
// and source and auto-detect flag. Nothing is rejected: unknown sensors send 0FFF, a rate without a
// record sends the fallback record, and a sample count beyond the frame's 16 bits sends 65535.
[[nodiscard]] BuiltInSetupFrame BuildBuiltInSetupFrame(const LoggerRequest& request, SensorCodeTable types,
                                                       const BuiltInCorrection& correction,
                                                       const RateTable& rates);
