#pragma once

#include <array>
#include <cstdint>
#include <span>

// The external logger's sample frames, as pure functions of their bytes. A frame carries one raw
// 12-bit reading per input in use, in the order of the active channels.
//
// Packed frames (the 12-bit data of slow runs and of most fast streams) put two readings into each
// group of three bytes: A = (byte 0 AND 0F) × 256 + byte 1, B = (byte 0 ÷ 16) × 256 + byte 2. With
// G0, G1 ... the groups from the first byte (the last may hold only its first two bytes), n inputs
// read A0 B0 A1 B1 ... ; an odd count sends its frames in a short and a long form, the short one
// starting with A0, the long one with B0 (its A0 unused):
//
//   inputs  short  long      inputs  short  long
//   1       2      3         5       8      9
//   3       5      6         7       11     12
//   2, 4, 6, 8: 3, 6, 9, 12 bytes.

// Packed lengths of a frame of n inputs (1 to 8): the short form, and the long one (equal for an even
// count). 0 for a count outside 1 to 8.
[[nodiscard]] int ShortPackedFrameLength(int inputs);
[[nodiscard]] int LongPackedFrameLength(int inputs);

// The readings of a packed frame into readings[0 .. inputs-1]; the other entries are left alone. An
// even count reads the first groups of a frame of any length that holds them. False, leaving every
// entry alone, when an odd count's length is neither of its forms or an even count's frame is too
// short (a cut or damaged frame): its readings are not known.
[[nodiscard]] bool DecodePackedFrame(std::span<const std::uint8_t> frame, int inputs,
                                     std::array<double, 8>& readings);

// The word frames of the fastest model-9 streams: two bytes per input, the 12-bit reading
// left-aligned in 16 bits (byte 2i × 16 + byte 2i+1 ÷ 16). False, leaving every entry alone, unless
// the frame is exactly 2 × inputs bytes.
[[nodiscard]] bool DecodeWordFrame(std::span<const std::uint8_t> frame, int inputs,
                                   std::array<double, 8>& readings);

// The length of the packed frame that follows one of `current` bytes in a fast stream: always the
// short form while the run records until stopped (continuous); otherwise an even count keeps its
// length and an odd count alternates, from the long form (or 0) to the short one and from the short
// to the long. Any other current length stays.
[[nodiscard]] int NextPackedFrameLength(int inputs, bool continuous, int current);
