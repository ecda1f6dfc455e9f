#include "logger/SetupEcho.h"

#include <algorithm>

bool SetupEchoConfirms(const LoggerRequest& current, const StatusInfo& status) {
    if (current.code != RequestCode::Setup) {
        return false;
    }
    if (status.m_rateCode != current.rateCode ||
        status.m_samples != std::min(current.sampleCount, kMaxReportedSamples) ||
        status.m_triggerType != current.triggerType || status.m_triggerLevel != current.triggerLevel ||
        status.m_triggerSource != current.triggerSource) {
        return false;
    }
    // Input by input: the status lists the sensor of each input, so a set-up with an empty input
    // between two sensors compares each sensor with its own input.
    const auto inputs = static_cast<std::size_t>(std::clamp<int>(current.inputCount, 0, StatusInfo::kInputs));
    return std::equal(current.sensors.begin(), current.sensors.begin() + static_cast<long>(inputs),
                      status.m_inputSensors.begin());
}
