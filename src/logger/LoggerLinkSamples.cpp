// The built-in logger's packed samples: one field per active channel, as wide as its sensor's format.
// BuiltInFrames.h comes first: its command named Status would shadow the global Status type that
// LoggerLink.h brings in.
#include "logger/BuiltInFrames.h"
#include "logger/LoggerLink.h"

#include "format/LoggerKind.h"
#include "logger/SampleDecoder.h"

std::int32_t CLoggerLink::DecodeSampleWords(std::span<const std::uint8_t> buffer, bool noStop, bool store) {
    const StatusInfo& status = GetStatus();
    const std::int32_t requested = status.m_samples;
    if (m_run.m_sampleCounter >= requested && requested != GetContinuousSamplesValue(LoggerKindOf(m_model))) {
        if (!noStop) {
            m_requests.SendBytes(BuiltInFrame(BuiltInCommand::Stop));
        }
        return 0;
    }
    const std::size_t consumed = DecodeSample(buffer);
    if (consumed > 0 && store) {
        Hooks().AppendFrameValues(m_run.m_decodedSamples, 1);
    }
    return static_cast<std::int32_t>(consumed);
}

std::size_t CLoggerLink::DecodeSample(std::span<const std::uint8_t> buffer) {
    const StatusInfo& status = GetStatus();
    std::array<SampleFormat, StatusInfo::kInputs> formats{};
    const int channels = status.ActiveChannels();
    for (int k = 0; k < channels; ++k) {
        formats[static_cast<std::size_t>(k)] = m_sensorTypes.GetType(status.ChannelSensor(k)).sampleFormat;
    }
    return DecodeSampleFields(buffer, std::span(formats).first(static_cast<std::size_t>(channels)),
                              status.m_builtInGain, status.m_builtInOffset, m_run.m_decodedSamples);
}
