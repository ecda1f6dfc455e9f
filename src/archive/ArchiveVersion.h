#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

// The version number of a file magic such as "Settings v.1.13", held as an exact decimal number.
//
// The text is read as a decimal number, the way the files were always read: "1.13" is one point
// thirteen, so 1.09 < 1.1 < 1.11 < 1.12 < 1.13 < 1.2 < 2. It is compared exactly in decimal, never
// through a binary float, so a file of version 1.13 passes a ">= 1.13" gate and a file of version
// 1.11 does not pass a "> 1.11" gate.
//
// Reading follows the C library's decimal reading without its locale: leading white space, an
// optional sign, digits with at most one '.', up to the first other character; a text without
// digits reads as 0. Exponents, "inf" and "nan" are not numbers here. Digits past the ninth decimal
// are dropped; integer parts above 10^9 read as 10^9.
class CArchiveVersion {
public:
    constexpr CArchiveVersion() = default;

    // The version written at the start of text ("1.13", "2", "1.2 beta").
    [[nodiscard]] static constexpr CArchiveVersion Parse(std::string_view text);

    constexpr auto operator<=>(const CArchiveVersion&) const = default;

    [[nodiscard]] constexpr bool IsPositive() const { return m_billionths > 0; }
    // For debug texts only.
    [[nodiscard]] double ToDouble() const { return static_cast<double>(m_billionths) * 1e-9; }

private:
    static constexpr std::int64_t kUnit = 1'000'000'000;
    static constexpr std::int64_t kMaxWhole = 1'000'000'000;
    std::int64_t m_billionths = 0;
};

constexpr CArchiveVersion CArchiveVersion::Parse(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    std::int64_t fractionScale = kUnit;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        whole = whole * 10 + (text[i] - '0');
        if (whole > kMaxWhole) {
            whole = kMaxWhole;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (fractionScale > 1) {
                fractionScale /= 10;
                fraction += (text[i] - '0') * fractionScale;
            }
        }
    }
    CArchiveVersion version;
    version.m_billionths = (negative ? -1 : 1) * (whole * kUnit + fraction);
    return version;
}

// A file magic split at its first " v.": whether the part before it is exactly the expected name,
// and the version after it (0 when the magic has no " v.").
struct ArchiveMagic {
    bool nameMatches = false;
    CArchiveVersion version;
};

[[nodiscard]] constexpr ArchiveMagic ParseArchiveMagic(std::string_view magic, std::string_view name) {
    constexpr std::string_view kSeparator = " v.";
    const std::size_t at = magic.find(kSeparator);
    ArchiveMagic result;
    result.nameMatches = magic.substr(0, at) == name;
    if (at != std::string_view::npos) {
        result.version = CArchiveVersion::Parse(magic.substr(at + kSeparator.size()));
    }
    return result;
}
