/*
 * Covers user-defined sensors from the arithmetic behind a line through two points to the file
 * that stores them. ComputeLoggerCoefficients turns two voltages and two values into four
 * integers, with BestFraction supplying the first two. CSensorsDefinitionFile keeps two groups of
 * definitions, writes the built-in ones when no file exists and otherwise loads what is there. The
 * expected files are assembled field by field in SensorsFile, so saved bytes can be compared
 * exactly. Failed loads must leave the object as it was, which most of these tests check against a
 * copy taken beforehand.
 */
#include "sensors/SensorsDefinitionFile.h"
#include "archive/ArchiveReader.h"
#include "sensors/UserSensorCoefficients.h"

#include "support/CaseName.h"
#include "support/FakePrompts.h"
#include "support/LayoutBytes.h"
#include "support/TempDir.h"

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Coefficients = std::array<std::int32_t, 4>;

// Two points of a line, x in volts and y in the sensor's unit, with the expected coefficients in
// the order numerator, denominator, scale and zero term.
struct LineCase {
    const char* name;
    double x1, x2, y1, y2;
    Coefficients coefficients;
    UserSensorLineProblem problem;
};

class LoggerCoefficientsTest : public testing::TestWithParam<LineCase> {};

// Both functions get the same points: one must return usable coefficients even for a bad line, and
// the other names what is wrong with it. A caller that ignores the problem therefore still gets
// defined numbers.
TEST_P(LoggerCoefficientsTest, GivesTheLoggersFractionScaleAndZeroTerm) {
    const LineCase& c = GetParam();
    EXPECT_EQ(ComputeLoggerCoefficients(c.x1, c.x2, c.y1, c.y2), c.coefficients);
    EXPECT_EQ(CheckUserSensorLine(c.x1, c.x2, c.y1, c.y2), c.problem);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using P = UserSensorLineProblem;

// CO2 rises 2000 per volt, so one of 1024 steps over 5 V is 9.765625, close to 166/17. Smaller
// steps are first multiplied by a power of ten, of which a tenth is stored as the scale: Sound has
// 0.48828 per step, becomes 4.8828 or 83/17, and stores 1. The zero term is four times the whole
// step at which the line crosses zero: Turbidity crosses at 1 V, step 204.8, which gives 204 * 4 =
// 816.
INSTANTIATE_TEST_SUITE_P(
    Lines, LoggerCoefficientsTest,
    testing::Values(
        // The ten built-in definitions.
        LineCase{"Sound", 0.45, 1.2, 45, 120, {83, 17, 1, 0}, P::None},
        LineCase{"CO2", 0, 2.5, 0, 5000, {166, 17, 0, 0}, P::None},
        LineCase{"Charge_0_25", 0, 5, -0.25, 0.25, {104, 213, 100, 2048}, P::None},
        LineCase{"Light_150K", 0, 5, 0, 150, {104, 71, 1, 0}, P::None},
        LineCase{"Light_6000", 0, 5, 0, 6000, {252, 43, 0, 0}, P::None},
        LineCase{"Light_600", 0, 5, 0, 600, {252, 43, 1, 0}, P::None},
        LineCase{"Turbidity", 1, 5, 0, 200, {188, 77, 1, 816}, P::None},
        LineCase{"ISE", 2.5, 5, 0, 0.31, {89, 147, 100, 2048}, P::None},
        LineCase{"Soil_Moisture", 2.4, 4.8, 0, 199, {166, 41, 1, 1964}, P::None},
        LineCase{"Charge_0_025", 0, 5, -0.025, 0.025, {2, 41, 100, 2048}, P::None},
        // A falling line becomes the rising line between the same values, and is reported.
        LineCase{"falling", 0, 5, 100, 0, {166, 17, 10, 0}, P::Falling},
        LineCase{"rising_with_the_higher_voltage_first", 5, 0, 100, 0, {166, 17, 10, 0}, P::None},
        LineCase{"falling_with_the_higher_voltage_first", 5, 0, 0, 100, {166, 17, 10, 0}, P::Falling},
        // 200000 at 5 V: the scale stays 1 rather than 0; ten times that is beyond the fraction.
        LineCase{"value_at_5_V_above_100000", 0, 5, 0, 200000, {195, 1, 0, 0}, P::None},
        LineCase{"step_beyond_255", 0, 5, 0, 2000000, {255, 1, 0, 0}, P::Unrepresentable},
        LineCase{"equal_voltages", 2, 2, 0, 10, {1, 1, 0, 0}, P::EqualVoltages},
        LineCase{"both_points_zero", 0, 0, 0, 0, {1, 1, 0, 0}, P::EqualVoltages},
        LineCase{"not_a_number", 0, 5, kNaN, 1, {1, 1, 0, 0}, P::EqualVoltages},
        LineCase{"negative_at_5_V", 0, 5, -100, -50, {83, 17, 10, 8192}, P::None},
        LineCase{"flat_zero_line", 0, 5, 0, 0, {1, 255, 100, 0}, P::Unrepresentable},
        LineCase{"zero_term_beyond_32_bits", 0, 5, -1e12, 1, {255, 1, 100, INT_MAX}, P::Unrepresentable}),
    CaseName());

struct FractionCase {
    const char* name;
    double x;
    Fraction fraction;
};

// Both terms stay within 1 to 255, so values outside what such fractions can reach end at the
// nearest limit: 1/255 for zero and negatives, 255/1 for anything too large.
class BestFractionTest : public testing::TestWithParam<FractionCase> {};

// Equal fractions have to come out in lowest terms: 0.5 is 1/2, not 2/4.
TEST_P(BestFractionTest, FindsTheNearestFractionWithTheSmallestTerms) {
    EXPECT_EQ(BestFraction(GetParam().x), GetParam().fraction);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BestFractionTest,
    testing::Values(FractionCase{"CO2_step", 9.765625, {166, 17}}, FractionCase{"half", 0.5, {1, 2}},
                    FractionCase{"one", 1.0, {1, 1}}, FractionCase{"two_thirds", 2.0 / 3.0, {2, 3}},
                    FractionCase{"zero", 0.0, {1, 255}}, FractionCase{"negative", -3.0, {1, 255}},
                    FractionCase{"above_255", 1000.0, {255, 1}}, FractionCase{"not_a_number", kNaN, {1, 1}}),
    CaseName());

// The user-defined sensors file in its field order: per definition name, unit, first and second
// value, first and second voltage, the four coefficients.
struct FileDefinition {
    std::u16string name, unit;
    double x1, x2, y1, y2;
    Coefficients c;
};

// Builds the expected file independently of the class under test, so an error shared by its
// reading and writing cannot hide. Both groups are written even when empty; an empty one is just
// its 16-bit count of zero.
Bytes SensorsFile(const std::string& magic, const std::vector<FileDefinition>& group0,
                  const std::vector<FileDefinition>& group1) {
    LayoutBytes b;
    b.Text(magic);
    for (const auto* group : {&group0, &group1}) {
        b.U16(static_cast<std::uint16_t>(group->size()));
        for (const FileDefinition& d : *group) {
            b.Text(d.name).Text(d.unit).F64(d.y1).F64(d.y2).F64(d.x1).F64(d.x2);
            for (const std::int32_t c : d.c) {
                // The cast keeps the bit pattern of a negative coefficient, so -10 is written as
                // 0xFFFFFFF6.
                b.U32(static_cast<std::uint32_t>(c));
            }
        }
    }
    return b.bytes;
}

const std::vector<FileDefinition> kBuiltIn = {
    {u"Sound", u"dB", 0.45, 1.2, 45, 120, {83, 17, 1, 0}},
    {u"CO2", u"ppm", 0, 2.5, 0, 5000, {166, 17, 0, 0}},
    {u"Charge \u00B10.25", u"uC", 0, 5, -0.25, 0.25, {104, 213, 100, 2048}},
    {u"Light 150K", u"klx", 0, 5, 0, 150, {104, 71, 1, 0}},
    {u"Light 6000", u"lx", 0, 5, 0, 6000, {252, 43, 0, 0}},
    {u"Light 600", u"lx", 0, 5, 0, 600, {252, 43, 1, 0}},
    {u"Turbidity", u"NTU", 1, 5, 0, 200, {188, 77, 1, 816}},
    {u"ISE", u"V", 2.5, 5, 0, 0.31, {89, 147, 100, 2048}},
    {u"Soil Moisture", u"CB", 2.4, 4.8, 0, 199, {166, 41, 1, 1964}},
    {u"Charge \u00B10.025", u"uC", 0, 5, -0.025, 0.025, {2, 41, 100, 2048}},
};

// The coefficients are deliberately not those the points would give: 0 to 5000 over 5 V is about
// 4.88 per step, far from 7/8. A recalculation of this group would therefore be noticed.
const std::vector<FileDefinition> kGroup1 = {
    {u"Old one", u"mV", 0, 5, 0, 5000, {7, 8, 9, -10}},
    {u"Old two", u"", 1, 2, 3, 4, {1, 2, 3, 4}},
};

// Members are initialised in declaration order, so the folder must come before the path and the
// path before the object that is given it. No file exists at first; a test that needs one writes
// it before loading.
class SensorsFileTest : public testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("Defined Sensors.ds");
    CSensorsDefinitionFile sensors{path};
};

