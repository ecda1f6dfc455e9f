/*
 * Checks that the settings object and its file agree byte for byte, in both directions and across
 * the file's versions. SettingsFile lays out a file from an object's fields without using the
 * class's own writer, and Distinct supplies an object that differs from the defaults; the tests
 * compare what saving and loading make of the two. A load is all or nothing: after a damaged or
 * foreign file the object must equal the copy taken before. LoadSettings also moves an unusable
 * file aside under a name stamped from its clock, so that the next save does not overwrite it. A
 * missing file is no error and gives the defaults.
 */
#include "settings/AppSettings.h"
#include "archive/ArchiveReader.h"

#include "support/CaseName.h"
#include "support/FakeWallClock.h"
#include "support/FilePermissionsApply.h"
#include "support/LayoutBytes.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Which of the items that came in later versions a file of some version carries.
struct Items {
    // All groups are on by default, so SettingsFile called without Items writes the 1.13 layout.
    // The groups do not all sit at the end: this one comes before the zero offsets, the other
    // three after them.
    bool directions = true;          // distance, force, temperature (after 1.09)
    bool spirometer = true;          // from 1.11
    bool counterAndRain = true;      // from 1.12
    bool setupAndColorimeter = true; // from 1.13
};

// A record takes 26 bytes: six 32-bit words and one 16-bit width. The eight inputs and the x axis
// together make 234 bytes, a sum that the test of the huge count relies on. The casts keep the bit
// pattern, so a width of -2 is written as 0xFFFE.
void PutDisplay(LayoutBytes& b, const InputDisplayRecord& r) {
    b.U32(r.colour).U32(static_cast<std::uint32_t>(r.lineWord1)).U16(static_cast<std::uint16_t>(r.lineWidth));
    b.U32(static_cast<std::uint32_t>(r.visible)).U32(static_cast<std::uint32_t>(r.lineWord3));
    b.U32(static_cast<std::uint32_t>(r.lineWord4)).U32(static_cast<std::uint32_t>(r.markers));
}

// The settings file built in the settings file's field order, with the values of v.
Bytes SettingsFile(const std::string& magic, const CAppSettings& v, Items items = {}) {
    LayoutBytes b;
    b.Text(magic);
    b.U32(static_cast<std::uint32_t>(v.m_firstViewWord)).U32(static_cast<std::uint32_t>(v.m_graphPaneState));
    b.U32(static_cast<std::uint32_t>(v.m_tablePaneState)).U32(static_cast<std::uint32_t>(v.m_bVideoPane));
    for (const InputDisplayRecord& r : v.m_inputDisplays) {
        PutDisplay(b, r);
    }
    PutDisplay(b, v.m_xDisplay);
    b.U8(v.m_bKeepData).U32(static_cast<std::uint32_t>(v.m_bLoggerFound)).U8(v.m_reservedByte);
    for (const std::int32_t w : v.m_reservedWords) {
        b.U32(static_cast<std::uint32_t>(w));
    }
    // The distance goes before the width. Distinct gives them different values, so a reader that
    // swapped them would be caught.
    b.U8(v.m_timingMethod).U8(v.m_timingMeasurement).F64(v.m_timingDistance).F64(v.m_timingWidth);
    b.U8(v.m_timerWizardChoice);
    if (items.directions) {
        b.U16(static_cast<std::uint16_t>(v.m_distanceDirection))
            .U16(static_cast<std::uint16_t>(v.m_forceDirection));
        b.U16(static_cast<std::uint16_t>(v.m_temperatureUnit));
    }
    for (const std::vector<float>& offsets : v.m_zeroOffsets) {
        // Each array carries its own 16-bit count, so the length need not be 70. That lets the
        // tests write short, empty and long arrays.
        b.U16(static_cast<std::uint16_t>(offsets.size()));
        for (const float f : offsets) {
            b.F32(f);
        }
    }
    if (items.spirometer) {
        b.U16(static_cast<std::uint16_t>(v.m_spirometerUnit));
    }
    if (items.counterAndRain) {
        b.U16(static_cast<std::uint16_t>(v.m_counterSensor)).U16(static_cast<std::uint16_t>(v.m_rainUnit));
    }
    if (items.setupAndColorimeter) {
        // Within the set-up the sensor numbers take one byte each, the two switches 32 bits and
        // the rest 16 bits.
        const ExperimentSetup& s = v.m_savedSetup;
        b.U16(static_cast<std::uint16_t>(s.inputCount));
        for (const std::uint8_t n : s.sensorNumbers) {
            b.U8(n);
        }
        b.U16(static_cast<std::uint16_t>(s.rateCode)).U16(static_cast<std::uint16_t>(s.samplesIndex));
        b.U16(static_cast<std::uint16_t>(s.triggerType)).U16(static_cast<std::uint16_t>(s.triggerLevel));
        b.U16(static_cast<std::uint16_t>(s.triggerSource));
        b.U32(static_cast<std::uint32_t>(s.powerSaving)).U32(static_cast<std::uint32_t>(s.autoDetect));
        b.U16(static_cast<std::uint16_t>(v.m_colorimeterMode));
    }
    return b.bytes;
}

