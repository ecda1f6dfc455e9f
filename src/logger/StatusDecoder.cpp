// The external logger's status bodies: the short one (39 bytes) of the older models and the long one
// (45 bytes); the built-in logger's info block; and the conversion tables that follow the logger's
// model.
#include "logger/StatusDecoder.h"

#include "logger/BigEndian.h"
#include "logger/ExternalFrames.h"
#include "logger/HexDump.h"
#include "logger/LinkNotices.h"
#include "platform/DebugOutput.h"
#include "platform/PlatformHelpers.h"
#include "sensors/SensorTypeTable.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kShortInputs = 6;
// The temperature sensor whose readings the logger averages (6) while it is plugged in.
constexpr std::uint8_t kAveragedTemperatureSensor = 15;
constexpr std::uint8_t kTemperatureAveraging = 6;
// The highest trigger level step a set-up sends; the trigger dialog lists 64 steps.
constexpr std::int32_t kMaxTriggerLevel = 63;

// Counts and numbers from the logger index the link's eight-entry arrays and the 61-entry sensor
// tables; anything beyond them is taken as none.
std::int16_t BoundedInputCount(std::uint8_t count) {
    return static_cast<std::int16_t>(std::min<int>(count, StatusInfo::kInputs));
}

std::uint8_t BoundedSensor(std::uint8_t sensor) {
    return CSensorTypeTable::IsValidSensorNumber(sensor) ? sensor : std::uint8_t{0};
}

std::uint8_t BoundedTriggerSource(std::uint8_t source) {
    return source < StatusInfo::kInputs ? source : std::uint8_t{0};
}

std::int32_t BoundedTriggerLevel(std::uint8_t level) {
    return std::min<std::int32_t>(level, kMaxTriggerLevel);
}

std::int32_t SampleCount(std::span<const std::uint8_t> body, std::size_t offset) {
    return std::min<std::int32_t>(BigEndian16(body, offset), kMaxReportedSamples);
}

// Whether the first `used` inputs carry the sensor.
bool InUse(const StatusInfo& status, std::uint8_t sensor) {
    const int used = status.InputsInUse();
    return std::find(status.m_inputSensors.begin(), status.m_inputSensors.begin() + used, sensor) !=
           status.m_inputSensors.begin() + used;
}

// Stores the inputs in use and the sensor numbers of the first inputs; true when any of them changed.
bool StoreSensors(StatusInfo& status, std::uint8_t inputsUsed, std::span<const std::uint8_t> sensors) {
    bool changed = status.m_inputsUsed != BoundedInputCount(inputsUsed);
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        changed = changed || status.m_inputSensors[i] != BoundedSensor(sensors[i]);
    }
    if (!changed) {
        return false;
    }
    status.m_inputsUsed = BoundedInputCount(inputsUsed);
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        status.m_inputSensors[i] = BoundedSensor(sensors[i]);
    }
    return true;
}

// second, minute, hour at `time`; day, month, year - 2000 at `date`. An impossible date leaves the
// clock invalid.
void SetClock(CDateTimeValue& clock, std::span<const std::uint8_t> body, std::size_t time, std::size_t date,
              bool bcd) {
    const auto field = [&](std::size_t offset) -> std::int32_t {
        return bcd ? FromBcd(body[offset]) : body[offset];
    };
    DateTimeSet(clock, 2000 + field(date + 2), field(date + 1), field(date), field(time + 2), field(time + 1),
                field(time));
}

// The info block and the two reference readings of the built-in logger's converter in it.
constexpr std::size_t kInfoBytes = 13;
constexpr int kFullScale = 4095;
constexpr int kHalfScale = 2047;
constexpr int kFullScaleTolerance = 128;
constexpr int kHalfScaleTolerance = 80;

int SignedWordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(BigEndian16(bytes, offset));
}

} // namespace

CStatusDecoder::CStatusDecoder(CLinkNotices& notices) : m_notices(notices) {
    DateTimeSet(m_status.m_loggerClock, 0, 0, 0, 0, 0, 0);
}

