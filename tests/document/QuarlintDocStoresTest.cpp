/*
 * Checks that the calibration and user sensor stores come through a document's start and restart.
 * One test compares the files a first start writes, byte by byte, with files the two store classes
 * write from their own defaults in another folder. The other changes and saves both stores, lets
 * the document go, makes a new one in the same rig and expects the changed values back, with the
 * bytes of both files unchanged.
 */
#include "document/QuarlintDoc.h"

#include "sensors/SensorCalibrationFile.h"
#include "sensors/SensorsDefinitionFile.h"
#include "support/DocumentRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Bytes(const std::string& path) {
    // Binary mode keeps line endings untranslated. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The two stores' files as their defaults are written, in a folder of their own.
struct DefaultStores {
    DefaultStores() {
        CSensorCalibrationFile calibration(folder.File(CSensorCalibrationFile::kFileName));
        calibration.SetCalibrationDefaults();
        // Google Test's ASSERT macros return from the function, which a constructor does not
        // allow, so a failed save is reported by EXPECT and the body goes on.
        EXPECT_TRUE(calibration.SaveCalibration());
        CSensorsDefinitionFile sensors(folder.File(CSensorsDefinitionFile::kFileName));
        sensors.SetDefaultUserSensors();
        EXPECT_TRUE(sensors.SaveUserSensors());
    }
    TempDir folder;
};

TEST(DocumentStores, AFirstStartWritesBothStoresWithTheirDefaults) {
    DocumentRig rig;
    const DefaultStores defaults;
    const std::string calibration = rig.folder.File(CSensorCalibrationFile::kFileName);
    const std::string sensors = rig.folder.File(CSensorsDefinitionFile::kFileName);
    ASSERT_FALSE(std::filesystem::exists(calibration));

    rig.Make();
    EXPECT_EQ(Bytes(calibration), Bytes(defaults.folder.File(CSensorCalibrationFile::kFileName)));
    EXPECT_EQ(Bytes(sensors), Bytes(defaults.folder.File(CSensorsDefinitionFile::kFileName)));
}

TEST(DocumentStores, TheNextStartReadsThemBackAndLeavesThemAsTheyWere) {
    DocumentRig rig;
    rig.Make();
    CSensorCalibrationFile& calibration = rig.doc->m_session.GetCalibration();
    calibration.m_entries[14].gain = 1.5f;
    calibration.m_entries[14].offset = -0.25f;
    ASSERT_TRUE(calibration.SaveCalibration());
    CSensorsDefinitionFile& sensors = rig.doc->m_session.GetUserSensors();
    sensors.SetEntry(0, "Probe", "mV", 0.5, 4.5, 10.0, 90.0);
    ASSERT_TRUE(sensors.SaveUserSensors());
    // The paths and bytes are copied out because both references come from the document that is
    // reset below.
    const std::string calibrationPath = calibration.m_path;
    const std::string sensorPath = sensors.m_path;
    const std::string calibrationBytes = Bytes(calibrationPath);
    const std::string sensorBytes = Bytes(sensorPath);
    rig.doc.reset();

    rig.Make();
    EXPECT_EQ(rig.doc->m_session.GetCalibration().m_entries[14].gain, 1.5f);
    EXPECT_EQ(rig.doc->m_session.GetCalibration().m_entries[14].offset, -0.25f);
    EXPECT_EQ(rig.doc->m_session.GetUserSensors().GetEntryName(0), "Probe");
    EXPECT_EQ(rig.doc->m_session.GetUserSensors().GetEntry(0)->unit, "mV");
    EXPECT_EQ(Bytes(calibrationPath), calibrationBytes);
    EXPECT_EQ(Bytes(sensorPath), sensorBytes);
}

} // namespace