// Settings with a value in every saved field that no default has.
CAppSettings Distinct(const std::string& path) {
    CAppSettings v(path);
    v.m_firstViewWord = 11;
    v.m_graphPaneState = 0;
    v.m_tablePaneState = 3;
    v.m_bVideoPane = 0;
    for (int i = 0; i < 8; ++i) {
        // Colour and width differ from input to input, so records read in the wrong order show up:
        // input 1 gets 0x010203 and width -2, input 8 gets 0x081018 and width -9.
        v.m_inputDisplays[static_cast<std::size_t>(i)] = {0x010203u * static_cast<std::uint32_t>(i + 1),
                                                          5 + i,
                                                          static_cast<std::int16_t>(-2 - i),
                                                          0,
                                                          7,
                                                          -8,
                                                          1};
    }
    v.m_xDisplay = {0x123456, 2, 3, 1, 4, 5, 1};
    v.m_bKeepData = 0;
    v.m_bLoggerFound = 1;
    v.m_reservedByte = 9;
    // A negative word and the largest positive one show that all 32 bits and the sign survive.
    v.m_reservedWords = {-1, 2, 0x7FFFFFFF};
    v.m_timingMethod = 2;
    v.m_timingMeasurement = 3;
    v.m_timingWidth = 0.125;
    v.m_timingDistance = -7.5;
    v.m_timerWizardChoice = 21;
    v.m_distanceDirection = 1;
    v.m_forceDirection = 1;
    v.m_temperatureUnit = 2;
    v.m_spirometerUnit = 1;
    v.m_counterSensor = 3;
    v.m_rainUnit = 1;
    v.m_colorimeterMode = 1;
    for (int i = 0; i < 8; ++i) {
        // Each array is zero but for one entry, whose place and value depend on the input: 0.5 at
        // index 3 for the first, 4.0 at index 10 for the last. A shifted or swapped array
        // therefore cannot compare equal.
        v.m_zeroOffsets[static_cast<std::size_t>(i)].assign(70, 0.0f);
        v.m_zeroOffsets[static_cast<std::size_t>(i)][static_cast<std::size_t>(3 + i)] =
            0.5f * static_cast<float>(i + 1);
    }
    // The -3 is written through an unsigned cast and has to come back with its sign.
    v.m_savedSetup = {8, {1, 2, 3, 0, 0, 51, 60, 4}, 13, 16, 4, -3, 2, 1, 1};
    return v;
}

class AppSettingsFile : public testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("QuarlintSettings");
};