// A missing file counts as success and not as an error: the load reports Missing, shows no
// message, fills group 0 with the built-in sensors and writes them to disk at once.
TEST_F(SensorsFileTest, ANewInstallationWritesTheTenBuiltInSensorsByteForByte) {
    FakePrompts prompts;
    const auto outcome = sensors.LoadUserSensors();
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome.value(), FileLoadOutcome::Missing);
    EXPECT_TRUE(prompts.shown.empty());

    const auto written = ReadFileBytes(path);
    ASSERT_TRUE(written.ok() && written.value());
    // The header text takes 58 bytes (4 of prefix and 27 characters of two bytes) and the two
    // counts take 4. The ten definitions fill the other 778: 48 bytes of numbers each, 80 bytes of
    // text prefixes and 109 characters of two bytes.
    EXPECT_EQ(written.value()->size(), 840u);
    EXPECT_EQ(*written.value(), SensorsFile("SensorsDefinitionFile v.1.2", kBuiltIn, {}));

    ASSERT_EQ(sensors.GetCount(), 10);
    EXPECT_EQ(sensors.m_counts[1], 0);
    EXPECT_EQ(sensors.GetEntryName(2), "Charge ±0.25");
    EXPECT_EQ(sensors.GetEntry(9)->coefficients, (Coefficients{2, 41, 100, 2048}));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sensors.GetEntry(i)->edited, 0);
    }
}

