#include "logger/BuiltInFrames.h"

#include "logger/BigEndian.h"
#include "logger/SensorTables.h"

#include <algorithm>
#include <cmath>
#include <limits>

Frame BuiltInFrame(BuiltInCommand command) {
    return {kBuiltInFrameHead0, kBuiltInFrameHead1, 0x03, static_cast<std::uint8_t>(command)};
}

Frame BuiltInFrame(BuiltInCommand command, std::uint8_t parameter) {
    return {kBuiltInFrameHead0, kBuiltInFrameHead1, 0x04, static_cast<std::uint8_t>(command), parameter};
}

Frame BuiltInIdentifyFrame(bool handheldModel3) {
    return BuiltInFrame(BuiltInCommand::Identify, handheldModel3 ? 0x02 : 0x01);
}

namespace {

unsigned FormatBits(const SensorType& type) {
    return static_cast<unsigned>(type.sampleFormat);
}

// The number the logger's identification divides back out of a number-based code (code / 64), for
// each sensor number; the identification maps it back with the inverse table.
unsigned NumberBasedBand(std::uint8_t sensor) {
    if (sensor <= 14) {
        return sensor;
    }
    if (sensor == 15) {
        return 30;
    }
    if (sensor <= 21) {
        return sensor - 1u;
    }
    if (sensor <= 31) {
        return sensor - 2u;
    }
    if (sensor <= 50) {
        return sensor - 1u;
    }
    return sensor;
}

bool InsideIdentificationRange(unsigned code, SensorCodeTable types) {
    return std::ranges::any_of(types.subspan(1), [code](const SensorType& t) {
        return t.HasIdRange() && static_cast<int>(code) >= t.idCodeLow &&
               static_cast<int>(code) <= t.idCodeHigh;
    });
}

// The logger corrects what it reads with raw × gain + offset, so while it does not detect sensors
// itself a code goes out through the inverse. The + 1 keeps the truncation of the logger's
// correction from landing one count below the band.
unsigned ThroughInverseCorrection(unsigned value, const BuiltInCorrection& correction) {
    if (correction.autoDetect) {
        return value;
    }
    const double raw = (value - correction.offset) / correction.gain + 1.0;
    // Before the logger's info block the gain is 0; an unusable inverse leaves the code as it is.
    if (!std::isfinite(raw)) {
        return value;
    }
    return static_cast<unsigned>(
        std::clamp(raw, 0.0, static_cast<double>(std::numeric_limits<std::uint16_t>::max())));
}

// The midpoint of a type's identification range with its sample format; its low 12 bits are 0 when
// the type has no range.
unsigned RangeCode(const SensorType& type) {
    return static_cast<unsigned>((type.idCodeLow + type.idCodeHigh) / 2) | FormatBits(type);
}

bool IsNumberBased(std::uint8_t sensor, SensorCodeTable types) {
    return IsSensorNumber(sensor) && (RangeCode(types[sensor]) & 0x0FFF) == 0;
}

} // namespace

std::uint16_t BuiltInInputCode(std::uint8_t sensor, SensorCodeTable types,
                               const BuiltInCorrection& correction) {
    if (!IsSensorNumber(sensor)) {
        return kNoSensorInputCode;
    }
    const SensorType& type = types[sensor];
    if (!IsNumberBased(sensor, types)) {
        return static_cast<std::uint16_t>(RangeCode(type));
    }
    const unsigned band = NumberBasedBand(sensor) * 64;
    unsigned value = ThroughInverseCorrection(band, correction);
    // The logger's identification tries the ranges before it divides by 64, so a band start inside
    // another type's range (sensor 40's 2496 lies in type 39's 2442 to 2500) would come back as that
    // type. The middle of the band divides to the same number and lies clear of every range.
    if (InsideIdentificationRange(value & 0x0FFF, types)) {
        value = ThroughInverseCorrection(band + 32, correction);
    }
    return static_cast<std::uint16_t>(FormatBits(type) | (value & 0xFFFF));
}

BuiltInSetupFrame BuildBuiltInSetupFrame(const LoggerRequest& request, SensorCodeTable types,
                                         const BuiltInCorrection& correction, const RateTable& rates) {
    BuiltInSetupFrame result;
    std::array<std::uint8_t, kBuiltInSetupFrameSize>& out = result.bytes;
    out[0] = kBuiltInFrameHead0;
    out[1] = kBuiltInFrameHead1;
    out[2] = static_cast<std::uint8_t>(kBuiltInSetupFrameSize - 1);
    out[3] = static_cast<std::uint8_t>(BuiltInCommand::Setup);

    const int rate = request.rateCode;
    const bool fastRate = rate == 7 || rate == 8 || rate == 9 || rate == 10 || rate == 15;
    out[4] =
        static_cast<std::uint8_t>((request.autoDetectFlag != 0 ? 0x01 : 0x00) | (fastRate ? 0x10 : 0x00));

    // A number-based input takes two of the logger's conversion slots, so it counts twice towards
    // the rate record's input count.
    int activeInputs = 0;
    for (std::size_t i = 0; i < request.sensors.size(); ++i) {
        const std::uint8_t sensor = request.sensors[i];
        PutBigEndian16(out, 5 + 2 * i, BuiltInInputCode(sensor, types, correction));
        if (IsSensorNumber(sensor)) {
            activeInputs += IsNumberBased(sensor, types) ? 2 : 1;
        }
    }

    result.rateRecord = FindRateRecord(rates, rate, activeInputs);
    const RateRecord& record = rates[result.rateRecord.value_or(kFallbackRateRecord)];
    out[21] = record.mode;
    PutBigEndian16(out, 22, record.count);
    PutBigEndian16(out, 24, record.reload);
    out[26] = record.extra;

    const std::int32_t samples = std::clamp<std::int32_t>(request.sampleCount, 0, 0xFFFF);
    PutBigEndian16(out, 27, static_cast<std::uint32_t>(samples));
    out[29] = static_cast<std::uint8_t>(request.rateCode);

    // The logger compares the level with its raw readings: 12-bit words for a 12-bit analog sensor,
    // the top 6 bits of a 32-bit value for the others. A source that names no input (8 or more)
    // counts as an input without a sensor.
    const bool sourceIsInput = request.triggerSource >= 0 &&
                               static_cast<std::size_t>(request.triggerSource) < request.sensors.size();
    const std::uint8_t sourceSensor =
        sourceIsInput ? request.sensors[static_cast<std::size_t>(request.triggerSource)] : 0;
    const bool twelveBitSource =
        IsSensorNumber(sourceSensor) && types[sourceSensor].sampleFormat == SampleFormat::AnalogWord;
    const auto level = static_cast<std::uint32_t>(request.triggerLevel);
    PutBigEndian32(out, 30, twelveBitSource ? level * 64u : level << 26);
    out[34] = static_cast<std::uint8_t>(request.triggerSource + 16 * request.triggerType);
    return result;
}
