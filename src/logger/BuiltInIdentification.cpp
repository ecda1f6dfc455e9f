#include "logger/BuiltInIdentification.h"

#include "logger/BigEndian.h"
#include "logger/LinkNotices.h"
#include "logger/LoggerRequests.h"
#include "logger/LoggerSearch.h"
#include "logger/SensorTableRefresh.h"
#include "logger/SensorTables.h"
#include "logger/StatusInfo.h"
#include "logger/TriggerLevel.h"
#include "platform/DebugOutput.h"
#include "sensors/SensorTypeTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::uint16_t kCodeMask = 0x0FFF;
// Codes a voltage 0 - 5 V sensor presents besides its own range.
constexpr std::uint16_t kVoltageAliasLow = 151;
constexpr std::uint16_t kVoltageAliasHigh = 160;
constexpr int kVoltageType = 2;
constexpr int kBandWidth = 64;
// While the logger detects sensors itself it reports the first four inputs only.
constexpr int kDetectedInputs = 4;
// A measured zero reading further than this from the type's nominal one is taken for a fault.
constexpr int kZeroTolerance = 163;
constexpr int kLiveSetupSent = 1;
constexpr int kLiveSetupRepeated = 2;

// Offsets of the block's fields.
constexpr std::size_t kWordsAt = 1;
constexpr std::size_t kRateModeAt = 17;
constexpr std::size_t kRateCountAt = 18;
constexpr std::size_t kRateReloadAt = 20;
constexpr std::size_t kSamplesAt = 23;
constexpr std::size_t kRateCodeAt = 25;
constexpr std::size_t kTriggerLevelAt = 26;
constexpr std::size_t kTriggerAt = 30;
constexpr std::size_t kZeroReadingsAt = 31;

// The logger's correction of a raw count, trunc(count × gain + offset); std::nullopt where the
// result is no 32-bit number (a gain that is not finite, or absurd).
std::optional<std::int32_t> Corrected(double count, double gain, double offset) {
    const double value = std::trunc(count * gain + offset);
    if (!std::isfinite(value) || std::fabs(value) > 2147483647.0) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// The band of a code without a range, as the identification numbers the types without a range.
int SensorOfBand(int band) {
    if (band >= 15 && band <= 19) {
        return band + 1;
    }
    if (band >= 20 && band <= 29) {
        return band + 2;
    }
    if (band == 30) {
        return 15;
    }
    if (band >= 31 && band <= 50) {
        return band + 1;
    }
    return band;
}

int SensorOfRange(int code, const CSensorTypeTable& types) {
    for (int n = 1; n < CSensorTypeTable::kTypeCount; ++n) {
        const SensorType& type = types.GetType(n);
        if (type.HasIdRange() && type.idCodeLow <= code && code <= type.idCodeHigh) {
            return n;
        }
    }
    return 0;
}

} // namespace

std::uint8_t SensorOfIdentificationWord(std::uint16_t word, const CSensorTypeTable& types, int typeCount,
                                        double gain, double offset) {
    int code = word & kCodeMask;
    if (code >= kFirstEmptyInputCode) {
        return 0;
    }
    if (code >= kVoltageAliasLow && code <= kVoltageAliasHigh) {
        const SensorType& voltage = types.GetType(kVoltageType);
        code = (voltage.idCodeLow + voltage.idCodeHigh) / 2;
    }
    int sensor = SensorOfRange(code, types);
    if (sensor == 0) {
        const std::optional<std::int32_t> corrected = Corrected(code, gain, offset);
        if (!corrected) {
            return 0;
        }
        // The corrected count as the logger's 16-bit word, its band in the low 8 bits.
        const auto value = static_cast<std::int16_t>(*corrected);
        sensor = SensorOfBand(static_cast<std::uint8_t>(value / kBandWidth));
    }
    if (sensor < 1 || sensor >= std::min(typeCount, int{CSensorTypeTable::kTypeCount})) {
        return 0;
    }
    return static_cast<std::uint8_t>(sensor);
}