TEST_F(AppSettingsFile, DefaultFileIsTheLayoutByteForByte) {
    const CAppSettings defaults(path);
    ASSERT_TRUE(defaults.SaveSettings().ok());
    const auto written = ReadFileBytes(path);
    ASSERT_TRUE(written.ok() && written.value());
    // 327 bytes come before the zero offsets, the eight arrays take 2 + 70 * 4 = 282 bytes each,
    // or 2256, and 36 bytes follow them.
    EXPECT_EQ(written.value()->size(), 2619u);

    // The defaults written out here, not taken from the object's own SetDefaults.
    CAppSettings expected(path);
    EXPECT_EQ(expected.m_firstViewWord, 2);
    // One default colour per input, in input order. The entry at index 5, 0x399350, is also what
    // the test that resets a single input expects.
    const std::uint32_t colours[8] = {0x0000FF, 0xFF0000, 0xFF00FF, 0x800080,
                                      0x00B700, 0x399350, 0x3E9EFF, 0x008080};
    LayoutBytes b;
    b.Text("Settings v.1.13").U32(2).U32(3).U32(1).U32(1);
    for (const std::uint32_t colour : colours) {
        b.U32(colour).U32(1).U16(1).U32(1).U32(0).U32(0).U32(0);
    }
    // The x axis record is zero throughout, unlike the inputs, which start visible with a line
    // width of 1.
    b.U32(0).U32(0).U16(0).U32(0).U32(0).U32(0).U32(0);
    // The two doubles are the timing distance, 20, and then the timing width, 3.
    b.U8(1).U32(0).U8(1).U32(0).U32(0).U32(0).U8(0).U8(0).F64(20.0).F64(3.0).U8(0);
    b.U16(0).U16(0).U16(0);
    for (int input = 0; input < 8; ++input) {
        b.U16(70);
        for (int i = 0; i < 70; ++i) {
            b.F32(0.0f);
        }
    }
    b.U16(0).U16(0).U16(0);
    b.U16(0);
    for (int i = 0; i < 8; ++i) {
        b.U8(0);
    }
    b.U16(0).U16(0).U16(0).U16(0).U16(0).U32(0).U32(0);
    b.U16(0);
    EXPECT_EQ(*written.value(), b.bytes);
}

TEST_F(AppSettingsFile, EveryFieldReadsBackAsWritten) {
    const CAppSettings written = Distinct(path);
    ASSERT_TRUE(written.SaveSettings().ok());
    // The bytes are compared before anything is read back. A writer and a reader that made the
    // same mistake would still agree with each other, but not with this layout.
    EXPECT_EQ(*ReadFileBytes(path).value(), SettingsFile("Settings v.1.13", written));

    CAppSettings read(path);
    const auto outcome = read.LoadSettings();
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome.value(), FileLoadOutcome::Read);
    EXPECT_TRUE(read == written);
}

TEST_F(AppSettingsFile, TheDefaultFileReadsBackAsTheDefaults) {
    ASSERT_TRUE(CAppSettings(path).SaveSettings().ok());
    CAppSettings read = Distinct(path);
    read.SetDefaults();
    // SetDefaults keeps the saved set-up, while the default file holds an empty one that the load
    // takes over, so the expected object has to be emptied by hand.
    read.m_savedSetup = {};
    const CAppSettings expected = read;
    // Filled with other values again, so that every default found after the load must have come
    // from the file.
    read = Distinct(path);
    ASSERT_TRUE(read.LoadSettings().ok());
    EXPECT_TRUE(read == expected);
}

// An older file sets the fields it has and leaves the others as they were.
struct VersionCase {
    const char* name;
    const char* magic;
    Items items;
};

class AppSettingsVersions : public testing::TestWithParam<VersionCase> {};

