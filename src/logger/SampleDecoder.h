#pragma once

#include "sensors/SensorType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Bytes that one field of this format takes: 2 for an analog word, 4 for the others; 0 for a code
// that is none of the four.
[[nodiscard]] std::size_t SampleFieldWidth(SampleFormat format);

// Bytes of one whole sample whose active channels have these formats (at most eight are counted).
[[nodiscard]] std::size_t SampleWidth(std::span<const SampleFormat> channelFormats);

// Decodes one sample of the built-in logger: one big-endian field per active channel, in channel
// order, as wide as the format of that channel's sensor. Element k of `decoded` receives channel k's
// raw value in the units the conversions expect:
//   analog word:    ((b0 × 256 + b1) AND 0FFF) × gain + offset, truncated toward zero (the logger's
//                   own converter correction);
//   32-bit count:   the signed 32-bit value;
//   time of flight: the count / 36864000 s, times 342 m/s (the distance sound travels in that time);
//   pulley period:  the count with the low four bits of the last byte cleared, / 18432000 s.
// A field of an unknown format takes no bytes and leaves its element unchanged.
//
// Returns the bytes consumed. When the buffer is shorter than the whole sample, nothing is decoded
// and the result is 0, so that a caller stepping through a block stops instead of reading past it.
// At most eight channels are decoded.
[[nodiscard]] std::size_t DecodeSampleFields(std::span<const std::uint8_t> buffer,
                                             std::span<const SampleFormat> channelFormats, double gain,
                                             double offset, std::array<double, 8>& decoded);
