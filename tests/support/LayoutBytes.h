#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// Builds the bytes of a file layout field by field, for byte-exact tests, independently of the
// program's archive writer: little-endian numbers, IEEE floats, and texts in the marked UTF-16 form
// (FF FE FF, the length in code units below 255, the code units).
class LayoutBytes {
public:
    LayoutBytes& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    LayoutBytes& U16(std::uint16_t v) { return Little(v, 2); }
    LayoutBytes& U32(std::uint32_t v) { return Little(v, 4); }
    LayoutBytes& F32(float v) { return Little(std::bit_cast<std::uint32_t>(v), 4); }
    LayoutBytes& F64(double v) { return Little(std::bit_cast<std::uint64_t>(v), 8); }
    // A short text given as UTF-16 code units.
    LayoutBytes& Text(const std::u16string& units) {
        U8(0xFF).U16(0xFFFE).U8(static_cast<std::uint8_t>(units.size()));
        for (const char16_t unit : units) {
            U16(unit);
        }
        return *this;
    }
    LayoutBytes& Text(const std::string& ascii) { return Text(std::u16string(ascii.begin(), ascii.end())); }
    // A text in the older form without the mark: one byte per character.
    LayoutBytes& EightBitText(const std::string& text) {
        U8(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }

    std::vector<std::uint8_t> bytes;

private:
    LayoutBytes& Little(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
};