TEST_P(AppSettingsVersions, ReadOnlyTheFieldsTheirVersionHas) {
    TempDir dir;
    const CAppSettings file = Distinct(dir.File("QuarlintSettings"));
    Bytes bytes = SettingsFile(GetParam().magic, file, GetParam().items);
    // Two extra bytes stand behind the last field. The load must succeed and leave them unread, as
    // the check of the remaining bytes confirms.
    bytes.insert(bytes.end(), {0xDE, 0xAD}); // a newer writer's further fields are not read

    CAppSettings read(dir.File("QuarlintSettings"));
    // A set-up that is not empty shows whether a version without that group leaves it alone rather
    // than clearing it.
    read.m_savedSetup.rateCode = 4;
    // Starts as a copy of the object being loaded; the fields of the file's version are then laid
    // over it. Whatever is not assigned below must stay as it was.
    CAppSettings expected = read;
    expected.m_firstViewWord = file.m_firstViewWord;
    expected.m_graphPaneState = file.m_graphPaneState;
    expected.m_tablePaneState = file.m_tablePaneState;
    expected.m_bVideoPane = file.m_bVideoPane;
    expected.m_inputDisplays = file.m_inputDisplays;
    expected.m_xDisplay = file.m_xDisplay;
    expected.m_bKeepData = file.m_bKeepData;
    expected.m_bLoggerFound = file.m_bLoggerFound;
    expected.m_reservedByte = file.m_reservedByte;
    expected.m_reservedWords = file.m_reservedWords;
    expected.m_timingMethod = file.m_timingMethod;
    expected.m_timingMeasurement = file.m_timingMeasurement;
    expected.m_timingWidth = file.m_timingWidth;
    expected.m_timingDistance = file.m_timingDistance;
    expected.m_timerWizardChoice = file.m_timerWizardChoice;
    // The zero offsets are in every version tried here; only the groups under the conditions below
    // depend on the version.
    expected.m_zeroOffsets = file.m_zeroOffsets;
    if (GetParam().items.directions) {
        expected.m_distanceDirection = file.m_distanceDirection;
        expected.m_forceDirection = file.m_forceDirection;
        expected.m_temperatureUnit = file.m_temperatureUnit;
    }
    if (GetParam().items.spirometer) {
        expected.m_spirometerUnit = file.m_spirometerUnit;
    }
    if (GetParam().items.counterAndRain) {
        expected.m_counterSensor = file.m_counterSensor;
        expected.m_rainUnit = file.m_rainUnit;
    }
    if (GetParam().items.setupAndColorimeter) {
        expected.m_savedSetup = file.m_savedSetup;
        expected.m_colorimeterMode = file.m_colorimeterMode;
    }

    // Reads from memory through SerializeSettings, so that the archive can be asked how much it
    // has left.
    CArchiveReader archive(bytes);
    const auto outcome = read.SerializeSettings(archive);
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome.value(), FileLoadOutcome::Read);
    EXPECT_TRUE(read == expected);
    EXPECT_EQ(archive.Remaining(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Files, AppSettingsVersions,
                         testing::Values(VersionCase{"v1_0", "Settings v.1.0", {false, false, false, false}},
                                         VersionCase{
                                             "v1_09", "Settings v.1.09", {false, false, false, false}},
                                         VersionCase{"v1_1", "Settings v.1.1", {true, false, false, false}},
                                         VersionCase{"v1_11", "Settings v.1.11", {true, true, false, false}},
                                         VersionCase{"v1_12", "Settings v.1.12", {true, true, true, false}},
                                         VersionCase{"v1_13", "Settings v.1.13", {true, true, true, true}},
                                         VersionCase{"v1_2", "Settings v.1.2", {true, true, true, true}},
                                         VersionCase{"v2", "Settings v.2", {true, true, true, true}}),
                         CaseName());

// Files the settings cannot be used from: of another magic or version (foreign), or damaged.
struct UnusableCase {
    const char* name;
    Bytes bytes;
    bool foreign; // else damaged
};

class AppSettingsUnusable : public testing::TestWithParam<UnusableCase> {};

TEST_P(AppSettingsUnusable, ChangeNothingAndAreKeptAsideWhole) {
    TempDir dir;
    const std::string path = dir.File("QuarlintSettings");
    ASSERT_TRUE(WriteFileAtomically(path, GetParam().bytes).ok());
    // Starts away from the defaults, so a load that fell back to them would be noticed as well as
    // one that took over part of the file.
    CAppSettings settings = Distinct(path);
    const CAppSettings before = settings;
    const FakeWallClock clock({.year = 2025, .month = 12, .day = 1, .hour = 8, .minute = 0, .second = 7});
    // The result carries two things: how the load went, and where the file was put.
    const SettingsLoad outcome = settings.LoadSettings(clock);
    // A foreign file is a successful outcome with its own value, while a damaged one is an error.
    // Both are kept aside in the same way.
    if (GetParam().foreign) {
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_EQ(outcome.value(), FileLoadOutcome::Foreign);
    } else {
        EXPECT_FALSE(outcome.ok());
    }
    EXPECT_TRUE(settings == before);
    // The name is the file's path with the date and time from the clock, each part padded to its
    // full width: 8:00:07 on 1 December 2025 gives 20251201-080007.
    EXPECT_EQ(outcome.keptAsidePath, path + ".unreadable-20251201-080007");
    // The file is moved, not copied, so nothing is left at the old path.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadFileBytes(outcome.keptAsidePath).value(), GetParam().bytes);
}

Bytes CutOffFile() {
    // One byte short, so only the last field, the colorimeter mode, is incomplete. Everything
    // before it is valid and must still not be taken over.
    Bytes bytes = SettingsFile("Settings v.1.13", CAppSettings("x"));
    bytes.resize(bytes.size() - 1);
    return bytes;
}

// The foreign cases show that the name must match exactly, letter case included, and that a
// version above zero must follow it.
INSTANTIATE_TEST_SUITE_P(
    Files, AppSettingsUnusable,
    testing::Values(
        UnusableCase{"other_name", SettingsFile("SensorCalibrationFile v.1.1", CAppSettings("x")), true},
        UnusableCase{"lower_case", SettingsFile("settings v.1.13", CAppSettings("x")), true},
        UnusableCase{"longer_name", SettingsFile("SettingsFile v.1.13", CAppSettings("x")), true},
        UnusableCase{"no_version", SettingsFile("Settings", CAppSettings("x")), true},
        UnusableCase{"version_zero", SettingsFile("Settings v.0", CAppSettings("x")), true},
        UnusableCase{"negative_version", SettingsFile("Settings v.-1.13", CAppSettings("x")), true},
        UnusableCase{"eight_bit_magic", LayoutBytes().EightBitText("Hello").bytes, true},
        UnusableCase{"empty", {}, false}, UnusableCase{"cut_off", CutOffFile(), false},
        UnusableCase{"text", Bytes{'t', 'h', 'e', 'm', 'e', '=', 'd', 'a', 'r', 'k', '\n'}, false}),
    CaseName());

TEST_F(AppSettingsFile, AFileCutOffAnywhereChangesNothing) {
    const Bytes whole = SettingsFile("Settings v.1.13", Distinct(path));
    const CAppSettings before(path);
    // Tries every length from 0 to one byte short of the whole. A cut exactly between two groups
    // must fail too: the version in the file says that the later groups are there, so it may not
    // pass for an older file.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        CAppSettings settings = before;
        CArchiveReader archive(std::span(whole.data(), length));
        const auto outcome = settings.SerializeSettings(archive);
        // ASSERT stops at the first bad length instead of reporting thousands of them.
        ASSERT_FALSE(outcome.ok()) << "cut at " << length;
        ASSERT_TRUE(settings == before) << "cut at " << length;
    }
}