TEST_F(SensorsFileTest, BothGroupsReadBackAndGroupOnesCoefficientsStayAsTheyWere) {
    ASSERT_TRUE(
        WriteFileAtomically(path, SensorsFile("SensorsDefinitionFile v.1.2", kBuiltIn, kGroup1)).ok());
    ASSERT_TRUE(sensors.LoadUserSensors().ok());
    ASSERT_EQ(sensors.m_counts[1], 2);
    // Group 0 fills the places 0 to 9 here, so the first definition of group 1 is found at index
    // 10.
    EXPECT_EQ(sensors.m_definitions[10].name, "Old one");
    EXPECT_EQ(sensors.m_definitions[10].coefficients, (Coefficients{7, 8, 9, -10}));

    ASSERT_TRUE(sensors.SaveUserSensors().ok());
    // Saving must reproduce the loaded file exactly, including group 1 with coefficients that do
    // not match its points.
    EXPECT_EQ(*ReadFileBytes(path).value(), SensorsFile("SensorsDefinitionFile v.1.2", kBuiltIn, kGroup1));
}

TEST_F(SensorsFileTest, SavingCarriesTheCoefficientsOfChangedPoints) {
    sensors.SetDefaultUserSensors();
    // The arguments are the two voltages followed by the two values: 0 V reads 0 and 5 V reads
    // 100.
    sensors.SetEntry(1, "Pressure", "kPa", 0, 5, 0, 100);
    const UserSensorDefinition& changed = *sensors.GetEntry(1);
    EXPECT_EQ(changed.edited, 1);
    EXPECT_EQ(changed.coefficients, (Coefficients{166, 17, 10, 0})); // already in memory
    sensors.m_definitions[3].firstValue = 10; // changed behind SetEntry: recomputed at saving
    ASSERT_TRUE(sensors.SaveUserSensors().ok());

    std::vector<FileDefinition> expected = kBuiltIn;
    expected[1] = {u"Pressure", u"kPa", 0, 5, 0, 100, {166, 17, 10, 0}};
    expected[3].y1 = 10;
    // Entry 3 now runs from 10 to 150 over 0 to 5 V. Saving must update its coefficients in memory
    // as well as in the file, or the two would differ until the next load.
    expected[3].c = ComputeLoggerCoefficients(0, 5, 10, 150);
    EXPECT_EQ(sensors.GetEntry(3)->coefficients, expected[3].c);
    EXPECT_EQ(*ReadFileBytes(path).value(), SensorsFile("SensorsDefinitionFile v.1.2", expected, {}));

    // A second object reads the file, so the values checked here come from disk and not from the
    // memory of the one that saved it.
    CSensorsDefinitionFile read(path);
    ASSERT_TRUE(read.LoadUserSensors().ok());
    EXPECT_EQ(read.GetEntry(1)->coefficients, (Coefficients{166, 17, 10, 0}));
    EXPECT_EQ(read.GetEntry(1)->edited, 0); // not saved
}

