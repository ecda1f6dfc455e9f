#pragma once

#include "logger/ConversionInputs.h"
#include "logger/ReadingConverter.h"

#include <cstdint>

class CAppSettings;
class CSensorCalibrationFile;
class CSensorTables;
struct RunState;
struct StatusInfo;

// The conversions of raw readings as the link holds them: the reading converter fed with the
// logger's status, the run's zero offsets and sample interval, the calibrations and the user's
// preferences, all taken at each conversion. UI thread only.
class CLinkConversions {
public:
    CLinkConversions(const StatusInfo& status, const RunState& run, CSensorTables& tables,
                     const CSensorCalibrationFile& calibration, const CAppSettings& settings);
    CLinkConversions(const CLinkConversions&) = delete;
    CLinkConversions& operator=(const CLinkConversions&) = delete;

    // The live value of a sensor's first quantity (meters, trigger levels, event log); temperatures
    // in Celsius. 0.0 for a sensor number outside 1 to 60.
    [[nodiscard]] double ConvertSensorValue(std::int16_t sensor, double raw);
    // The live value of active channel k: the reading converted with the sensor of the channel's own
    // input. 0.0 for a channel outside the map.
    [[nodiscard]] double ConvertLiveChannelValue(int channel, double raw);
    // The recorded value of quantity q of the sensor on active channel c, with the run's zero offset
    // unless ignoreZeroOffset is set (see CReadingConverter::ConvertChannelValue).
    [[nodiscard]] double ConvertChannelValue(std::int16_t channel, double raw, std::int32_t sampleIndex,
                                             std::int16_t& shift, std::int16_t quantity, int updateHistory,
                                             std::uint8_t ignoreZeroOffset);

    // The stateful conversions (derivatives, heart rate, rotation, counter totals) of every channel
    // start again; a run's start calls it. The pH sensor's temperature is kept.
    void ResetRunState() { m_converter.ResetRunState(); }
    [[nodiscard]] const CReadingConverter& Converter() const { return m_converter; }

    // What the conversions read of the link's state and the user's preferences.
    [[nodiscard]] ConversionEnvironment ConversionState() const;
    // The gain, offset and parameter of a sensor number's calibration; the identity outside 0 to 60.
    [[nodiscard]] CalibrationValues CalibrationOf(int sensor) const;

private:
    const StatusInfo& m_status;
    const RunState& m_run;
    const CSensorCalibrationFile& m_calibration;
    const CAppSettings& m_settings;
    CReadingConverter m_converter;
};
