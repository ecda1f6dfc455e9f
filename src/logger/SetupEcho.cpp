#include "logger/SetupEcho.h"

#include <algorithm>
#include <optional>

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
    // Channel by channel, each compared on its own input: a set-up with an empty input between two
    // sensors still confirms. Inputs the logger reports empty are not compared, so a set-up naming a
    // sensor that is not plugged in confirms once the logger has taken the rest of it.
    const int channels = status.ActiveChannels();
    for (int c = 0; c < channels; ++c) {
        const std::optional<std::size_t> input = status.ChannelInput(c);
        if (!input) {
            continue;
        }
        const std::uint8_t requested =
            static_cast<int>(*input) < current.inputCount ? current.sensors[*input] : 0;
        if (requested != status.m_inputSensors[*input]) {
            return false;
        }
    }
    return true;
}
