/*
 * Converts between UTF-8, UTF-16 and Windows-1252 by way of single code points. Decoding loops
 * pick out one character at a time and hand it to AppendUtf8 or AppendUtf16, which do the
 * encoding. Windows-1252 differs from the code points of the same value only in 0x80..0x9F, so one
 * table serves both directions, and Utf8ToWindows1252 builds on Utf8ToUtf16.
 */
#include "archive/TextEncoding.h"

#include <cstdint>
#include <iterator>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Puts the high bits in the lead byte and six bits in each following byte: U+20AC becomes E2 82
// AC. It does not check the code, so callers replace unpaired surrogates first.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
    } else {
        // Leaves 20 bits, ten for each half: U+1F600 gives 0xF600, then D83D and DE00.
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 | (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
    }
}

// The code points of 0x80..0x9F in Windows-1252.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result, since no sequence yields more units than it has bytes; four
    // bytes make two units.
    out.reserve(text.size());
    const std::size_t size = text.size();
    std::size_t i = 0;
    auto byteAt = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    while (i < size) {
        const std::uint8_t lead = byteAt(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        std::uint8_t low = 0x80, high = 0xBF; // the allowed range of the second byte
        char32_t code = 0;
        // C0 and C1 are left out because they could only start overlong forms. They fall to the
        // last branch, together with stray continuation bytes and F5 to FF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            if (lead == 0xE0) {
                low = 0xA0; // no overlong forms
            } else if (lead == 0xED) {
                high = 0x9F; // no encoded surrogates
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            if (lead == 0xF0) {
                // A smaller second byte would encode a value below 0x10000, which fits in three
                // bytes.
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F; // nothing above U+10FFFF
            }
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        bool valid = true;
        for (int k = 1; k < length; ++k, ++next) {
            // Only the second byte has a narrowed range; later ones may be anything from 80 to BF.
            const std::uint8_t lo = k == 1 ? low : 0x80;
            const std::uint8_t hi = k == 1 ? high : 0xBF;
            if (next >= size || byteAt(next) < lo || byteAt(next) > hi) {
                valid = false;
                break;
            }
            // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (byteAt(next) & 0x3F);
        }
        // An invalid sequence is replaced up to the byte that broke it, which is read again.
        AppendUtf16(out, valid ? code : kReplacement);
        // next is at least i + 1, so the loop always advances. For E2 82 41, it stops at 41: one
        // U+FFFD is written and 41 is then read as "A".
        i = next;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a lower bound, as a unit can take up to three bytes; the string grows when needed.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // The bound on i + 1 comes before the look at the next unit, so a high surrogate at the
        // end falls through to the replacement.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            const char32_t code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                  (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            AppendUtf8(out, code);
            // Skips the low half, which would otherwise be read again as an unpaired surrogate.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // char may be signed, so without the cast the bytes from 0x80 up could compare as
        // negative.
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x80 && byte <= 0x9F) {
            AppendUtf8(out, kWindows1252High[byte - 0x80]);
        } else {
            AppendUtf8(out, byte);
        }
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t unit : Utf8ToUtf16(text)) {
        // These units have the same value in Windows-1252. 0x80..0x9F is left out because the
        // table decides there.
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        // Utf8ToUtf16 produces surrogates only in pairs, so the low half always follows. It is not
        // in the table and yields the single '?'.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            continue; // the low half of the pair stands for the whole character
        }
        char byte = '?';
        for (std::size_t i = 0; i < std::size(kWindows1252High); ++i) {
            if (kWindows1252High[i] == unit) {
                // The table index is the offset from 0x80: U+20AC stands at index 0 and gives
                // 0x80, U+0178 at index 31 gives 0x9F.
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.push_back(byte);
    }
    return out;
}
