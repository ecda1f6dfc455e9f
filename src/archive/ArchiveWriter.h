#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Writes the archive encoding that the settings, calibration, user-sensor and project files share,
// into a byte buffer that the caller then hands to the atomic file writer:
// - numbers little-endian, floats and doubles as IEEE 754;
// - a text as FF FE FF (the byte FF and the 16-bit mark FFFE), then its length in UTF-16 code
//   units (one byte below 255; else FF and 16 bits below 65534; else FF, FFFF and 32 bits), then
//   the code units as UTF-16LE without a terminator;
// - an array count as 16 bits below 65535, else FFFF and 32 bits.
// Texts and counts above 2^32 - 2 cannot be written; they are cut to that length.
class CArchiveWriter {
public:
    void WriteU8(std::uint8_t value) { m_bytes.push_back(value); }
    void WriteI8(std::int8_t value) { WriteU8(static_cast<std::uint8_t>(value)); }
    void WriteU16(std::uint16_t value) { WriteLittleEndian(value, 2); }
    void WriteI16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }
    void WriteU32(std::uint32_t value) { WriteLittleEndian(value, 4); }
    void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteU64(std::uint64_t value) { WriteLittleEndian(value, 8); }
    void WriteI64(std::int64_t value) { WriteU64(static_cast<std::uint64_t>(value)); }
    void WriteFloat(float value);
    void WriteDouble(double value);

    // A UTF-8 text in the marked UTF-16 form; invalid UTF-8 is written as U+FFFD.
    void WriteText(std::string_view utf8);
    void WriteCount(std::size_t count);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // Makes room for about `bytes` more bytes at once, for a writer that knows its bulk size; call
    // it once, since each call may reallocate.
    void Reserve(std::size_t bytes) { m_bytes.reserve(m_bytes.size() + bytes); }

    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    // Forgets the bytes written so far but keeps their room, for a writer that hands a large file
    // on piece by piece.
    void Clear() { m_bytes.clear(); }

private:
    void WriteLittleEndian(std::uint64_t value, int bytes);
    std::vector<std::uint8_t> m_bytes;
};
