/*
 * Checks how sensor calibrations are loaded from and saved to their binary file. The expected
 * bytes are built here field by field, independently of the class, and compared with what it
 * writes or given to it to read. Of the 61 entries in memory the file holds the first 51, followed
 * by two distance-mode entries; slots 51 to 60 belong to user-defined sensors and stay out of it.
 * Loading either takes over the file's values, falls back to the defaults or leaves memory as it
 * was, depending on the file's heading and whether it is complete.
 */
#include "sensors/SensorCalibrationFile.h"
#include "archive/ArchiveReader.h"

#include "support/CaseName.h"
#include "support/LayoutBytes.h"
#include "support/TempDir.h"

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The defaults table: first and second reference of entries 0 to 50.
const double kReferences[51][2] = {
    {0, 0},      {-25, 25},         {0, 5},      {-2.5, 2.5},   {-0.05, 0.05}, {0, 130},
    {0.6, 6},    {-2.5, 2.5},       {-7.9, 7.9}, {-6, 20},      {-0.25, 0.25}, {-2.5, 2.5},
    {0, 0.02},   {0, 14},           {-25, 125},  {-25, 110},    {-10, 50},     {-5, 110},
    {-200, 400}, {0, 750},          {0, 1200},   {-312, 312},   {0, 1023},     {0.15, 1.15},
    {0, 5},      {0.4, 10},         {0, 100},    {0, 5},        {0, 125},      {0, 200},
    {0, 20},     {-315, 315},       {0, 1024},   {0, 0},        {0, 0},        {0, 0},
    {0, 0},      {0, 100},          {-10, 10},   {-0.01, 0.01}, {0, 100},      {0, 700},
    {-50, 50},   {-0.0002, 0.0002}, {0, 300},    {0, 0},        {0, 0},        {-80, 80},
    {0, 0},      {0, 10},           {-0.2, 0.2}};

// The calibration file built field by field in its own order, from entries and distance-mode
// entries.
Bytes CalibrationFile(const std::string& magic, std::int32_t count,
                      const std::array<SensorCalibration, 61>& e,
                      const std::array<SensorCalibration, 2>& distance) {
    LayoutBytes b;
    // The count is written as given and does not steer the loop below, so a test can claim 50 or
    // 61 entries over an otherwise normal file.
    b.Text(magic).U32(static_cast<std::uint32_t>(count));
    for (int n = 0; n < 51; ++n) {
        const SensorCalibration& c = e[static_cast<std::size_t>(n)];
        // The second reference comes before the first in the file, the reverse of their order in a
        // SensorCalibration initialiser.
        b.F32(c.gain).F32(c.offset).F32(c.secondReference).F32(c.firstReference).F32(c.parameter);
    }
    for (const SensorCalibration& c : distance) {
        // The distance-mode records hold the same five fields in another order: references first,
        // then gain and offset. Sharing one routine for both kinds would mix them up.
        b.F32(c.secondReference).F32(c.firstReference).F32(c.gain).F32(c.offset).F32(c.parameter);
    }
    return b.bytes;
}

std::array<SensorCalibration, 61> DefaultEntries() {
    // Starts with every field at zero, which is what slots 51 to 60 are expected to keep.
    std::array<SensorCalibration, 61> e{};
    for (int n = 0; n < 51; ++n) {
        e[static_cast<std::size_t>(n)] = {0.0f, static_cast<float>(kReferences[n][0]),
                                          static_cast<float>(kReferences[n][1]), 1.0f, 0.0f};
    }
    // These two are the only defaults with a parameter other than zero.
    e[48].parameter = 0.025f;
    e[49].parameter = 1.0f;
    return e;
}

// The two distance modes share every default except the second reference, 2 for one and 10 for the
// other.
const std::array<SensorCalibration, 2> kDefaultDistance = {SensorCalibration{0.0f, 0.4f, 2.0f, 1.0f, 0.0f},
                                                           SensorCalibration{0.0f, 0.4f, 10.0f, 1.0f, 0.0f}};

