// The plots a run records and what each of them shows.
#include "logger/LoggerLink.h"

#include "settings/AppSettings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct TimingPlot {
    std::string_view name;
    std::string_view unit;
};

// What a timing run's plot shows by the timing method; std::nullopt for a method without a name.
std::optional<TimingPlot> TimingPlotOf(int method) {
    switch (method) {
    case 0:
    case 10:
        return TimingPlot{"Time", "s"};
    case 1:
    case 11:
        return TimingPlot{"Speed", "m/s"};
    case 12:
        return TimingPlot{"Acceleration", "m/s^2"};
    default:
        return std::nullopt;
    }
}

// Sensor numbers whose plot name depends on the force direction setting; GetChannelInfo is the one
// user here.
bool IsForceSensor(int sensor) {
    return sensor == 9 || sensor == 38 || sensor == 42 || sensor == 47;
}

} // namespace

// Rebuilds the plot table by walking the channels in order and, within each, its quantities. With
// quantities 0 and 2 selected on channel 0 and quantity 0 on channel 1, plots 0, 1 and 2 become
// (0,0), (0,2) and (1,0). Only the count is reset, so entries at or past it keep older values.
int CLoggerLink::CollectSelectedQuantities() {
    const StatusInfo& status = GetStatus();
    std::int16_t& count = m_run.m_plotCount;
    count = 0;
    const int channels = status.ActiveChannels();
    for (int k = 0; k < channels; ++k) {
        const std::optional<std::size_t> input = status.ChannelInput(k);
        // A channel without an input adds no plot, but k still advances, so stored channel numbers
        // have gaps rather than being renumbered.
        if (!input) {
            continue;
        }
        const SensorType& type = m_sensorTypes.GetType(status.m_inputSensors[*input]);
        // The clamp keeps q inside the quantities array whatever count the sensor type carries.
        const int quantities = std::clamp<int>(type.quantityCount, 0, SensorType::kMaxQuantities);
        for (int q = 0; q < quantities && count < kMaxPlots; ++q) {
            if (type.quantities[static_cast<std::size_t>(q)].selected != 0) {
                m_run.m_plotChannel[static_cast<std::size_t>(count)] = static_cast<std::int16_t>(k);
                m_run.m_plotQuantity[static_cast<std::size_t>(count)] = static_cast<std::int16_t>(q);
                ++count;
            }
        }
    }
    return count;
}

// Returns false with info untouched when the plot is out of range. Each call rebuilds the run's
// plot table first, so the answer follows the current selection.
bool CLoggerLink::GetChannelInfo(int plot, std::uint8_t mode, ChannelInfo& info) {
    CollectSelectedQuantities();
    // A timing run records its one plot whatever the inputs carry.
    const bool timingPlot = mode == 3 && plot >= 0 && plot < m_recorder.GetRunPlotCount();
    if (!timingPlot && (plot < 0 || plot >= m_run.m_plotCount)) {
        return false;
    }
    const auto entry = static_cast<std::size_t>(plot);
    const int k = m_run.m_plotChannel[entry];
    const int q = m_run.m_plotQuantity[entry];

    // Handheld model 3 labels its later plots by the channel of an earlier entry.
    int labelEntry = plot;
    // On the handheld, plot 4 takes its label from entry 2; off it, plot 6 does too. Only the
    // label shifts: sensor and quantity still come from the plot's own entry.
    if (m_model.model3) {
        if (m_model.onHandheld && plot >= 4) {
            labelEntry = plot - 2;
        } else if (!m_model.onHandheld && plot >= 6) {
            labelEntry = plot - 4;
        }
    }
    const std::string label =
        " I/O-" + std::to_string(m_run.m_plotChannel[static_cast<std::size_t>(labelEntry)] + 1);

    const int sensor = GetStatus().ChannelSensor(k);
    info.sensor = static_cast<std::int16_t>(sensor);
    const CAppSettings& settings = m_settings;

    if (mode == 3) {
        // For a method without a name, info.name and info.unit keep what the caller passed in, yet
        // the call still succeeds.
        if (const std::optional<TimingPlot> plotName = TimingPlotOf(settings.m_timerWizardChoice)) {
            info.name = std::string(plotName->name);
            info.unit = std::string(plotName->unit);
        }
        info.unitPrefix = 0;
        info.quantity = 0;
        return true;
    }

    const SensorQuantity& quantity = m_sensorTypes.GetQuantity(sensor, q);
    // These settings change the name alone; unit and prefix come from the quantity in every case.
    if (IsForceSensor(sensor) && settings.m_forceDirection == 1) {
        info.name = "Force, Pull - positive" + label;
    } else if (sensor == 25 && settings.m_distanceDirection == 1) {
        info.name = "Distance (Incoming)" + label;
    } else if (sensor == 31 && settings.m_spirometerUnit == 1) {
        info.name = "Spirometer" + label;
    } else if (sensor == 37 && settings.m_colorimeterMode == 1) {
        info.name = "Absorbance " + label;
    } else {
        info.name = quantity.name + label;
    }
    info.unit = quantity.unit;
    info.unitPrefix = quantity.unitPrefix;
    info.quantity = static_cast<std::int16_t>(q);
    return true;
}