void CStatusDecoder::DecodeShortStatus(std::span<const std::uint8_t> body) {
    if (body.size() < kShortStatusBodyBytes) {
        DebugPrintf("Short status of %zu bytes ignored\n", body.size());
        return;
    }
    StatusInfo& s = m_status;
    s.m_prevSequence = s.m_sequence;
    s.m_sequence = body[0];
    // Inputs 7 and 8 keep what a long status or an identification block gave them.
    if (StoreSensors(s, body[1], body.subspan(2, kShortInputs))) {
        m_notices.Host().OnSensorsIdentified();
    }
    if (s.m_rateCode != body[8]) {
        s.m_rateCode = body[8];
        m_notices.Host().OnLoggerRateChanged();
    }
    s.m_samples = SampleCount(body, 9);
    s.m_echoedCommand = body[11];
    SetClock(s.m_loggerClock, body, 31, 35, true);
    s.m_experimentIndex = body[29];
    s.m_triggerType = body[12];
    s.m_loggerModel = body[13] >> 4;
    s.m_powerSaving = 0;
    s.m_triggerLevel = BoundedTriggerLevel(body[14]);
    s.m_triggerSource = BoundedTriggerSource(body[15]);
    if (s.m_loggerModel <= 6) {
        s.m_distanceLongRange = 0;
        s.m_autoDetect = 0;
        m_tables.SetDistanceRange(std::nullopt);
    } else {
        s.m_distanceLongRange = (body[13] & 0x08) != 0 ? 1 : 0;
        s.m_autoDetect = (body[13] & 0x04) == 0 ? 1 : 0;
        m_tables.SetDistanceRange(s.m_distanceLongRange != 0);
    }
    BuildChannelMap(body.subspan(16, 2 * kShortInputs), std::span(s.m_inputSensors).first(kShortInputs),
                    kShortInputs);
}

bool CStatusDecoder::DecodeLongStatus(std::span<const std::uint8_t> body) {
    if (body.size() < kLongStatusBodyBytes) {
        DebugPrintf("Long status of %zu bytes ignored\n", body.size());
        return false;
    }
    StatusInfo& s = m_status;
    const int bodyKind = s.m_lastReplyType >> 4;
    s.m_timingFrames = bodyKind == 3 ? 1 : 0;
    s.m_sequence = body[0];

    bool temperatureBefore = false;
    bool temperatureNow = false;
    {
        const bool hadTemperature = InUse(s, kAveragedTemperatureSensor);
        if (StoreSensors(s, body[1], body.subspan(2, StatusInfo::kInputs))) {
            temperatureBefore = hadTemperature;
            m_notices.Host().OnSensorsIdentified();
            temperatureNow = InUse(s, kAveragedTemperatureSensor);
        }
    }

    const std::int16_t previousRate = s.m_rateCode;
    s.m_rateCode = body[10];
    if ((previousRate & 0xFF) != body[10]) {
        m_notices.Host().OnLoggerRateChanged();
    }
    s.m_samples = SampleCount(body, 11);

    // The range bit is judged on the version of the previous status.
    const std::uint8_t mode = body[13];
    if (IsModel9Generation(s.m_loggerVersion)) {
        s.m_distanceLongRange = 0;
        m_tables.SetDistanceRange(std::nullopt);
    } else {
        s.m_distanceLongRange = (mode & 0x08) != 0 ? 1 : 0;
        m_tables.SetDistanceRange(s.m_distanceLongRange != 0);
    }
    s.m_autoDetect = (mode & 0x04) == 0 ? 1 : 0;
    s.m_loggerModel = mode >> 4;
    s.m_loggerVersion = mode >> 4;

    const bool twelveBitRate = s.m_rateCode != 14;
    if (s.m_loggerVersion == 5.0) {
        s.m_twelveBit = twelveBitRate ? 1 : 0;
        s.m_loggerModel = 9;
    } else {
        if (s.m_loggerVersion == 0.0) {
            s.m_loggerVersion = 11.0;
        }
        if (s.m_loggerVersion == 11.0) {
            s.m_twelveBit = twelveBitRate ? 1 : 0;
        } else if (s.m_loggerVersion == 9.0) {
            s.m_twelveBit = twelveBitRate ? 1 : 0;
            if (bodyKind == 1 || bodyKind == 3) {
                s.m_loggerVersion = 9.5;
            }
        }
    }
    if (s.m_loggerModel == 11 || s.m_loggerModel == 0) {
        s.m_loggerModel = 9;
    }

    s.m_powerSaving = mode & 0x01;
    s.m_triggerType = body[14];
    s.m_echoedCommand = body[15];
    s.m_triggerLevel = BoundedTriggerLevel(body[16]);
    s.m_triggerSource = BoundedTriggerSource(body[17]);
    SetClock(s.m_loggerClock, body, 37, 41, s.m_loggerModel != 9);
    s.m_experimentIndex = body[35];
    // The channel count stays the number of channels the map holds: the inputs in use may name
    // inputs without a sensor, and a count beyond the map would give channels without an input.
    BuildChannelMap(body.subspan(18, 2 * StatusInfo::kInputs), s.m_inputSensors, StatusInfo::kInputs);

    if (temperatureNow && !temperatureBefore) {
        s.m_averaging = kTemperatureAveraging;
        return true;
    }
    if (temperatureBefore && !temperatureNow && s.m_averaging == kTemperatureAveraging) {
        s.m_averaging = 0;
        return true;
    }
    return false;
}

