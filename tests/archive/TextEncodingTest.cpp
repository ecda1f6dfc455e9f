/*
 * Checks the conversions between UTF-8, UTF-16 and Windows-1252 against literal code units.
 * Malformed input is not refused: the Unicode conversions put U+FFFD in its place, and the one to
 * Windows-1252 puts a question mark. The tables therefore fix how many replacements a damaged
 * sequence yields, since that decides the length of the result.
 */
#include "archive/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
    const char* name;
    // A std::string rather than a plain pointer, so that a case can hold a NUL by giving its
    // length.
    std::string utf8;
    std::u16string utf16;
};

class Utf8ToUtf16Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, ConvertsOrReplacesWithoutCrashing) {
    EXPECT_EQ(Utf8ToUtf16(GetParam().utf8), GetParam().utf16) << GetParam().name;
}

// A valid beginning that is cut short yields one U+FFFD: E2 82 gives one. Bytes that cannot begin
// a valid sequence together yield one each: 80 may not follow E0, so E0 80 AF gives three.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Utf8ToUtf16Test,
    testing::Values(Utf8Case{"ascii", "Sound", u"Sound"}, Utf8Case{"two bytes", "\xC2\xB1", u"\u00B1"},
                    Utf8Case{"three bytes", "\xE2\x82\xAC", u"\u20AC"},
                    Utf8Case{"four bytes", "\xF0\x9D\x84\x9E", u"\xD834\xDD1E"},
                    Utf8Case{"largest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
                    Utf8Case{"stray continuation",
                             "a\x80"
                             "b",
                             u"a\uFFFDb"},
                    Utf8Case{"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    Utf8Case{"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"cut off at the end", "a\xE2\x82", u"a\uFFFD"},
                    Utf8Case{"cut off before ascii",
                             "\xE2\x82"
                             "a",
                             u"\uFFFDa"},
                    Utf8Case{"invalid lead", "\xFF", u"\uFFFD"},
                    Utf8Case{"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}));

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

class Utf16ToUtf8Test : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Test, ConvertsOrReplacesWithoutCrashing) {
    EXPECT_EQ(Utf16ToUtf8(GetParam().utf16), GetParam().utf8) << GetParam().name;
}

// A surrogate without its partner becomes EF BF BD. In the wrong order neither half has a partner,
// hence two replacements.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Utf16ToUtf8Test,
    testing::Values(Utf16Case{"ascii", u"CO2", "CO2"}, Utf16Case{"micro", u"\u00B5", "\xC2\xB5"},
                    Utf16Case{"pair", u"\xD834\xDD1E", "\xF0\x9D\x84\x9E"},
                    Utf16Case{"lone high", u"a\xD834", "a\xEF\xBF\xBD"},
                    Utf16Case{"lone low",
                              u"\xDD1E"
                              "b",
                              "\xEF\xBF\xBD"
                              "b"},
                    Utf16Case{"reversed pair", u"\xDD1E\xD834", "\xEF\xBF\xBD\xEF\xBF\xBD"}));

TEST(Utf8ToWindows1252Test, KeepsWhatTheCodePageHoldsAndMarksTheRest) {
    // The literal is split because a hex escape swallows the hex digits after it: \xB0C would be
    // one escape.
    EXPECT_EQ(Utf8ToWindows1252("°C µV €Š ÿ"), "\xB0" "C \xB5" "V \x80\x8A \xFF");
    // Characters beyond the code page, above U+FFFF, and broken UTF-8 each become one '?'.
    EXPECT_EQ(Utf8ToWindows1252("Ω✓😀\xC3"), "????");
    const std::string all = Windows1252ToUtf8(std::string("\x01\x7F\x80\x9F\xA0\xFF"));
    EXPECT_EQ(Utf8ToWindows1252(all), "\x01\x7F\x80\x9F\xA0\xFF");
}

TEST(Windows1252ToUtf8Test, MapsTheHighHalfOfTheCodePage) {
    // Byte 81 has no character in the code page and passes through as U+0081, which is C2 81.
    EXPECT_EQ(Windows1252ToUtf8("\x80\x8A\x81\x9F\xA0\xB0\xB5\xFF"), "€Š\xC2\x81Ÿ\xC2\xA0°µÿ");
    EXPECT_EQ(Windows1252ToUtf8("Time (s)"), "Time (s)");
}

} // namespace