TEST_F(AppSettingsFile, ADamagedFileIsReportedAndChangesNothing) {
    Bytes bytes = SettingsFile("Settings v.1.13", Distinct(path));
    // 1000 bytes end inside the third array of zero offsets, which runs from byte 891 to 1173, so
    // many fields have already been read when the data runs out.
    bytes.resize(1000);
    ASSERT_TRUE(WriteFileAtomically(path, bytes).ok());
    CAppSettings settings(path);
    // Differs from the default, so a reset on failure would show.
    settings.m_temperatureUnit = 1;
    const CAppSettings before = settings;
    const auto outcome = settings.LoadSettings();
    ASSERT_FALSE(outcome.ok());
    // The message has to name the file, so that the user can tell which one is damaged.
    EXPECT_NE(outcome.error().find(path), std::string::npos) << outcome.error();
    EXPECT_TRUE(settings == before);
}

TEST_F(AppSettingsFile, AHugeZeroOffsetCountIsRefusedBeforeAllocating) {
    CAppSettings file = Distinct(path);
    Bytes bytes = SettingsFile("Settings v.1.13", file);
    // The first array's count sits after the 321 bytes of items 1 to 5 and the 6 of item 6.
    const std::size_t at = 34 + 16 + 234 + 37 + 6;
    // Guards the sum above: if the layout moved, the bytes patched next would belong to some other
    // field.
    ASSERT_EQ(bytes[at], 70);
    // A 16-bit count of 0xFFFF announces that a 32-bit count follows, which is inserted right
    // behind it.
    bytes[at] = 0xFF;
    bytes[at + 1] = 0xFF;
    // Low byte first this is 0x7FFFFFFF, over two thousand million floats or about 8 GiB. The
    // count has to be held against the bytes that are left before the array is sized.
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F};
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at + 2), huge.begin(), huge.end());
    CAppSettings settings(path);
    const CAppSettings before = settings;
    CArchiveReader archive(bytes);
    EXPECT_FALSE(settings.SerializeSettings(archive).ok());
    EXPECT_TRUE(settings == before);
}

