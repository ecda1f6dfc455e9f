#pragma once

#include "logger/ConversionInputs.h"
#include "logger/SensorTables.h"
#include "logger/ExtendedConversions.h"

#include <cstdint>
#include <optional>

// The linear scaling step of sensor number n: with d = a − b and p = d × span, p / divisor while
// p < 65536, else (d / divisor) × span. NaN when the divisor is 0 or n is outside 0 to 60; the
// conversions turn that into the missing value.
[[nodiscard]] double ScaleLinear(double a, double b, int sensor, const CSensorTables& tables);

// Turns raw readings into physical values by the sensor number that produced them. Values are in the
// quantity's base unit (V, A, lx, N, Pa, m ...), never scaled by a unit prefix.
//
// Both conversions run per sample: no allocation, no locale, no exception. A sensor number outside 1
// to 60 (or a channel outside 0 to 7) gives 0.0; a reading that the coefficients cannot convert (a
// zero divisor, a zero sample interval) gives kConversionMissingValue.
//
// The conversions write some table entries (the conductivity rewrite of models 6 and 10, the
// spirometer's band) and the special sensors keep per-channel state, so one converter serves one link.
// UI thread only.
class CReadingConverter {
public:
    explicit CReadingConverter(CSensorTables& tables) : m_tables(tables), m_special(tables) {}

    // The live value of a sensor's first quantity, without zero offsets or history; temperatures in
    // degrees Celsius. It serves the meters, the trigger levels and the event log. The calibration is
    // applied after the decimal division, as in the recording conversion, so that a meter shows what
    // a run records.
    [[nodiscard]] double ConvertSensorValue(int sensor, double raw, const ConversionEnvironment& env,
                                            const CalibrationValues& calibration);

    // The recorded value of one quantity of the sensor on an active channel, with the run's zero
    // offset (unless ignoreZeroOffset), the user's preferences and units. `shift` is set to 0, or to -1
    // or -2 when a derived value belongs to an earlier sample. `sampleIndex` counts the run's samples
    // from 0; `updateHistory` marks the channel's last conversion for this sample. Answers
    // PendingValue or KeepLastValue where a derived or stateful quantity has no new value.
    [[nodiscard]] double ConvertChannelValue(const ChannelReading& channel, double raw,
                                             std::int32_t sampleIndex, std::int16_t& shift, int quantity,
                                             bool updateHistory, bool ignoreZeroOffset,
                                             const ConversionEnvironment& env,
                                             const CalibrationValues& calibration);

    // Every channel's stateful conversions start again, as at a new run's first sample.
    void ResetRunState() { m_special.ResetRunState(); }
    [[nodiscard]] const CExtendedConversions& Special() const { return m_special; }

private:
    [[nodiscard]] double ChannelZeroCount(const ChannelReading& channel,
                                          const ConversionEnvironment& env) const;
    // The decimal division, the calibration and, for temperatures, the user's unit when one is given
    // (the live conversion gives none: it answers Celsius).
    [[nodiscard]] double Tail(double x, int sensor, std::optional<std::int16_t> temperatureUnit,
                              const CalibrationValues& calibration) const;

    CSensorTables& m_tables;
    CExtendedConversions m_special;
};