// A calibration store whose every entry differs from the defaults.
CSensorCalibrationFile Calibrated(const std::string& path) {
    CSensorCalibrationFile c(path);
    for (int n = 0; n < 61; ++n) {
        const float f = static_cast<float>(n);
        // The five fields get different values, so a swapped pair is noticed: entry 4 becomes 0.5,
        // -4, 12, 5.5, -1. Slots 51 to 60 are filled too, which shows up if they are ever saved
        // and loaded.
        c.m_entries[static_cast<std::size_t>(n)] = {f / 8, -f, f * 3, 1.5f + f, -0.25f * f};
    }
    c.DistanceModeCalibration = {SensorCalibration{0.5f, 0.3f, 2.5f, 1.1f, -0.1f},
                                 SensorCalibration{0.25f, 0.35f, 9.5f, 0.9f, 0.2f}};
    return c;
}

class CalibrationFileTest : public testing::Test {
protected:
    TempDir dir;
    // Must follow dir, since its initialiser uses the folder.
    std::string path = dir.File("QuarlintCalib");
};

TEST_F(CalibrationFileTest, AMissingFileIsCreatedWithTheDefaultsByteForByte) {
    CSensorCalibrationFile calibration(path);
    const auto outcome = calibration.LoadCalibration();
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    // A missing file is no error: the load succeeds, reports Missing and has written the defaults
    // by the time it returns.
    EXPECT_EQ(outcome.value(), FileLoadOutcome::Missing);

    const auto written = ReadFileBytes(path);
    ASSERT_TRUE(written.ok() && written.value());
    // Each record is five floats, 20 bytes: 51 * 20 + 2 * 20 + 4 for the count makes 1064. The
    // other 58 bytes are the heading as Text stores it.
    EXPECT_EQ(written.value()->size(), 1122u);
    EXPECT_EQ(*written.value(),
              CalibrationFile("SensorCalibrationFile v.1.1", 51, DefaultEntries(), kDefaultDistance));

    EXPECT_EQ(calibration.m_entries, DefaultEntries()); // the user slots 51..60 stay all zero
    EXPECT_EQ(calibration.DistanceModeCalibration, kDefaultDistance);
    EXPECT_EQ(calibration.m_entryCount, 51);
    EXPECT_EQ(calibration.m_calibrationLimit, 51);
}

TEST_F(CalibrationFileTest, EntriesReadBackAsSaved) {
    const CSensorCalibrationFile saved = Calibrated(path);
    ASSERT_TRUE(saved.SaveCalibration().ok());
    // Compared with bytes built independently before reading back, because a save and a load that
    // shared the same wrong field order would still agree with each other.
    EXPECT_EQ(*ReadFileBytes(path).value(), CalibrationFile("SensorCalibrationFile v.1.1", 51,
                                                            saved.m_entries, saved.DistanceModeCalibration));

    CSensorCalibrationFile read(path);
    const auto outcome = read.LoadCalibration();
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome.value(), FileLoadOutcome::Read);
    for (int n = 0; n < 51; ++n) {
        EXPECT_EQ(read.m_entries[static_cast<std::size_t>(n)], saved.m_entries[static_cast<std::size_t>(n)])
            << n;
    }
    for (int n = 51; n < 61; ++n) {
        EXPECT_EQ(read.m_entries[static_cast<std::size_t>(n)], SensorCalibration{}) << n; // never loaded
    }
    EXPECT_EQ(read.DistanceModeCalibration, saved.DistanceModeCalibration);
}

struct CalibrationVersionCase {
    const char* name;
    std::string magic;
    std::int32_t count;
    FileLoadOutcome outcome;
};

class CalibrationVersions : public testing::TestWithParam<CalibrationVersionCase> {};