// Group 0 has room for ten entries. Reading past the count gives null, an empty name or a copy of
// entry 0, depending on the method, and writing past it does nothing.
TEST_F(SensorsFileTest, EntriesAreAddedUpToTenAndReadSafelyByIndex) {
    EXPECT_EQ(sensors.GetCount(), 0);
    EXPECT_TRUE(sensors.AddEntry("First"));
    EXPECT_EQ(sensors.GetCount(), 1);
    EXPECT_EQ(sensors.GetEntryName(0), "First");
    EXPECT_EQ(sensors.GetEntry(0)->unit, "");

    sensors.SetDefaultUserSensors();
    EXPECT_FALSE(sensors.CanAddEntry());
    // A full copy serves as the reference for the refused addition and for the SetEntry calls with
    // a bad index further down.
    const CSensorsDefinitionFile before = sensors;
    EXPECT_FALSE(sensors.AddEntry("Eleventh"));
    EXPECT_EQ(sensors.GetCount(), 10);
    EXPECT_EQ(sensors.m_definitions, before.m_definitions);

    EXPECT_EQ(sensors.GetEntry(10), nullptr);
    EXPECT_EQ(sensors.GetEntry(-1), nullptr);
    EXPECT_EQ(sensors.GetEntryName(10), "");
    EXPECT_EQ(sensors.CopyEntry(12), *sensors.GetEntry(0));
    EXPECT_EQ(sensors.CopyEntry(4), *sensors.GetEntry(4));

    sensors.SetEntry(10, "x", "y", 0, 5, 0, 1); // beyond the count: nothing
    sensors.SetEntry(-1, "x", "y", 0, 5, 0, 1);
    EXPECT_EQ(sensors.m_definitions, before.m_definitions);

    // Lowering the count frees the last slot without clearing it, so the addition lands on old
    // data. The name and second value are replaced, while the coefficients stay until they are
    // computed again.
    sensors.m_counts[0] = 9;
    EXPECT_TRUE(sensors.AddEntry("Tenth"));
    EXPECT_EQ(sensors.GetEntry(9)->name, "Tenth");
    EXPECT_EQ(sensors.GetEntry(9)->secondValue, 0.0);
    EXPECT_EQ(sensors.GetEntry(9)->coefficients, (Coefficients{2, 41, 100, 2048})); // as the slot held them
}

struct SensorsVersionCase {
    const char* name;
    std::string magic;
    FileLoadOutcome outcome;
};

class SensorsVersions : public testing::TestWithParam<SensorsVersionCase> {};

