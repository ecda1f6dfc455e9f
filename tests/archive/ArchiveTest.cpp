/*
 * Pins the byte layout that the archive writer produces and the reader accepts, and the parsing of
 * the version numbers and magic texts of archived files. The layout tests compare the writer's
 * buffer with literal bytes, and the round trips hand that buffer to a reader. The bytes carry no
 * type tags for numbers, so a reader has to ask for the same kinds in the same order as they were
 * written. Malformed input is reported through the reader's state rather than through the values
 * it returns, so callers have to check Ok() or GetStatus() after reading.
 */
#include "archive/ArchiveReader.h"
#include "archive/ArchiveVersion.h"
#include "archive/ArchiveWriter.h"

#include "support/CaseName.h"
#include "support/ConcatBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// UTF-16LE code units of an ASCII text, as an archived text stores them.
Bytes AsciiUnits(const std::string& text) {
    Bytes bytes;
    for (const char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        // The high byte is zero just for ASCII: 'x' becomes 78 00. A character above 7F in the
        // UTF-8 text would come out wrong here.
        bytes.push_back(0);
    }
    return bytes;
}

struct NumberCase {
    const char* name;
    // Writes a single value into an empty writer, so the whole buffer is the encoding of that
    // value.
    std::function<void(CArchiveWriter&)> write;
    Bytes expected;
};

class ArchiveNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(ArchiveNumbers, AreLittleEndianAndIeee) {
    CArchiveWriter writer;
    GetParam().write(writer);
    EXPECT_EQ(writer.Bytes(), GetParam().expected);
}