TEST_P(CalibrationVersions, AreReadKeptOrDefaulted) {
    TempDir dir;
    const std::string path = dir.File("QuarlintCalib");
    // Supplies the values for the file; nothing is written until the bytes below are.
    const CSensorCalibrationFile onDisk = Calibrated(path);
    const Bytes bytes =
        CalibrationFile(GetParam().magic, GetParam().count, onDisk.m_entries, onDisk.DistanceModeCalibration);
    ASSERT_TRUE(WriteFileAtomically(path, bytes).ok());

    CSensorCalibrationFile calibration(path);
    // Entry 3 has a gain of 4.5 in the file and 1.0 in the defaults, so a 7.0 that survives shows
    // that the load left the entry alone.
    calibration.m_entries[3].gain = 7.0f; // not a default, not in the file
    // Slot 55 lies beyond the 51 entries of the file, so this value has to survive every outcome.
    calibration.m_entries[55].gain = 3.0f;
    const CSensorCalibrationFile before = calibration;
    const auto outcome = calibration.LoadCalibration();
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome.value(), GetParam().outcome);

    // Begins with the state before the load, which is the whole expectation for a Foreign file.
    // Read puts the file's 51 entries over it; Older puts the defaults there, even though the
    // file's entries are well formed.
    std::array<SensorCalibration, 61> expected = before.m_entries;
    std::array<SensorCalibration, 2> expectedDistance = before.DistanceModeCalibration;
    if (GetParam().outcome == FileLoadOutcome::Read) {
        std::copy_n(onDisk.m_entries.begin(), 51, expected.begin());
        expectedDistance = onDisk.DistanceModeCalibration;
    } else if (GetParam().outcome == FileLoadOutcome::Older) {
        // The temporary array lives until the end of the full expression, so it is still there
        // while copy_n reads from it.
        std::copy_n(DefaultEntries().begin(), 51, expected.begin());
        expectedDistance = kDefaultDistance;
    }
    EXPECT_EQ(calibration.m_entries, expected);
    EXPECT_EQ(calibration.DistanceModeCalibration, expectedDistance);
    EXPECT_EQ(calibration.m_entries[55].gain, 3.0f);
    EXPECT_EQ(*ReadFileBytes(path).value(), bytes); // a load never rewrites an existing file
}

// Version 1.1 or later is read, and an earlier or absent version counts as Older. The part after
// the dot is not compared as a whole number: 1.09 is older than 1.1, although 9 is more than 1. A
// heading with another name, even one that differs only in case, or any count but 51 makes the
// file Foreign.
INSTANTIATE_TEST_SUITE_P(
    Files, CalibrationVersions,
    testing::Values(
        CalibrationVersionCase{"v1_1", "SensorCalibrationFile v.1.1", 51, FileLoadOutcome::Read},
        CalibrationVersionCase{"v2", "SensorCalibrationFile v.2", 51, FileLoadOutcome::Read},
        CalibrationVersionCase{"v1_10", "SensorCalibrationFile v.1.10", 51, FileLoadOutcome::Read},
        CalibrationVersionCase{"v1_0", "SensorCalibrationFile v.1.0", 51, FileLoadOutcome::Older},
        CalibrationVersionCase{"v1_09", "SensorCalibrationFile v.1.09", 51, FileLoadOutcome::Older},
        CalibrationVersionCase{"no_version", "SensorCalibrationFile", 51, FileLoadOutcome::Older},
        CalibrationVersionCase{"other_magic", "SensorsDefinitionFile v.1.2", 51, FileLoadOutcome::Foreign},
        CalibrationVersionCase{"lower_case", "sensorCalibrationFile v.1.1", 51, FileLoadOutcome::Foreign},
        CalibrationVersionCase{"count_50", "SensorCalibrationFile v.1.1", 50, FileLoadOutcome::Foreign},
        CalibrationVersionCase{"count_61", "SensorCalibrationFile v.1.1", 61, FileLoadOutcome::Foreign}),
    CaseName());

TEST_F(CalibrationFileTest, AFileCutOffAnywhereChangesNothing) {
    const CSensorCalibrationFile onDisk = Calibrated(path);
    const Bytes whole =
        CalibrationFile("SensorCalibrationFile v.1.1", 51, onDisk.m_entries, onDisk.DistanceModeCalibration);
    // Built but never loaded, so it holds what the constructor sets.
    const CSensorCalibrationFile before(path);
    // Tries every proper prefix, from no bytes to one short of the whole. As entries must be
    // unchanged even when the last byte is missing, Serialize may not store anything in the object
    // until it has read everything.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        CSensorCalibrationFile calibration = before;
        CArchiveReader archive(std::span(whole.data(), length));
        ASSERT_FALSE(calibration.Serialize(archive).ok()) << "cut at " << length;
        ASSERT_EQ(calibration.m_entries, before.m_entries) << "cut at " << length;
        ASSERT_EQ(calibration.DistanceModeCalibration, before.DistanceModeCalibration) << "cut at " << length;
    }
}