TEST_P(SensorsVersions, AreReadKeptOrDefaulted) {
    TempDir dir;
    const std::string path = dir.File("Defined Sensors.ds");
    // Both groups get the two old definitions, which differ from the built-in ones, so a file that
    // was read can be told from one replaced by defaults.
    const Bytes bytes = SensorsFile(GetParam().magic, kGroup1, kGroup1);
    ASSERT_TRUE(WriteFileAtomically(path, bytes).ok());

    CSensorsDefinitionFile sensors(path);
    // A lone entry matches neither the file nor the defaults, so each of the three outcomes leaves
    // a different state behind.
    ASSERT_TRUE(sensors.AddEntry("Mine"));
    const CSensorsDefinitionFile before = sensors;
    FakePrompts prompts;
    const auto outcome = sensors.LoadUserSensors();
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome.value(), GetParam().outcome);
    EXPECT_TRUE(prompts.shown.empty());
    switch (GetParam().outcome) {
    case FileLoadOutcome::Read:
        EXPECT_EQ(sensors.m_counts, (std::array<std::int16_t, 2>{2, 2}));
        EXPECT_EQ(sensors.GetEntryName(1), "Old two");
        break;
    // A recognised but older file is not read; the built-in sensors take the place of the entry
    // added above, exactly as SetDefaultUserSensors would set them.
    case FileLoadOutcome::Older: {
        CSensorsDefinitionFile defaults(path);
        defaults.SetDefaultUserSensors();
        EXPECT_EQ(sensors.m_counts, defaults.m_counts);
        EXPECT_EQ(sensors.m_definitions, defaults.m_definitions);
        break;
    }
    // A file with a foreign header leaves the object as it was and, unlike an older one, does not
    // bring in the defaults.
    default:
        EXPECT_EQ(sensors.m_counts, before.m_counts);
        EXPECT_EQ(sensors.m_definitions, before.m_definitions);
    }
    EXPECT_EQ(*ReadFileBytes(path).value(), bytes); // a load never rewrites an existing file
}

// Version 1.13 counts as older than 1.2 although 13 is greater than 2, and 2.0 is read like 1.2.
// The text before the version has to match as well.
INSTANTIATE_TEST_SUITE_P(
    Files, SensorsVersions,
    testing::Values(SensorsVersionCase{"v1_2", "SensorsDefinitionFile v.1.2", FileLoadOutcome::Read},
                    SensorsVersionCase{"v2_0", "SensorsDefinitionFile v.2.0", FileLoadOutcome::Read},
                    SensorsVersionCase{"v1_13", "SensorsDefinitionFile v.1.13", FileLoadOutcome::Older},
                    SensorsVersionCase{"v1_1", "SensorsDefinitionFile v.1.1", FileLoadOutcome::Older},
                    SensorsVersionCase{"v1_0", "SensorsDefinitionFile v.1.0", FileLoadOutcome::Older},
                    SensorsVersionCase{"v0_9", "SensorsDefinitionFile v.0.9", FileLoadOutcome::Foreign},
                    SensorsVersionCase{"no_version", "SensorsDefinitionFile", FileLoadOutcome::Foreign},
                    SensorsVersionCase{"other_magic", "SensorCalibrationFile v.1.2",
                                       FileLoadOutcome::Foreign}),
    CaseName());

// Cuts the file at each length from zero to one byte short of complete. Serialize must fail every
// time without having stored anything, so nothing may reach the object until the whole file has
// been read.
TEST_F(SensorsFileTest, AFileCutOffAnywhereChangesNothing) {
    const Bytes whole = SensorsFile("SensorsDefinitionFile v.1.2", kBuiltIn, kGroup1);
    sensors.SetDefaultUserSensors();
    // Makes entry 0 differ from the file, where it is "Sound". With plain defaults, a partly
    // stored group 0 would look unchanged and the test would miss it.
    sensors.SetEntry(0, "Mine", "V", 0, 1, 0, 1);
    const CSensorsDefinitionFile before = sensors;
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // Each length starts from a fresh copy, so a change made at one cut cannot affect the
        // next.
        CSensorsDefinitionFile cut = before;
        CArchiveReader archive(std::span(whole.data(), length));
        ASSERT_FALSE(cut.Serialize(archive).ok()) << "cut at " << length;
        ASSERT_EQ(cut.m_counts, before.m_counts) << "cut at " << length;
        ASSERT_EQ(cut.m_definitions, before.m_definitions) << "cut at " << length;
    }
}

struct DamagedSensorsCase {
    const char* name;
    Bytes bytes;
};

class SensorsDamaged : public testing::TestWithParam<DamagedSensorsCase> {};

// A damaged file must return an error and show exactly one warning. In contrast to a missing or
// older file it does not lead to the defaults, so the user's current definitions are kept.
TEST_P(SensorsDamaged, WarnAndChangeNothing) {
    TempDir dir;
    const std::string path = dir.File("Defined Sensors.ds");
    ASSERT_TRUE(WriteFileAtomically(path, GetParam().bytes).ok());
    CSensorsDefinitionFile sensors(path);
    sensors.SetDefaultUserSensors();
    const CSensorsDefinitionFile before = sensors;

    FakePrompts prompts;
    EXPECT_FALSE(sensors.LoadUserSensors().ok());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, "warning");
    EXPECT_EQ(prompts.shown[0].text, "Error loading defined sensors.");
    EXPECT_EQ(prompts.shown[0].caption, "Quarlint");
    EXPECT_EQ(sensors.m_counts, before.m_counts);
    EXPECT_EQ(sensors.m_definitions, before.m_definitions);
}

