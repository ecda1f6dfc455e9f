/*
 * Builds the text in one pass, three characters a byte, so EB 92 comes out as "EB 92 ".
 */
#include "logger/HexDump.h"

std::string HexDump(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
        text += ' ';
    }
    return text;
}
