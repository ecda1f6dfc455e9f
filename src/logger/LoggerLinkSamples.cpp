// The built-in logger's packed samples: one field per active channel, as wide as its sensor's format.
// BuiltInFrames.h comes first: its command named Status would shadow the global Status type that
// LoggerLink.h brings in.
#include "logger/BuiltInFrames.h"
#include "logger/LoggerLink.h"
#include "logger/SampleDecoder.h"

std::int32_t CLoggerLink::DecodeSampleWords(std::span<const std::uint8_t> buffer, bool noStop, bool store) {
    const std::int32_t requested = m_status.m_samples;
    if (m_sampleCounter >= requested && requested != GetContinuousSamplesValue()) {
        if (!noStop) {
            SendBytes(BuiltInFrame(BuiltInCommand::Stop));
        }
        return 0;
    }
    std::array<SampleFormat, StatusInfo::kInputs> formats{};
    const int channels = m_status.ActiveChannels();
    for (int k = 0; k < channels; ++k) {
        formats[static_cast<std::size_t>(k)] = m_sensorTypes.GetType(m_status.ChannelSensor(k)).sampleFormat;
    }
    const std::size_t consumed =
        DecodeSampleFields(buffer, std::span(formats).first(static_cast<std::size_t>(channels)),
                           m_status.m_builtInGain, m_status.m_builtInOffset, m_decodedSamples);
    if (consumed > 0 && store) {
        AppendFrameValues(m_decodedSamples, 1);
    }
    return static_cast<std::int32_t>(consumed);
}
