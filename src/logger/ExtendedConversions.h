#pragma once

#include "logger/ChannelConversionState.h"
#include "logger/ConversionInputs.h"
#include "logger/SensorTables.h"

#include <array>
#include <cstdint>

// How the conversion finishes a value that a special sensor gave it.
enum class SpecialFinish {
    Tail,               // x before the tail: decimal division, calibration, the user's temperature unit
    CelsiusToCalibrate, // a temperature in degrees Celsius: calibration, then the user's unit (recording)
    Final,              // returned as it is (a derived or stateful result, PendingValue, KeepLastValue)
};

struct SpecialResult {
    double value = kConversionMissingValue;
    SpecialFinish finish = SpecialFinish::Final;
};

// One recording conversion handed to a special sensor, with everything the linear path worked out.
struct SpecialRecordingCall {
    const ChannelReading& channel;
    double raw = 0.0;
    double zeroCount = 0.0;  // Z, the zero count chosen for the channel
    double zeroOffset = 0.0; // R, the run zero offset times the offset scale; 0 when ignored
    bool ignoreZeroOffset = false;
    std::int32_t sampleIndex = 0;
    int quantity = 0;
    bool updateHistory = false;
    std::int16_t& shift; // set to -1 or -2 when the value belongs to an earlier sample
};

// The sensors whose conversion needs more than the linear formula: the lookup-table temperatures
// (15, 18, 19, 20), the compensated pH span (13), the spirometer's bands (31), the counter (33), and
// the sensors with derived quantities or state between samples (distance 25, heart rate 29, pulley 36,
// rotary motion 48). The reading converter hands them the reading and finishes what they return.
//
// The state of each active channel (ChannelConversionState) restarts at a run's sample index 0 and
// at ResetRunState; the last temperature of sensor 15, which compensates the pH sensor, is kept for
// the link's life. Derived quantities answer PendingValue until enough samples exist; the heart rate
// answers KeepLastValue while no new beat decides a rate. UI thread only.
class CExtendedConversions {
public:
    static constexpr int kChannels = 8;

    explicit CExtendedConversions(CSensorTables& tables) : m_tables(tables) {}

    // Sensors whose live conversion comes from here: 15, 18, 19, 20, 31, 33, and with the built-in
    // logger the distance (25) and the pulley (36), whose readings it sends as a distance and a
    // period, so that the meter reads them as a run does.
    [[nodiscard]] static bool HandlesLive(int sensor, bool builtInDialect);
    // Sensors whose recording conversion comes from here: 13, 15, 18, 19, 20, 25, 29 (quantity 0),
    // 31, 33, 36, 48.
    [[nodiscard]] static bool HandlesRecording(int sensor, int quantity);

    // The live value of one of the sensors above; the zero count is the table's.
    [[nodiscard]] SpecialResult Live(int sensor, double raw, const ConversionEnvironment& env,
                                     const CalibrationValues& calibration);
    // The recorded value of quantity `call.quantity`. A channel outside 0 to 7 keeps no state and
    // answers the missing value for the stateful sensors.
    [[nodiscard]] SpecialResult Recording(const SpecialRecordingCall& call, const ConversionEnvironment& env,
                                          const CalibrationValues& calibration);

    // Every channel's state as before a run's first sample; the run start calls it.
    void ResetRunState();

    [[nodiscard]] const ChannelConversionState& ChannelState(int channel) const;
    // The last sensor-15 temperature that a recording converted, in hundredths of a degree Celsius.
    [[nodiscard]] double PhTemperature() const { return m_phTemperature; }

private:
    [[nodiscard]] double PhReading(const SpecialRecordingCall& call, const ConversionEnvironment& env) const;
    // Writes the band's span and divisor into the tables, where they stay until a rebuild.
    [[nodiscard]] double SpirometerReading(double raw, double zeroCount, bool recording,
                                           const ConversionEnvironment& env);
    // x is the scaled count (with the built-in logger's run total in a recording); the generic
    // counter reads the raw count.
    [[nodiscard]] double CounterReading(double raw, double x, const ConversionEnvironment& env,
                                        const CalibrationValues& calibration) const;
    [[nodiscard]] SpecialResult Distance(const SpecialRecordingCall& call, const ConversionEnvironment& env,
                                         ChannelConversionState& state) const;
    [[nodiscard]] static SpecialResult HeartRate(const SpecialRecordingCall& call,
                                                 const ConversionEnvironment& env,
                                                 ChannelConversionState& state);
    // The pulley's velocity before the tail: from the built-in logger's period, else the scaled reading.
    [[nodiscard]] double PulleyVelocity(double raw, double zeroCount, bool builtInDialect) const;
    [[nodiscard]] SpecialResult Pulley(const SpecialRecordingCall& call, const ConversionEnvironment& env,
                                       ChannelConversionState& state) const;
    [[nodiscard]] SpecialResult Rotary(const SpecialRecordingCall& call, const ConversionEnvironment& env,
                                       const CalibrationValues& calibration,
                                       ChannelConversionState& state) const;
    [[nodiscard]] double Scale(double a, double b, int sensor) const;

    CSensorTables& m_tables;
    std::array<ChannelConversionState, kChannels> m_channels{};
    // 25 °C until a temperature was recorded: the pH span of the tables holds at 25 °C, so a pH
    // reading converted before any temperature is not compensated at all.
    double m_phTemperature = 2500.0;
};