TEST_F(AppSettingsFile, ZeroOffsetArraysOfAnyLengthAreTakenAndShortOnesPadded) {
    CAppSettings file = Distinct(path);
    // Three lengths that are not 70: a short array and an empty one are filled up with zeros to
    // 70, and one of 100 keeps its length.
    file.m_zeroOffsets[0] = {1.5f, -2.0f, 3.0f};
    file.m_zeroOffsets[1].clear();
    file.m_zeroOffsets[2].assign(100, 0.25f);
    const Bytes bytes = SettingsFile("Settings v.1.13", file);
    ASSERT_TRUE(WriteFileAtomically(path, bytes).ok());

    CAppSettings read(path);
    ASSERT_TRUE(read.LoadSettings().ok());
    std::vector<float> padded(70, 0.0f);
    padded[0] = 1.5f;
    padded[1] = -2.0f;
    padded[2] = 3.0f;
    EXPECT_EQ(read.m_zeroOffsets[0], padded);
    EXPECT_EQ(read.m_zeroOffsets[1], std::vector<float>(70, 0.0f));
    EXPECT_EQ(read.m_zeroOffsets[2], std::vector<float>(100, 0.25f));
    // The array after the odd ones still reads correctly, so the reader goes by the counts in the
    // file and not by a fixed size.
    EXPECT_EQ(read.m_zeroOffsets[3], file.m_zeroOffsets[3]);
}

TEST_F(AppSettingsFile, LoadingKeepsThePortNameTheColoursAndThePath) {
    ASSERT_TRUE(Distinct(path).SaveSettings().ok());
    CAppSettings settings(path);
    // Neither the port name nor the colour table is in the file, so a load must leave both as they
    // are.
    settings.m_portName = "COM7:";
    settings.m_colors[0] = 0x123456;
    ASSERT_TRUE(settings.LoadSettings().ok());
    EXPECT_EQ(settings.m_portName, "COM7:");
    EXPECT_EQ(settings.m_colors[0], 0x123456u);
    EXPECT_EQ(settings.m_settingsPath, path);
    // Shows that the load did take effect, as otherwise the checks above would pass without it.
    EXPECT_EQ(settings.m_temperatureUnit, 2);

    CAppSettings fresh(path);
    ASSERT_TRUE(fresh.LoadSettings().ok());
    EXPECT_EQ(fresh.m_portName, "COM3:");
}

