/*
 * Feeds the reading converter from the link's state. A channel number goes through the status's
 * channel map to an input, and the sensor on that input picks the calibration. Status, run,
 * calibration and settings are held by reference and read on each call, so a change in them shows
 * in the next conversion; they must outlive this object.
 */
#include "logger/LinkConversions.h"

#include "logger/RunState.h"
#include "logger/StatusInfo.h"
#include "sensors/SensorCalibrationFile.h"
#include "settings/AppSettings.h"

#include <optional>

CLinkConversions::CLinkConversions(const StatusInfo& status, const RunState& run, CSensorTables& tables,
                                   const CSensorCalibrationFile& calibration, const CAppSettings& settings)
    : m_status(status), m_run(run), m_calibration(calibration), m_settings(settings), m_converter(tables) {}

CalibrationValues CLinkConversions::CalibrationOf(int sensor) const {
    // Must come before the cast below: a negative number would turn into a huge index.
    if (sensor < 0 || sensor >= CSensorCalibrationFile::kSensorCount) {
        return {};
    }
    const SensorCalibration& entry = m_calibration.m_entries[static_cast<std::size_t>(sensor)];
    return {entry.parameter, entry.gain, entry.offset};
}

ConversionEnvironment CLinkConversions::ConversionState() const {
    ConversionEnvironment env;
    env.loggerModel = m_status.m_loggerModel;
    env.builtInDialect = m_status.m_builtInDialect != 0;
    env.twelveBit = m_status.m_twelveBit != 0;
    env.sampleInterval = m_run.m_rate.interval;
    env.firstInputSensor = m_status.m_inputSensors[0];
    env.preferences = ConversionPreferencesFrom(m_settings);
    return env;
}

double CLinkConversions::ConvertSensorValue(std::int16_t sensor, double raw) {
    return m_converter.ConvertSensorValue(sensor, raw, ConversionState(), CalibrationOf(sensor));
}

double CLinkConversions::ConvertLiveChannelValue(int channel, double raw) {
    // Live readings are limited to the channels active now; ConvertChannelValue relies on the
    // channel map alone.
    if (channel >= m_status.ActiveChannels()) {
        return 0.0;
    }
    const std::optional<std::size_t> input = m_status.ChannelInput(channel);
    if (!input) {
        return 0.0;
    }
    return ConvertSensorValue(m_status.m_inputSensors[*input], raw);
}

double CLinkConversions::ConvertChannelValue(std::int16_t channel, double raw, std::int32_t sampleIndex,
                                             std::int16_t& shift, std::int16_t quantity, int updateHistory,
                                             std::uint8_t ignoreZeroOffset) {
    // Set before the channel is looked up, so a caller gets 0 and no stale shift when the channel
    // has no input.
    shift = 0;
    const std::optional<std::size_t> input = m_status.ChannelInput(channel);
    if (!input) {
        return 0.0;
    }
    const int sensor = m_status.m_inputSensors[*input];
    // Sensor and code are kept per input, the zero offset per channel: with channel 1 on input 2,
    // this reads m_inputCodes[2] but m_zeroOffsets[1].
    const ChannelReading reading{channel, sensor, m_status.m_inputCodes[*input],
                                 m_run.m_zeroOffsets[static_cast<std::size_t>(channel)]};
    return m_converter.ConvertChannelValue(reading, raw, sampleIndex, shift, quantity, updateHistory != 0,
                                           ignoreZeroOffset != 0, ConversionState(), CalibrationOf(sensor));
}
