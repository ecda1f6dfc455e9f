#pragma once

#include "logger/ConversionInputs.h"
#include "logger/SensorTables.h"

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
// Per-channel state lives here; it restarts at sample index 0. UI thread only.
//
// Until these sensors are built, every one of them answers the missing value, so that no reading is
// shown with a wrong formula.
class CExtendedConversions {
public:
    explicit CExtendedConversions(CSensorTables& tables) : m_tables(tables) {}

    // Sensors whose live conversion comes from here: 15, 18, 19, 20, 31, 33.
    [[nodiscard]] static bool HandlesLive(int sensor);
    // Sensors whose recording conversion comes from here: 13, 15, 18, 19, 20, 25, 29 (quantity 0),
    // 31, 33, 36, 48.
    [[nodiscard]] static bool HandlesRecording(int sensor, int quantity);

    // The live value of one of the sensors above; the zero count is the table's.
    [[nodiscard]] SpecialResult Live(int sensor, double raw, const ConversionEnvironment& env,
                                     const CalibrationValues& calibration);
    // The recorded value of quantity `call.quantity`. Sensor 13 answers the scaled reading before its
    // 700 are added.
    [[nodiscard]] SpecialResult Recording(const SpecialRecordingCall& call, const ConversionEnvironment& env,
                                          const CalibrationValues& calibration);

private:
    CSensorTables& m_tables;
};
