#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads the archive encoding that the settings, calibration, user-sensor and project files share:
// little-endian numbers, IEEE 754 floats and doubles, texts with their length prefix and counts
// with their escape (see CArchiveWriter for the written forms).
//
// The reader works on a byte span that it does not own; the bytes must outlive it. Every length
// and count is checked against the bytes left before anything is allocated. The first read that
// cannot be satisfied fails the reader: from then on every read returns zero (an empty text, a
// zero count) without moving, and Status() names the first failure. Callers read into a temporary
// and take it over only when Status() is ok, so that a truncated or damaged file changes nothing.
class CArchiveReader {
public:
    explicit CArchiveReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    [[nodiscard]] std::uint8_t ReadU8();
    [[nodiscard]] std::int8_t ReadI8() { return static_cast<std::int8_t>(ReadU8()); }
    [[nodiscard]] std::uint16_t ReadU16();
    [[nodiscard]] std::int16_t ReadI16() { return static_cast<std::int16_t>(ReadU16()); }
    [[nodiscard]] std::uint32_t ReadU32();
    [[nodiscard]] std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
    [[nodiscard]] std::uint64_t ReadU64();
    [[nodiscard]] std::int64_t ReadI64() { return static_cast<std::int64_t>(ReadU64()); }
    [[nodiscard]] float ReadFloat();
    [[nodiscard]] double ReadDouble();

    // A text as UTF-8: the UTF-16LE form after the mark FF FE FF, or the older form without the
    // mark whose characters are Windows-1252 bytes. Fails when the length runs past the end.
    [[nodiscard]] std::string ReadText();

    // An array count (16 bits, or FFFF and 32 bits). Fails when count × minElementBytes is more
    // than the bytes left, so that a damaged count never leads to a huge allocation; pass the
    // smallest size one element can take in the file.
    [[nodiscard]] std::uint32_t ReadCount(std::size_t minElementBytes);

    // The next count bytes as they stand.
    [[nodiscard]] std::vector<std::uint8_t> ReadBytes(std::size_t count);
    // The same without a copy, for bulk arrays: a view into the bytes the reader works on, empty
    // when the reader fails.
    [[nodiscard]] std::span<const std::uint8_t> ReadSpan(std::size_t count) { return Take(count, "a block"); }

    // Marks the reader failed with a caller's reason (a value out of its range, say), unless it
    // has failed already.
    void SetFailed(std::string reason);

    [[nodiscard]] bool Ok() const { return !m_failed; }
    [[nodiscard]] Status GetStatus() const;
    [[nodiscard]] std::size_t Position() const { return m_position; }
    [[nodiscard]] std::size_t Remaining() const { return m_failed ? 0 : m_bytes.size() - m_position; }
    [[nodiscard]] bool AtEnd() const { return Remaining() == 0; }

private:
    // The next n bytes, or an empty span after marking the reader failed.
    std::span<const std::uint8_t> Take(std::size_t n, const char* what);
    std::uint64_t ReadLittleEndian(std::size_t n, const char* what);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    bool m_failed = false;
    std::string m_error;
};
