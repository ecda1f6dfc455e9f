/*
 * Appends encoded values to one growing buffer, in the forms that CArchiveReader decodes.
 * Multi-byte numbers pass through WriteLittleEndian, and floats go there as their bit patterns.
 * Texts and counts take the shortest prefix whose value cannot be mistaken for an escape.
 */
#include "archive/ArchiveWriter.h"

#include "archive/TextEncoding.h"

#include <algorithm>
#include <bit>

namespace {
// One below 0xFFFFFFFF, because ReadText takes that 32-bit value as the escape to a 64-bit length.
constexpr std::size_t kLargestLength = 0xFFFFFFFE;
}

void CArchiveWriter::WriteLittleEndian(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void CArchiveWriter::WriteFloat(float value) {
    WriteU32(std::bit_cast<std::uint32_t>(value));
}

void CArchiveWriter::WriteDouble(double value) {
    WriteU64(std::bit_cast<std::uint64_t>(value));
}

void CArchiveWriter::WriteText(std::string_view utf8) {
    const std::u16string units = Utf8ToUtf16(utf8);
    const std::size_t length = std::min(units.size(), kLargestLength);
    WriteU8(0xFF);
    WriteU16(0xFFFE);
    // The limits are strict because 0xFF, 0xFFFE and 0xFFFF are escapes or the mark. Length 254 is
    // written as FE, 255 as FF FF 00, and 65534 as FF FF FF FE FF 00 00.
    if (length < 0xFF) {
        WriteU8(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        WriteU8(0xFF);
        WriteU16(static_cast<std::uint16_t>(length));
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(static_cast<std::uint32_t>(length));
    }
    m_bytes.reserve(m_bytes.size() + 2 * length);
    for (std::size_t i = 0; i < length; ++i) {
        WriteU16(units[i]);
    }
}

void CArchiveWriter::WriteCount(std::size_t count) {
    count = std::min(count, kLargestLength);
    // 65535 itself needs the long form, since as 16 bits it would read as the escape.
    if (count < 0xFFFF) {
        WriteU16(static_cast<std::uint16_t>(count));
    } else {
        WriteU16(0xFFFF);
        WriteU32(static_cast<std::uint32_t>(count));
    }
}

void CArchiveWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}