// Overwrites the count of group 0 and leaves the two definitions behind it as they are. The count
// sits at offset 58, right after the header text, with the low byte first.
Bytes WithGroupCount(std::uint16_t count) {
    Bytes bytes = SensorsFile("SensorsDefinitionFile v.1.2", kGroup1, {});
    bytes[58] = static_cast<std::uint8_t>(count);
    bytes[59] = static_cast<std::uint8_t>(count >> 8);
    return bytes;
}

Bytes CutTo(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// The cut at 500 falls in the sixth definition, which starts at 444, inside its second voltage.
// 0xFFFF is -1 as a signed count. Ten is a permitted count, but two definitions are present, so
// the data runs out instead.
INSTANTIATE_TEST_SUITE_P(
    Files, SensorsDamaged,
    testing::Values(DamagedSensorsCase{"cut_in_a_definition",
                                       CutTo(SensorsFile("SensorsDefinitionFile v.1.2", kBuiltIn, {}), 500)},
                    DamagedSensorsCase{"eleven_in_a_group", WithGroupCount(11)},
                    DamagedSensorsCase{"negative_count", WithGroupCount(0xFFFF)},
                    DamagedSensorsCase{"more_than_the_file_holds", WithGroupCount(10)},
                    DamagedSensorsCase{"empty_file", Bytes{}}),
    CaseName());

// A path that exists but cannot be read as a file must not pass for a missing one; otherwise the
// load would fill in the built-in sensors, and the count would be 10 instead of 0.
TEST_F(SensorsFileTest, AFolderInPlaceOfTheFileIsReportedWithTheWarning) {
    std::filesystem::create_directory(path);
    FakePrompts prompts;
    EXPECT_FALSE(sensors.LoadUserSensors().ok());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Error loading defined sensors.");
    EXPECT_EQ(sensors.GetCount(), 0);
}

TEST_F(SensorsFileTest, OlderEightBitTextsAreRead) {
    LayoutBytes b;
    b.Text("SensorsDefinitionFile v.1.2").U16(1);
    // The texts carry one byte per character, and 0xB0 has to arrive as the degree sign in the
    // program's own encoding. The numbers follow in file order, both values before both voltages.
    b.EightBitText("Pressure \xB0").EightBitText("mbar").F64(0).F64(1000).F64(0).F64(5);
    // The last 16-bit zero is the count of the empty group 1; without it the file would count as
    // cut off and be refused.
    b.U32(1).U32(2).U32(3).U32(4).U16(0);
    ASSERT_TRUE(WriteFileAtomically(path, b.bytes).ok());
    ASSERT_TRUE(sensors.LoadUserSensors().ok());
    ASSERT_EQ(sensors.GetCount(), 1);
    EXPECT_EQ(sensors.GetEntryName(0), "Pressure °");
    EXPECT_EQ(sensors.GetEntry(0)->unit, "mbar");
    EXPECT_EQ(sensors.GetEntry(0)->secondValue, 1000.0);
    EXPECT_EQ(sensors.GetEntry(0)->secondVoltage, 5.0);
}

// The edited flag is not part of the file, so a load has no value for it and must leave it alone
// rather than clear it. Entry 3 shows that loading does not set it either.
TEST_F(SensorsFileTest, ReadingKeepsTheEditedFlags) {
    ASSERT_TRUE(WriteFileAtomically(path, SensorsFile("SensorsDefinitionFile v.1.2", kBuiltIn, {})).ok());
    sensors.m_definitions[4].edited = 1;
    ASSERT_TRUE(sensors.LoadUserSensors().ok());
    EXPECT_EQ(sensors.GetEntry(4)->edited, 1);
    EXPECT_EQ(sensors.GetEntry(3)->edited, 0);
}

TEST(SensorsState, ResetStateClearsIt) {
    CSensorsDefinitionFile sensors("x");
    sensors.m_state = 5;
    sensors.ResetState();
    EXPECT_EQ(sensors.m_state, 0);
}

} // namespace