void CBuiltInIdentification::ParseBuiltInIdentify(std::span<const std::uint8_t> body) {
    if (body.size() < kIdentificationBlockSize) {
        DebugPrintf("Identification block of %zu bytes ignored\n", body.size());
        return;
    }
    StatusInfo& s = m_context.status;
    ILinkHost& host = m_context.notices.Host();
    s.m_channelCount = 0;
    bool changed = false;

    const std::int32_t autoDetect = body[0] & 0x01;
    if (autoDetect != s.m_autoDetect) {
        s.m_autoDetect = autoDetect;
        changed = true;
    }
    if (autoDetect == 0) {
        m_context.requests.StopStatusTimer();
    }
    s.m_builtInFastRate = body[0] & 0x10;

    changed = IdentifyInputs(body) || changed;
    if (changed) {
        host.OnSensorsIdentified();
    }

    m_context.requests.SelectRateRecord(body[kRateModeAt], BigEndian16(body, kRateCountAt),
                                        BigEndian16(body, kRateReloadAt));
    s.m_samples = BigEndian16(body, kSamplesAt);
    s.m_rateByte = body[kRateCodeAt];
    // The document reads the new rate when it hears of it.
    const bool rateChanged = s.m_rateCode != body[kRateCodeAt];
    s.m_rateCode = body[kRateCodeAt];
    if (rateChanged) {
        host.OnLoggerRateChanged();
    }
    TakeTrigger(body);
    TakeZeroReadings(body);

    host.OnLoggerStatus(changed ? 1 : 0);
    if (m_context.search.LiveSetupStage() == kLiveSetupSent) {
        host.SendLiveSetup(true);
        m_context.search.SetLiveSetupStage(kLiveSetupRepeated);
    }
}

bool CBuiltInIdentification::IdentifyInputs(std::span<const std::uint8_t> body) {
    StatusInfo& s = m_context.status;
    const int typeCount = m_context.sensorTables.SensorTypeCount();
    bool changed = false;
    bool noMoreSensors = false;
    for (int i = 0; i < StatusInfo::kInputs; ++i) {
        const auto input = static_cast<std::size_t>(i);
        if (s.m_autoDetect == 1 && i >= kDetectedInputs) {
            s.m_inputSensors[input] = 0;
            continue;
        }
        const std::uint8_t sensor =
            noMoreSensors ? std::uint8_t{0}
                          : SensorOfIdentificationWord(BigEndian16(body, kWordsAt + 2 * input), m_context.types,
                                                       typeCount, s.m_builtInGain, s.m_builtInOffset);
        // The first input without a sensor ends the block: the logger fills its inputs in order.
        if (sensor == 0) {
            noMoreSensors = true;
        } else {
            s.m_channelInput[static_cast<std::size_t>(s.m_channelCount)] = static_cast<std::int16_t>(i);
            ++s.m_channelCount;
        }
        s.m_inputsUsed = s.m_channelCount;
        if (s.m_inputSensors[input] != sensor) {
            s.m_inputSensors[input] = sensor;
            changed = true;
        }
    }
    return changed;
}

void CBuiltInIdentification::TakeTrigger(std::span<const std::uint8_t> body) {
    StatusInfo& s = m_context.status;
    s.m_triggerType = body[kTriggerAt] >> 4;
    const std::uint8_t source = body[kTriggerAt] & 0x0F;
    // A source beyond the eight inputs names none; its level is read as the non-analog form.
    const bool namesInput = source < StatusInfo::kInputs;
    s.m_triggerSource = namesInput ? source : std::uint8_t{0};
    const bool analogSource =
        namesInput && m_context.types.GetType(s.m_inputSensors[source]).sampleFormat == SampleFormat::AnalogWord;
    s.m_triggerLevel = BuiltInTriggerLevel(body.subspan<kTriggerLevelAt, 4>(), analogSource);
}

void CBuiltInIdentification::TakeZeroReadings(std::span<const std::uint8_t> body) {
    StatusInfo& s = m_context.status;
    for (std::size_t i = 0; i < StatusInfo::kInputs; ++i) {
        const int sensor = s.m_inputSensors[i];
        const std::int32_t nominal = CSensorTables::NominalZeroCount(sensor);
        s.m_inputCodes[i] = nominal;
        if (!IsSensorNumber(sensor) || m_context.types.GetType(sensor).zeroPoint == 0) {
            continue;
        }
        const std::optional<std::int32_t> measured =
            Corrected(BigEndian16(body, kZeroReadingsAt + 2 * i), s.m_builtInGain, s.m_builtInOffset);
        if (measured && std::abs(std::int64_t{nominal} - *measured) <= kZeroTolerance) {
            s.m_inputCodes[i] = *measured;
        }
    }
}
