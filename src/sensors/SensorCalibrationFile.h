#pragma once

#include "archive/FileLoadOutcome.h"
#include "platform/Result.h"
#include "sensors/SensorCalibration.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

class CArchiveReader;
class CArchiveWriter;

// The calibration entries by sensor number and the two distance-mode entries, kept in the
// calibration file ("QuarlintCalib" in the application folder, magic "SensorCalibrationFile
// v.1.1"). The file covers entries 0 to 50 and the distance-mode entries; the user-defined slots
// 51 to 60 are filled by the logger link and are never set to defaults, saved or loaded.
//
// Construction sets the defaults and the path and reads nothing: the owner calls LoadCalibration,
// which reads the file or creates it. The entries are read and written directly by sensor number.
class CSensorCalibrationFile {
public:
    static constexpr int kSensorCount = 61;
    static constexpr int kFileEntries = 51;
    static constexpr const char* kFileName = "QuarlintCalib";
    static constexpr const char* kMagic = "SensorCalibrationFile v.1.1";

    // The file in the application folder (GetAppFolder).
    CSensorCalibrationFile();
    explicit CSensorCalibrationFile(std::string path);
    virtual ~CSensorCalibrationFile() = default;

    // Entries 0 to 50 and both distance-mode entries from the defaults table.
    void SetCalibrationDefaults();

    // Reads the file. No file: the defaults, written to a new file (Missing; an error when it
    // cannot be written, with the defaults in effect). Another magic, or an entry count other than
    // 51: nothing changes (Foreign). A version below 1.1: the defaults in memory, the file left as it
    // is (Older). A file that ends early or cannot be read changes nothing and gives the error.
    [[nodiscard]] Result<FileLoadOutcome> LoadCalibration();
    // Writes the file atomically from the current entries; a failure leaves the old file whole.
    [[nodiscard]] Status SaveCalibration() const;

    void Serialize(CArchiveWriter& archive) const;
    // Takes the entries the archive holds, as LoadCalibration does; all or nothing.
    [[nodiscard]] Result<FileLoadOutcome> Serialize(CArchiveReader& archive);

    // For the link: puts a user-defined sensor's entry into slot sensorNumber (0..60). On the
    // oldest logger generation the user slots are 37 to 46, inside the range the file covers; the
    // file then keeps the entry that the slot held before, so that filling the slots never
    // overwrites the user's calibration of those sensor types on disk.
    void FillUserSlot(int sensorNumber, const SensorCalibration& entry);

    std::string m_path;
    std::int32_t m_entryCount = kFileEntries;
    // The highest sensor number whose entry the calibration dialogs change.
    std::int32_t m_calibrationLimit = kFileEntries;
    std::array<SensorCalibration, kSensorCount> m_entries{};
    // [0] the distance sensor's 2 m mode, [1] its 10 m mode.
    std::array<SensorCalibration, 2> DistanceModeCalibration{};

private:
    // The entry to save for sensor number n below 51.
    [[nodiscard]] const SensorCalibration& SavedEntry(int n) const;

    // Entries below 51 that hold a user slot, and what the file keeps for them.
    std::bitset<kFileEntries> m_userSlot;
    std::array<SensorCalibration, kFileEntries> m_entryUnderUserSlot{};
};
