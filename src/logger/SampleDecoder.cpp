/*
 * Turns one packed sample into one double per channel while a running byte position moves through
 * the buffer. The width of a single field drives both the length check before decoding and the
 * advance after each field, so a format added to the decoding needs its width there too, or later
 * channels are read from the wrong place.
 */
#include "logger/SampleDecoder.h"

#include "logger/BigEndian.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTimeOfFlightTick = 1.0 / 36864000.0; // 2.7126736111111112e-08 s
constexpr double kPulleyTick = 1.0 / 18432000.0;       // 5.4253472222222225e-08 s
constexpr double kSpeedOfSound = 342.0;                // m/s: the distance sound travels in the time

} // namespace

std::size_t SampleFieldWidth(SampleFormat format) {
    switch (format) {
    case SampleFormat::AnalogWord:
        return 2;
    case SampleFormat::PulleyPeriod:
    case SampleFormat::Count32:
    case SampleFormat::TimeOfFlight:
        return 4;
    default:
        return 0;
    }
}

std::size_t SampleWidth(std::span<const SampleFormat> channelFormats) {
    std::size_t width = 0;
    for (const SampleFormat format : channelFormats.first(std::min<std::size_t>(channelFormats.size(), 8))) {
        width += SampleFieldWidth(format);
    }
    return width;
}

std::size_t DecodeSampleFields(std::span<const std::uint8_t> buffer,
                               std::span<const SampleFormat> channelFormats, double gain, double offset,
                               std::array<double, 8>& decoded) {
    // The cut to eight comes first, so that the length check and the loop cover the same channels.
    const auto formats = channelFormats.first(std::min<std::size_t>(channelFormats.size(), decoded.size()));
    if (buffer.size() < SampleWidth(formats)) {
        return 0;
    }
    std::size_t position = 0;
    for (std::size_t k = 0; k < formats.size(); ++k) {
        switch (formats[k]) {
        case SampleFormat::AnalogWord: {
            // The top four bits are dropped: bytes F8 01 give 801 hex, 2049; gain 1 and offset
            // -0.5 then make 2048.5, stored as 2048.
            const int raw = BigEndian16(buffer, position) & 0x0FFF;
            decoded[k] = std::trunc(raw * gain + offset);
            break;
        }
        case SampleFormat::Count32:
            // The cast brings back the sign: FFFFFFFF becomes -1.
            decoded[k] = static_cast<std::int32_t>(BigEndian32(buffer, position));
            break;
        case SampleFormat::TimeOfFlight:
            // A count of 36864 is 1 ms and gives 0.342.
            decoded[k] = BigEndian32(buffer, position) * kTimeOfFlightTick * kSpeedOfSound;
            break;
        case SampleFormat::PulleyPeriod:
            // 18437 is masked to 18432, which is 1 ms.
            decoded[k] = (BigEndian32(buffer, position) & 0xFFFFFFF0u) * kPulleyTick;
            break;
        default:
            break;
        }
        position += SampleFieldWidth(formats[k]);
    }
    // Also 0 for an empty channel list or one with unknown formats alone, so 0 does not prove a
    // short buffer.
    return position;
}
