/*
 * Unpacks the external logger's frames into raw 12-bit readings and works out the length of the
 * next packed frame. The decoder and the length prediction share the same two length tables, so
 * they agree on what a short and a long form are. An odd count's form is known by its length
 * alone. No state is kept: the caller passes the current length back in.
 */
#include "logger/ExternalDataFrames.h"

#include <cstddef>

namespace {

// Indexed by inputs - 1. An odd count's short form drops the last group's third byte: 3 inputs
// take 3 + 2 = 5 bytes.
constexpr std::array<int, 8> kShortLengths = {2, 3, 5, 6, 8, 9, 11, 12};
constexpr std::array<int, 8> kLongLengths = {3, 3, 6, 6, 9, 9, 12, 12};

bool IsInputCount(int inputs) {
    return inputs >= 1 && inputs <= 8;
}

// Reading r (0-based) of the packed layout: A of group r / 2 for even r, B of it for odd r.
int PackedReading(std::span<const std::uint8_t> frame, int r) {
    // The bytes 21 34 56 (hex) hold A = 134 and B = 256 (hex).
    const std::size_t g = static_cast<std::size_t>(r / 2) * 3;
    if (r % 2 == 0) {
        return (frame[g] & 0x0F) << 8 | frame[g + 1];
    }
    return (frame[g] >> 4) << 8 | frame[g + 2];
}

} // namespace

int ShortPackedFrameLength(int inputs) {
    return IsInputCount(inputs) ? kShortLengths[static_cast<std::size_t>(inputs - 1)] : 0;
}

int LongPackedFrameLength(int inputs) {
    return IsInputCount(inputs) ? kLongLengths[static_cast<std::size_t>(inputs - 1)] : 0;
}

bool DecodePackedFrame(std::span<const std::uint8_t> frame, int inputs, std::array<double, 8>& readings) {
    if (!IsInputCount(inputs)) {
        return false;
    }
    const int length = static_cast<int>(frame.size());
    int first = 0; // the layout's reading that the first input takes
    if (inputs % 2 == 0) {
        // Any length holds the readings once it holds all their groups.
        if (length < LongPackedFrameLength(inputs)) {
            return false;
        }
    } else if (length == LongPackedFrameLength(inputs)) {
        // Starting one reading later makes 3 inputs in 6 bytes read B0, A1, B1; in 5 bytes they
        // read A0, B0, A1.
        first = 1;
    } else if (length != ShortPackedFrameLength(inputs)) {
        return false;
    }
    for (int i = 0; i < inputs; ++i) {
        readings[static_cast<std::size_t>(i)] = PackedReading(frame, first + i);
    }
    return true;
}

bool DecodeWordFrame(std::span<const std::uint8_t> frame, int inputs, std::array<double, 8>& readings) {
    if (!IsInputCount(inputs) || frame.size() != static_cast<std::size_t>(2 * inputs)) {
        return false;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(inputs); ++i) {
        // Integer division drops the low four bits: 12 34 (hex) gives 18 × 16 + 3 = 291.
        readings[i] = frame[2 * i] * 16 + frame[2 * i + 1] / 16;
    }
    return true;
}

int NextPackedFrameLength(int inputs, bool continuous, int current) {
    if (!IsInputCount(inputs)) {
        return current;
    }
    const int shortLength = ShortPackedFrameLength(inputs);
    const int longLength = LongPackedFrameLength(inputs);
    if (continuous || shortLength == longLength) {
        return shortLength;
    }
    // For 3 inputs the lengths run 0, 5, 6, 5, 6.
    if (current == longLength || current == 0) {
        return shortLength;
    }
    if (current == shortLength) {
        return longLength;
    }
    return current;
}
