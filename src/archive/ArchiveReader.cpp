/*
 * Decodes values from the front of a byte span through one bounds-checked step. The number reads
 * go through ReadLittleEndian, which, like ReadText and ReadBytes, gets its bytes from Take, where
 * m_position advances. A failure sets m_failed and makes later reads yield zero or nothing, so a
 * caller can run a series of reads and ask for the status once at the end.
 */
#include "archive/ArchiveReader.h"

#include "archive/TextEncoding.h"

#include <bit>

std::span<const std::uint8_t> CArchiveReader::Take(std::size_t n, const char* what) {
    if (m_failed) {
        return {};
    }
    // The position never passes the end, so this subtraction cannot wrap, whereas m_position + n
    // could for a huge n.
    if (n > m_bytes.size() - m_position) {
        SetFailed(std::string(what) + " at byte " + std::to_string(m_position) + " needs " +
                  std::to_string(n) + " bytes, " + std::to_string(m_bytes.size() - m_position) + " are left");
        return {};
    }
    const auto taken = m_bytes.subspan(m_position, n);
    m_position += n;
    return taken;
}

// Starts at the last byte, the most significant one: 34 12 gives 0x12, then 0x1234. After a failed
// Take the span is empty, the loop does not run and the result is 0. n must not exceed 8.
std::uint64_t CArchiveReader::ReadLittleEndian(std::size_t n, const char* what) {
    const auto bytes = Take(n, what);
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

std::uint8_t CArchiveReader::ReadU8() {
    return static_cast<std::uint8_t>(ReadLittleEndian(1, "a byte"));
}

std::uint16_t CArchiveReader::ReadU16() {
    return static_cast<std::uint16_t>(ReadLittleEndian(2, "a 16-bit number"));
}

std::uint32_t CArchiveReader::ReadU32() {
    return static_cast<std::uint32_t>(ReadLittleEndian(4, "a 32-bit number"));
}

std::uint64_t CArchiveReader::ReadU64() {
    return ReadLittleEndian(8, "a 64-bit number");
}

float CArchiveReader::ReadFloat() {
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadLittleEndian(4, "a float")));
}

double CArchiveReader::ReadDouble() {
    return std::bit_cast<double>(ReadLittleEndian(8, "a double"));
}

// Example: FF FE FF 02 41 00 42 00 reads FF, then the mark FFFE, then length 2, then four bytes,
// and returns "AB". Without the mark, 02 41 42 gives the same text.
std::string CArchiveReader::ReadText() {
    // The length prefix: one byte below FF; else FF and 16 bits below FFFE; else FF FFFF and 32
    // bits. FF FFFE in place of a length is the mark of UTF-16 text, and the length follows it.
    bool wide = false;
    std::uint64_t length = 0;
    for (;;) {
        length = ReadU8();
        if (length < 0xFF) {
            break;
        }
        length = ReadU16();
        if (length == 0xFFFE) {
            // A second mark is refused, so the loop runs at most twice.
            if (wide) {
                SetFailed("a text with two marks at byte " + std::to_string(m_position));
                return {};
            }
            wide = true;
            continue;
        }
        if (length == 0xFFFF) {
            length = ReadU32();
            if (length == 0xFFFFFFFF) {
                length = ReadU64();
            }
        }
        break;
    }
    // A failed length read returns 0, which leaves the loop like a real length, so one check here
    // covers all the reads above.
    if (!Ok()) {
        return {};
    }
    const std::uint64_t unitBytes = wide ? 2 : 1;
    // Dividing avoids the overflow that length * unitBytes could have with a 64-bit length. With 5
    // bytes left, a wide text may have at most 2 units.
    if (length > Remaining() / unitBytes) {
        SetFailed("a text of " + std::to_string(length) + " characters at byte " +
                  std::to_string(m_position) + " runs past the end");
        return {};
    }
    const auto bytes = Take(static_cast<std::size_t>(length * unitBytes), "a text");
    if (!wide) {
        return Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return Utf16ToUtf8(units);
}

std::uint32_t CArchiveReader::ReadCount(std::size_t minElementBytes) {
    std::uint32_t count = ReadU16();
    if (count == 0xFFFF) {
        count = ReadU32();
    }
    if (!Ok()) {
        return 0;
    }
    // A minElementBytes of 0 turns this check off. With 20 bytes left and 8 per element, a count
    // of 2 passes and 3 fails.
    if (minElementBytes > 0 && count > Remaining() / minElementBytes) {
        SetFailed("a count of " + std::to_string(count) + " at byte " + std::to_string(m_position) +
                  " is more than the file holds");
        return 0;
    }
    return count;
}

// Take checks the count before the vector is built, so an oversized count gives an empty vector
// and a failed reader.
std::vector<std::uint8_t> CArchiveReader::ReadBytes(std::size_t count) {
    const auto bytes = Take(count, "a block");
    return {bytes.begin(), bytes.end()};
}

void CArchiveReader::SetFailed(std::string reason) {
    // The first reason is kept, because later failures may only follow from it.
    if (!m_failed) {
        m_failed = true;
        m_error = std::move(reason);
    }
}

Status CArchiveReader::GetStatus() const {
    if (m_failed) {
        return Fail(m_error);
    }
    return {};
}
