#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The logger's multi-byte fields, high byte first, in its frames, status bodies and sample blocks.
// The caller makes sure that the field lies inside the bytes; these run per sample and check nothing.

[[nodiscard]] inline std::uint16_t BigEndian16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

[[nodiscard]] inline std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(BigEndian16(bytes, offset)) << 16 | BigEndian16(bytes, offset + 2);
}

// The low 16 bits of value.
inline void PutBigEndian16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<std::uint8_t>(value);
}

inline void PutBigEndian32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    PutBigEndian16(bytes, offset, value >> 16);
    PutBigEndian16(bytes, offset + 2, value);
}