void CStatusDecoder::BuildChannelMap(std::span<const std::uint8_t> words,
                                     std::span<const std::uint8_t> sensors, int n) {
    StatusInfo& s = m_status;
    const int inputs = std::min({n, static_cast<int>(sensors.size()), static_cast<int>(words.size() / 2),
                                 static_cast<int>(StatusInfo::kInputs)});
    const int used = s.InputsInUse();
    int k = 0;
    for (int i = 0; i < inputs && k < used; ++i) {
        const auto input = static_cast<std::size_t>(i);
        if (sensors[input] == 0) {
            continue;
        }
        s.m_channelInput[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(i);
        s.m_inputCodes[input] = BigEndian16(words, 2 * input);
        ++k;
    }
    s.m_channelCount = static_cast<std::int16_t>(k);
}

bool CStatusDecoder::RebuildTables() {
    return m_tables.Rebuild(m_status.m_loggerModel, m_status.m_rateCode, m_status.m_loggerVersion);
}

bool CStatusDecoder::DecodeBuiltInInfo(std::span<const std::uint8_t> body) {
    if (body.size() < kInfoBytes) {
        DebugPrintf("Built-in logger info block of %zu bytes ignored\n", body.size());
        return false;
    }
    StatusInfo& s = m_status;
    std::copy_n(body.begin(), kInfoBytes, s.m_builtInInfo.begin());
    s.m_builtInVersion = body[3] + body[4] * 0.01;
    const int fullScale = SignedWordAt(body, 9);
    const int halfScale = SignedWordAt(body, 11);
    // Equal readings give no correction at all; the previous gain and offset stay, and the warning
    // below reports the readings (equal ones are always out of tolerance).
    if (fullScale != halfScale) {
        const double span = fullScale - halfScale;
        s.m_builtInGain = 2048.0 / span;
        s.m_builtInOffset = (fullScale * 2047.0 - halfScale * 4095.0) / span;
    }
    if (std::abs(kFullScale - fullScale) > kFullScaleTolerance ||
        std::abs(kHalfScale - halfScale) > kHalfScaleTolerance) {
        ShowWarning("Dorvent Calibration Error\n" + HexDump(body), "Quarlint");
    }
    s.m_loggerVersion = 12.0;
    s.m_sequence = -1;
    s.m_twelveBit = 1;
    s.m_builtInDialect = 1;
    return true;
}