TEST_F(AppSettingsFile, NoFileGivesTheDefaultsAndWritesNothing) {
    CAppSettings settings = Distinct(path);
    // With no file the defaults are set over the values already there, and the outcome is Missing
    // rather than an error.
    const auto outcome = settings.LoadSettings();
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value(), FileLoadOutcome::Missing);
    EXPECT_EQ(settings.m_temperatureUnit, 0);
    EXPECT_EQ(settings.m_firstViewWord, 2);
    EXPECT_EQ(settings.m_savedSetup, Distinct(path).m_savedSetup); // not a default the load sets
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(AppSettingsFile, AnUnreadableOrUnwritableFileIsReported) {
    // A folder in the file's place makes reading and writing fail without any change of
    // permissions.
    std::filesystem::create_directory(path);
    CAppSettings settings = Distinct(path);
    const CAppSettings before = settings;
    EXPECT_FALSE(settings.LoadSettings().ok());
    EXPECT_TRUE(settings == before);
    EXPECT_FALSE(settings.SaveSettings().ok());
    // Saving does not create a missing parent folder; it reports the failure.
    EXPECT_FALSE(CAppSettings(dir.File("missing/QuarlintSettings")).SaveSettings().ok());
}

// Keeping an unusable file aside, on a fixed clock.
class AppSettingsKeptAside : public AppSettingsFile {
protected:
    FakeWallClock clock{{.year = 2025, .month = 3, .day = 9, .hour = 14, .minute = 5, .second = 30}};
    // Built from path, which the base fixture has already set when this member is initialised.
    std::string kept = path + ".unreadable-20250309-140530";
};

TEST_F(AppSettingsKeptAside, AUsableMissingOrFolderFileIsNotKeptAside) {
    CAppSettings settings(path);
    EXPECT_EQ(settings.LoadSettings(clock).keptAsidePath, "") << "no file";
    ASSERT_TRUE(Distinct(path).SaveSettings().ok());
    EXPECT_EQ(settings.LoadSettings(clock).keptAsidePath, "");
    // The second load used the file, so the empty path above means that there was no reason to
    // move it.
    EXPECT_TRUE(settings == Distinct(path));
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    const SettingsLoad loaded = settings.LoadSettings(clock);
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.keptAsidePath, "") << "a save would not replace a folder either";
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(AppSettingsKeptAside, NeverReplacesAnEarlierKeptFile) {
    const std::vector<std::string> names = {kept, kept + "-2", kept + "-3"};
    // The plain name is taken from the start, so the first damaged file has to go to "-2" and the
    // second to "-3".
    ASSERT_TRUE(WriteFileAtomically(kept, Bytes{1}).ok());
    for (std::size_t i = 1; i < names.size(); ++i) {
        // One byte in the first round and two in the second, so each kept file can be told from
        // the others by its content.
        const Bytes damaged(i, 0xEE);
        ASSERT_TRUE(WriteFileAtomically(path, damaged).ok());
        CAppSettings settings(path);
        EXPECT_EQ(settings.LoadSettings(clock).keptAsidePath, names[i]);
        EXPECT_EQ(ReadFileBytes(names[i]).value(), damaged);
    }
    EXPECT_EQ(ReadFileBytes(kept).value(), Bytes{1});
}

TEST_F(AppSettingsKeptAside, AnUnreadableFileIsKeptAsideUnlessItsFolderRefusesTheRename) {
    ASSERT_TRUE(Distinct(path).SaveSettings().ok());
    // Renaming needs write access to the folder, not to the file, so a file that nobody may read
    // can still be moved aside.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    {
        ScopedFilePermissionsApply permissions;
        CAppSettings settings(path);
        const SettingsLoad loaded = settings.LoadSettings(clock);
        EXPECT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.keptAsidePath, kept);
    }
    EXPECT_EQ(ReadFileBytes(kept).value(), SettingsFile("Settings v.1.13", Distinct(path)));

    // In a folder that may not be changed, neither the rename nor a later save can touch the file.
    std::filesystem::rename(kept, path);
    // Without write permission on the folder its names can be looked up but not changed, which
    // blocks both the rename and the replacement of the file.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        ScopedFilePermissionsApply permissions;
        CAppSettings settings(path);
        // An empty path tells the caller that the file is still in its old place.
        EXPECT_EQ(settings.LoadSettings(clock).keptAsidePath, "");
        EXPECT_FALSE(settings.SaveSettings().ok());
    }
    // Given back because entries cannot be removed from a folder that may not be written.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFileBytes(path).value(), SettingsFile("Settings v.1.13", Distinct(path)));
}