TEST_F(CalibrationFileTest, ADamagedFileIsReportedAndChangesNothing) {
    Bytes bytes =
        CalibrationFile("SensorCalibrationFile v.1.1", 51, Calibrated(path).m_entries, kDefaultDistance);
    // The heading and count take 62 bytes, so the cut falls inside entry 26, after 538 bytes of
    // records. The file is therefore recognised first and fails while its entries are being read.
    bytes.resize(600);
    ASSERT_TRUE(WriteFileAtomically(path, bytes).ok());
    CSensorCalibrationFile calibration(path);
    const auto outcome = calibration.LoadCalibration();
    ASSERT_FALSE(outcome.ok());
    // The message has to name the file, so that the user can find it.
    EXPECT_NE(outcome.error().find(path), std::string::npos) << outcome.error();
    // The object was new when the load failed, so its unchanged state is the constructor's
    // defaults.
    EXPECT_EQ(calibration.m_entries, DefaultEntries());
    EXPECT_EQ(ReadFileBytes(path).value()->size(), 600u); // left for the user to recover
}

TEST_F(CalibrationFileTest, AFileThatCannotBeCreatedIsReportedWithTheDefaultsInEffect) {
    // The folder does not exist, so the file can be neither found nor created. Starting from
    // calibrated values shows that the defaults really replaced them.
    CSensorCalibrationFile calibration = Calibrated(dir.File("missing/QuarlintCalib"));
    const auto outcome = calibration.LoadCalibration();
    EXPECT_FALSE(outcome.ok());
    std::array<SensorCalibration, 61> expected = DefaultEntries();
    // Slots 51 to 60 are copied from the result itself, which limits the comparison below to the
    // 51 entries that have defaults.
    std::copy(calibration.m_entries.begin() + 51, calibration.m_entries.end(), expected.begin() + 51);
    EXPECT_EQ(calibration.m_entries, expected);
}

TEST_F(CalibrationFileTest, UserSlotsInsideTheFilesRangeNeverReachTheFile) {
    // On the oldest logger generation the user-defined sensors take sensor numbers 37 to 46.
    CSensorCalibrationFile calibration(path);
    calibration.m_entries[40] = {0.0f, 1.0f, 99.0f, 2.0f, 0.5f}; // the user's calibration of type 40
    ASSERT_TRUE(calibration.SaveCalibration().ok());
    const SensorCalibration userSensor{0.0f, -5.0f, 5.0f, 1.0f, 0.0f};
    // Slot 40 is among the 51 that are saved, so its calibration must be set aside when the user
    // sensor takes its place. The repeated fill must not set aside the user sensor in turn, or the
    // original would be lost.
    calibration.FillUserSlot(40, userSensor);
    calibration.FillUserSlot(40, userSensor); // every table refresh fills again
    calibration.FillUserSlot(55, userSensor);
    // Memory shows the user sensor from here on, while the file must go on holding the calibration
    // with the second reference of 99.
    EXPECT_EQ(calibration.m_entries[40], userSensor);
    EXPECT_EQ(calibration.m_entries[55], userSensor);
    calibration.m_entries[12].gain = 4.0f; // a calibration dialog's change is saved as usual
    // Writes the set-aside values for slot 40 and the current ones for the others, such as the new
    // gain of entry 12.
    ASSERT_TRUE(calibration.SaveCalibration().ok());

    CSensorCalibrationFile read(path);
    ASSERT_TRUE(read.LoadCalibration().ok());
    EXPECT_EQ(read.m_entries[40], (SensorCalibration{0.0f, 1.0f, 99.0f, 2.0f, 0.5f}));
    EXPECT_EQ(read.m_entries[12].gain, 4.0f);

    // After a reload the slot is the file's again until the link fills it anew.
    ASSERT_TRUE(calibration.LoadCalibration().ok());
    EXPECT_EQ(calibration.m_entries[40], read.m_entries[40]);
    calibration.m_entries[40].gain = 6.0f;
    ASSERT_TRUE(calibration.SaveCalibration().ok());
    ASSERT_TRUE(read.LoadCalibration().ok());
    EXPECT_EQ(read.m_entries[40].gain, 6.0f);
}

} // namespace