// Counts up to 65534 take two bytes. From 65535 on, FF FF announces a 32-bit count, so 70000,
// which is 0x11170, becomes FF FF 70 11 01 00. A text starts with the mark FF FE FF, followed by
// its length in UTF-16 code units, not in bytes or characters: "±5" is three bytes of UTF-8 but
// has length 2, and the single character U+1D11E also has length 2 because it is stored as the
// surrogates D834 DD1E.
INSTANTIATE_TEST_SUITE_P(
    Layout, ArchiveNumbers,
    testing::Values(
        NumberCase{"u8", [](CArchiveWriter& w) { w.WriteU8(0xAB); }, {0xAB}},
        NumberCase{"u16", [](CArchiveWriter& w) { w.WriteU16(0x1234); }, {0x34, 0x12}},
        NumberCase{"i16", [](CArchiveWriter& w) { w.WriteI16(-2); }, {0xFE, 0xFF}},
        NumberCase{"u32", [](CArchiveWriter& w) { w.WriteU32(0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
        NumberCase{"i32", [](CArchiveWriter& w) { w.WriteI32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        NumberCase{
            "u64", [](CArchiveWriter& w) { w.WriteU64(0x0102030405060708); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        NumberCase{"float", [](CArchiveWriter& w) { w.WriteFloat(1.0f); }, {0, 0, 0x80, 0x3F}},
        NumberCase{"float -2.5", [](CArchiveWriter& w) { w.WriteFloat(-2.5f); }, {0, 0, 0x20, 0xC0}},
        NumberCase{"double", [](CArchiveWriter& w) { w.WriteDouble(3.0); }, {0, 0, 0, 0, 0, 0, 8, 0x40}},
        NumberCase{"count 0", [](CArchiveWriter& w) { w.WriteCount(0); }, {0, 0}},
        NumberCase{"count 65534", [](CArchiveWriter& w) { w.WriteCount(65534); }, {0xFE, 0xFF}},
        NumberCase{
            "count 65535", [](CArchiveWriter& w) { w.WriteCount(65535); }, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
        NumberCase{"count 70000",
                   [](CArchiveWriter& w) { w.WriteCount(70000); },
                   {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
        NumberCase{"text with a sign above ASCII",
                   [](CArchiveWriter& w) { w.WriteText("±5"); },
                   {0xFF, 0xFE, 0xFF, 2, 0xB1, 0x00, '5', 0}},
        NumberCase{"text above the BMP",
                   [](CArchiveWriter& w) { w.WriteText("\xF0\x9D\x84\x9E"); },
                   {0xFF, 0xFE, 0xFF, 2, 0x34, 0xD8, 0x1E, 0xDD}},
        NumberCase{"empty text", [](CArchiveWriter& w) { w.WriteText(""); }, {0xFF, 0xFE, 0xFF, 0}}),
    CaseName());

// The length prefix changes form at 255 and at 65534 code units.
struct TextLengthCase {
    std::size_t length;
    Bytes prefix; // after the mark FF FE FF
};

class ArchiveTextLength : public testing::TestWithParam<TextLengthCase> {};

TEST_P(ArchiveTextLength, HasItsPrefixAndReadsBack) {
    const std::string text(GetParam().length, 'x');
    CArchiveWriter writer;
    writer.WriteText(text);
    const Bytes expected = Concat({{0xFF, 0xFE, 0xFF}, GetParam().prefix, AsciiUnits(text)});
    // A wrong length is reported as two plain numbers and ends the test before the contents are
    // compared.
    ASSERT_EQ(writer.Bytes().size(), expected.size());
    EXPECT_EQ(writer.Bytes(), expected);

    CArchiveReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadText(), text);
    EXPECT_TRUE(reader.Ok());
    // Reaching the end shows that the reader took the prefix and the text whole and left no byte
    // over.
    EXPECT_TRUE(reader.AtEnd());
}

// Lengths up to 254 take one byte. From 255, FF is followed by a 16-bit length, and from 65534, FF
// FF FF is followed by a 32-bit one. The last step comes at 65534 rather than 65535 because FF
// followed by a 16-bit FFFE would be the bytes FF FE FF, which are the mark itself.
INSTANTIATE_TEST_SUITE_P(Layout, ArchiveTextLength,
                         testing::Values(TextLengthCase{254, {254}}, TextLengthCase{255, {0xFF, 0xFF, 0x00}},
                                         TextLengthCase{65533, {0xFF, 0xFD, 0xFF}},
                                         TextLengthCase{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
                                         TextLengthCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0}}));

// The reads below must mirror these writes one for one. The values are chosen to catch a lost sign
// or width: 200 does not fit a signed byte, 4000000000 does not fit a signed 32-bit number, and
// -1234567890123 needs more than 32 bits.
TEST(ArchiveRoundTrip, ReadsBackEveryKindInOrder) {
    CArchiveWriter writer;
    writer.WriteU8(200);
    writer.WriteI8(-3);
    writer.WriteI16(-30000);
    writer.WriteU32(4000000000u);
    writer.WriteI64(-1234567890123);
    writer.WriteFloat(0.1f);
    writer.WriteDouble(-1e300);
    writer.WriteDouble(std::numeric_limits<double>::quiet_NaN());
    writer.WriteText("Charge ±0.025 µC \xF0\x9D\x84\x9E");
    // The smallest count that needs the long form, so the reader has to follow the FF FF escape
    // here.
    writer.WriteCount(65535);
    writer.WriteBytes(Bytes{1, 2, 3});

    CArchiveReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadU8(), 200);
    EXPECT_EQ(reader.ReadI8(), -3);
    EXPECT_EQ(reader.ReadI16(), -30000);
    EXPECT_EQ(reader.ReadU32(), 4000000000u);
    EXPECT_EQ(reader.ReadI64(), -1234567890123);
    EXPECT_EQ(reader.ReadFloat(), 0.1f);
    EXPECT_EQ(reader.ReadDouble(), -1e300);
    // NaN compares unequal even to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(reader.ReadDouble()));
    EXPECT_EQ(reader.ReadText(), "Charge ±0.025 µC \xF0\x9D\x84\x9E");
    // The argument is the least number of bytes an element takes up, and 0 turns the size check
    // off. With 4 in its place this count would be refused, as just three bytes follow it.
    EXPECT_EQ(reader.ReadCount(0), 65535u);
    EXPECT_EQ(reader.ReadBytes(3), (Bytes{1, 2, 3}));
    EXPECT_TRUE(reader.Ok());
    EXPECT_TRUE(reader.AtEnd());
}

struct EightBitCase {
    Bytes bytes;
    std::string text;
};

class ArchiveEightBitText : public testing::TestWithParam<EightBitCase> {};

TEST_P(ArchiveEightBitText, IsReadAsWindows1252) {
    CArchiveReader reader(GetParam().bytes);
    EXPECT_EQ(reader.ReadText(), GetParam().text);
    EXPECT_TRUE(reader.Ok());
    EXPECT_TRUE(reader.AtEnd());
}

// A text without the mark FF FE FF holds one byte per character. The bytes 80 and 9F tell
// Windows-1252 from Latin-1, where they would be control characters instead of € and Ÿ. The length
// uses the same escape as the marked form: 259 is 0x0103 and is stored as FF 03 01.
INSTANTIATE_TEST_SUITE_P(OlderFiles, ArchiveEightBitText,
                         testing::Values(EightBitCase{{0}, ""}, EightBitCase{{3, 'K', 'T', 'P'}, "KTP"},
                                         EightBitCase{{4, 0xB0, 0xB5, 0x80, 0x9F}, "°µ€Ÿ"},
                                         EightBitCase{Concat({{0xFF, 0x03, 0x01}, Bytes(259, 'a')}),
                                                      std::string(259, 'a')}));

// Every malformed input fails the reader, keeps the first reason, and reads nothing further.
struct DamagedCase {
    const char* name;
    Bytes bytes;
    // Does the one read, or the explicit failure, that has to put the reader into its failed
    // state.
    std::function<void(CArchiveReader&)> read;
};

class ArchiveDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(ArchiveDamaged, FailsCleanlyAndStaysFailed) {
    const Bytes bytes = GetParam().bytes;
    CArchiveReader reader(bytes);
    GetParam().read(reader);
    EXPECT_FALSE(reader.Ok()) << GetParam().name;
    // Taken as a copy before the further reads, so that the message at the end can be compared
    // with the first one.
    const Status status = reader.GetStatus();
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.error().empty());

    // Once failed, the reader returns zeros and empty texts, stands still and claims to have
    // nothing left, even where bytes remain. In the case "caller's reason" four unread bytes would
    // make a valid number, yet ReadU32 gives 0 and Remaining gives 0.
    const std::size_t position = reader.Position();
    EXPECT_EQ(reader.ReadU32(), 0u);
    EXPECT_EQ(reader.ReadText(), "");
    EXPECT_EQ(reader.ReadCount(1), 0u);
    EXPECT_EQ(reader.Position(), position);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(reader.GetStatus().error(), status.error());
}

// The returned text is dropped because the test judges just the state of the reader.
const auto kReadText = [](CArchiveReader& r) { (void)r.ReadText(); };

// Lengths and counts have to be checked against the bytes left before they are used. Three code
// units need six bytes where five follow, and the 16-bit length 0x0100 asks for 256 units where
// one follows. The count 0x40000000 with elements of four bytes needs 2^32 bytes, a product that
// wraps to 0 in 32 bits, so a check done in that width would let it through. A second mark is not
// accepted as a length either.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ArchiveDamaged,
    testing::Values(
        DamagedCase{"number cut short", {1, 2, 3}, [](CArchiveReader& r) { (void)r.ReadU32(); }},
        DamagedCase{
            "double cut short", {1, 2, 3, 4, 5, 6, 7}, [](CArchiveReader& r) { (void)r.ReadDouble(); }},
        DamagedCase{"empty input", {}, kReadText},
        DamagedCase{"text longer than the bytes", {0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b', 0, 'c'}, kReadText},
        DamagedCase{"8-bit text longer than the bytes", {5, 'a', 'b'}, kReadText},
        DamagedCase{"16-bit length past the end", {0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01, 'a', 0}, kReadText},
        DamagedCase{
            "32-bit length of 4 G", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, kReadText},
        DamagedCase{"64-bit length",
                    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x10},
                    kReadText},
        DamagedCase{"length prefix cut short", {0xFF, 0xFE}, kReadText},
        DamagedCase{"two marks", {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0}, kReadText},
        DamagedCase{"count larger than the bytes",
                    {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4},
                    [](CArchiveReader& r) { (void)r.ReadCount(4); }},
        DamagedCase{"count cut short", {0xFF, 0xFF, 0x01}, [](CArchiveReader& r) { (void)r.ReadCount(0); }},
        DamagedCase{"block past the end", {1, 2}, [](CArchiveReader& r) { (void)r.ReadBytes(3); }},
        DamagedCase{
            "caller's reason", {1, 2, 3, 4}, [](CArchiveReader& r) { r.SetFailed("a value out of range"); }}),
    CaseName());

// The boundary of the size check: after the two-byte count, exactly eight bytes are left for two
// elements of four bytes. ReadCount consumes the count alone, so the elements are still there to
// be read.
TEST(ArchiveReaderCount, AcceptsACountThatFitsTheBytesLeft) {
    const Bytes bytes = {2, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    CArchiveReader reader(bytes);
    EXPECT_EQ(reader.ReadCount(4), 2u);
    EXPECT_EQ(reader.ReadU32(), 1u);
    EXPECT_EQ(reader.ReadU32(), 2u);
    EXPECT_TRUE(reader.Ok());
}

struct VersionCase {
    const char* text;
    const char* equalTo;
};

class ArchiveVersionParse : public testing::TestWithParam<VersionCase> {};

TEST_P(ArchiveVersionParse, ReadsTheDecimalNumberAtTheStart) {
    // Both sides go through Parse, so this shows that two texts mean the same version, not which
    // number it is. The order test below ties the versions to each other.
    EXPECT_EQ(CArchiveVersion::Parse(GetParam().text), CArchiveVersion::Parse(GetParam().equalTo))
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, ArchiveVersionParse,
                         testing::Values(VersionCase{"1.130", "1.13"}, VersionCase{"  1.5 beta", "1.5"},
                                         VersionCase{"+2", "2.0"}, VersionCase{".5", "0.5"},
                                         VersionCase{"1.", "1"}, VersionCase{"", "0"}, VersionCase{"v1", "0"},
                                         VersionCase{"1e3", "1"}, VersionCase{"1.2.3", "1.2"},
                                         VersionCase{"nan", "0"},
                                         VersionCase{"1.1299999999999", "1.129999999"},
                                         VersionCase{"99999999999999999999", "1000000000"}));

TEST(ArchiveVersionOrder, FollowsTheDecimalValueOfTheFilesVersions) {
    const auto v = [](const char* text) { return CArchiveVersion::Parse(text); };
    // The settings gates: > 1.09, >= 1.11, >= 1.12, >= 1.13.
    EXPECT_LT(v("1.09"), v("1.1"));
    EXPECT_GT(v("1.1"), v("1.09"));
    EXPECT_LT(v("1.1"), v("1.11"));
    EXPECT_LT(v("1.12"), v("1.13"));
    EXPECT_GE(v("1.13"), v("1.13"));
    // The version is a decimal fraction, not a dotted pair of numbers: 1.2 means 1.20 and is
    // therefore newer than 1.13.
    EXPECT_GT(v("1.2"), v("1.13"));
    EXPECT_GT(v("2"), v("1.13"));
    // No binary rounding: 1.11 is not above 1.11, 1.2 is not above 1.2.
    EXPECT_FALSE(v("1.11") > v("1.11"));
    EXPECT_FALSE(v("1.2") > v("1.2"));
    EXPECT_TRUE(v("0.001").IsPositive());
    // Zero is also what an unreadable text parses to, so IsPositive rejects it along with the
    // negative versions.
    EXPECT_FALSE(v("0").IsPositive());
    EXPECT_FALSE(v("-1.5").IsPositive());
    EXPECT_LT(v("-1.5"), v("-1.4"));
}

struct MagicCase {
    const char* magic;
    bool nameMatches;
    const char* version;
};

class ArchiveMagicParse : public testing::TestWithParam<MagicCase> {};

TEST_P(ArchiveMagicParse, ComparesTheNameBeforeTheVersionMark) {
    const ArchiveMagic magic = ParseArchiveMagic(GetParam().magic, "SensorCalibrationFile");
    EXPECT_EQ(magic.nameMatches, GetParam().nameMatches) << GetParam().magic;
    // The version is compared just for a matching name, so the version column of the other cases
    // has no effect.
    if (magic.nameMatches) {
        EXPECT_EQ(magic.version, CArchiveVersion::Parse(GetParam().version)) << GetParam().magic;
    }
}

// The name ends at " v." and must agree in full and in case, so one letter more, a shorter name or
// a small first letter fails. A missing mark, or a mark with nothing after it, still matches and
// gives version 0.
INSTANTIATE_TEST_SUITE_P(Magics, ArchiveMagicParse,
                         testing::Values(MagicCase{"SensorCalibrationFile v.1.1", true, "1.1"},
                                         MagicCase{"SensorCalibrationFile v.2", true, "2"},
                                         MagicCase{"SensorCalibrationFile", true, "0"},
                                         MagicCase{"SensorCalibrationFile v.", true, "0"},
                                         MagicCase{"SensorCalibrationFile v.1.0", true, "1.0"},
                                         MagicCase{"sensorCalibrationFile v.1.1", false, ""},
                                         MagicCase{"SensorCalibrationFileX v.1.1", false, ""},
                                         MagicCase{"SensorCalibration v.1.1", false, ""},
                                         MagicCase{"", false, ""}));

} // namespace