TEST_F(AppSettingsKeptAside, ThroughASymbolicLinkTheTargetIsKeptAsideAndTheLinkStaysForTheNextSave) {
    std::filesystem::create_directory(dir.File("dotfiles"));
    const std::string target = dir.File("dotfiles/QuarlintSettings");
    ASSERT_TRUE(WriteFileAtomically(target, Bytes{'x'}).ok());
    std::filesystem::create_symlink(target, path);
    CAppSettings settings(path);
    // The kept name is built from the link's target, so the file stays in its own folder and the
    // link itself is not renamed.
    EXPECT_EQ(settings.LoadSettings(clock).keptAsidePath, target + ".unreadable-20250309-140530");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    ASSERT_TRUE(settings.SaveSettings().ok());
    // A save that renamed a new file over the link would replace it. The link must survive and the
    // target must be written again.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    ASSERT_TRUE(std::filesystem::is_regular_file(target));
    // The full size of a file with 70 offsets per input, so the save went through the link to the
    // target.
    EXPECT_EQ(std::filesystem::file_size(target), 2619u);
    EXPECT_EQ(ReadFileBytes(target + ".unreadable-20250309-140530").value(), Bytes{'x'});
}

TEST(AppSettingsDefaults, SetDefaultsKeepsColoursSetupAndPath) {
    // The path is only stored and compared here; nothing is loaded from it or saved to it.
    CAppSettings settings = Distinct("/nowhere/QuarlintSettings");
    settings.m_colors[2] = 0xABCDEF;
    settings.m_portName = "COM9:";
    settings.SetDefaults();
    EXPECT_EQ(settings.m_savedSetup, Distinct("x").m_savedSetup);
    EXPECT_EQ(settings.m_settingsPath, "/nowhere/QuarlintSettings");
    // SetDefaults does reset the port name, although loading a file leaves it alone.
    EXPECT_EQ(settings.m_portName, "COM3:");
    EXPECT_EQ(settings.m_colors[2], 0xABCDEFu);
    // The display takes its colour from the object's own colour table, not from the built-in
    // 0xFF00FF, so a changed table colour lasts through a reset.
    EXPECT_EQ(settings.m_inputDisplays[2], (InputDisplayRecord{0xABCDEF, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(settings.m_xDisplay, InputDisplayRecord{});
    EXPECT_EQ(settings.m_timingWidth, 3.0);
    EXPECT_EQ(settings.m_timingDistance, 20.0);
    EXPECT_EQ(settings.m_reservedByte, 1);
    for (const auto& offsets : settings.m_zeroOffsets) {
        EXPECT_EQ(offsets, std::vector<float>(70, 0.0f));
    }
    // Compares the whole object with a fresh one, to catch fields not named above. Only what
    // SetDefaults keeps, and the display colour that follows from it, has to be carried over.
    EXPECT_TRUE(settings == [] {
        CAppSettings fresh("/nowhere/QuarlintSettings");
        fresh.m_colors[2] = 0xABCDEF;
        fresh.m_inputDisplays[2].colour = 0xABCDEF;
        fresh.m_savedSetup = Distinct("x").m_savedSetup;
        return fresh;
    }());
}

TEST(AppSettingsDefaults, ResettingOneInputLeavesTheOthersAndTheXAxis) {
    CAppSettings settings = Distinct("x");
    const CAppSettings before = settings;
    // With false the x axis is left out, and 5 is the input's index from 0.
    settings.ResetInputDisplays(false, 5);
    EXPECT_EQ(settings.m_inputDisplays[5], (InputDisplayRecord{0x399350, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(settings.m_inputDisplays[4], before.m_inputDisplays[4]);
    EXPECT_EQ(settings.m_xDisplay, before.m_xDisplay);
    settings.ResetInputDisplays(false, 8); // no such input
    settings.ResetInputDisplays(false, -1);
    // Puts the one reset record back, so that the comparison of whole objects proves that nothing
    // else changed, also not through the two calls with an index out of range.
    settings.m_inputDisplays[5] = before.m_inputDisplays[5];
    EXPECT_TRUE(settings == before);
}

} // namespace
