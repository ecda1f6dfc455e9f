#pragma once

#include <string>
#include <string_view>

// Conversions between the logic's UTF-8 texts and the encodings that files carry. None of them
// fails: a byte sequence or code unit that is not valid in its encoding becomes U+FFFD.

// UTF-8 to UTF-16 code units (surrogate pairs above U+FFFF). Overlong forms, encoded surrogates,
// values above U+10FFFF and cut-off sequences each become one U+FFFD per maximal invalid part.
[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view text);

// UTF-16 code units to UTF-8. An unpaired surrogate becomes U+FFFD.
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view text);

// Single-byte Windows-1252 ("ANSI") text to UTF-8. The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows does.
[[nodiscard]] std::string Windows1252ToUtf8(std::string_view text);

// UTF-8 to single-byte Windows-1252 ("ANSI"), the inverse of Windows1252ToUtf8: every character the
// code page holds becomes its byte (° 0xB0, µ 0xB5, € 0x80), every other one, and each invalid part
// of the UTF-8, becomes '?'.
[[nodiscard]] std::string Utf8ToWindows1252(std::string_view text);
