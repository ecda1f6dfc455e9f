#pragma once

#include "archive/FileLoadOutcome.h"
#include "platform/Result.h"
#include "platform/WallClock.h"
#include "settings/ExperimentSetup.h"
#include "settings/InputDisplayRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CArchiveReader;
class CArchiveWriter;

// How a load of the settings file went (the outcome, or the error that says why the file could not
// be read), and where the load put a file that it could not use.
class SettingsLoad : public Result<FileLoadOutcome> {
public:
    SettingsLoad(Result<FileLoadOutcome> result, std::string keptAs = {})
        : Result<FileLoadOutcome>(std::move(result)), keptAsidePath(std::move(keptAs)) {}

    // The new path of the unusable file; empty when none was kept aside.
    std::string keptAsidePath;
};

// The program's settings: display defaults per logger input, the preferences of the Preferences
// dialog, zero offsets per input and sensor, the set-up last sent to the built-in logger, the last
// timing choices and the view words that the main view and the project file share. Kept in the
// settings file ("QuarlintSettings" in the application folder, magic "Settings v.1.13").
//
// The members are read and written directly by their users on the UI thread. Construction sets the
// defaults and the file path; it does not read the file (LoadSettings does).
class CAppSettings {
public:
    static constexpr int kInputs = 8;
    // Zero offsets per input after SetDefaults; loading pads a shorter array to this length, so that
    // any sensor number (0..60) indexes it safely.
    static constexpr std::size_t kZeroOffsetCount = 70;
    static constexpr const char* kFileName = "QuarlintSettings";
    static constexpr const char* kMagic = "Settings v.1.13";

    // The file in the application folder (GetAppFolder).
    CAppSettings();
    // The file at settingsPath; for tests and tools.
    explicit CAppSettings(std::string settingsPath);
    virtual ~CAppSettings() = default;
    CAppSettings(const CAppSettings&) = default;
    CAppSettings& operator=(const CAppSettings&) = default;
    friend bool operator==(const CAppSettings&, const CAppSettings&) = default;

    // m_colors from the default colour table. Only construction calls it.
    void SetDefaultColors();
    // With all set: every input record gets colour i of m_colors, line word 1 and line width 1, visible
    // 1, line words 3 and 4 = 0, markers 0, and the X-axis record becomes all zero. Otherwise only
    // record index (0..7; others are ignored) is reset and the X-axis record is kept.
    void ResetInputDisplays(bool all, int index);
    // The defaults of every member except m_colors, m_settingsPath and m_savedSetup, which keep their
    // values; 70 zero offsets per input.
    void SetDefaults();

    // Writes the whole file atomically; on failure the old file is left whole and the error says why.
    [[nodiscard]] Status SaveSettings() const;
    // Reads the file. No file: SetDefaults, nothing written (Missing). Wrong magic or a version of 0
    // or below: nothing changes (Foreign). A file of an older version sets the fields it has and
    // keeps the others. A file that ends early or cannot be read changes nothing and gives the error.
    //
    // A file that is there but cannot be used (foreign, damaged, cut off, unreadable) is still the
    // user's: before anything can write the settings over it, it is kept aside beside itself as
    // "QuarlintSettings.unreadable-" and the local time of clock (see KeepUnusableFileAside), the
    // debug output says so, and the result's keptAsidePath names it.
    [[nodiscard]] SettingsLoad LoadSettings(const IWallClock& clock = SystemWallClock());

    // Writes the settings file's fields, in the file's order.
    void SerializeSettings(CArchiveWriter& archive) const;
    // Takes the fields that archive holds (Read or Foreign as for LoadSettings); when the archive
    // fails part-way, nothing changes and the error says where.
    [[nodiscard]] Result<FileLoadOutcome> SerializeSettings(CArchiveReader& archive);

    // View words: kept in this file and in project files.
    std::int32_t m_graphPaneState = 3; // 3 while graph or meters are shown, 0 in table mode
    std::int32_t m_tablePaneState = 1; // 3 in table mode, 0 in graph or meters mode
    std::int32_t m_bVideoPane = 1;     // 1 while the left column is split with the video pane
    std::int32_t m_firstViewWord = 2;  // written first of the four; nothing changes it

    std::array<InputDisplayRecord, kInputs> m_inputDisplays{};
    InputDisplayRecord m_xDisplay{};               // the X axis's record
    std::array<std::uint32_t, kInputs> m_colors{}; // COLORREF 0x00BBGGRR; not saved

    std::uint8_t m_bKeepData = 1;    // 0: a run start or CSV import clears all data; 1: keeps it
    std::int32_t m_bLoggerFound = 0; // set to 1 at each logger connection
    std::uint8_t m_reservedByte = 1; // kept in the file only
    std::array<std::int32_t, 3> m_reservedWords{}; // kept in the file only
    // The last choice of the timing analysis, which is selected by method × 10 + measurement, and
    // its object width and distance between the gates in centimetres.
    std::uint8_t m_timingMethod = 0;
    std::uint8_t m_timingMeasurement = 0;
    double m_timingWidth = 3.0;
    double m_timingDistance = 20.0;
    std::string m_portName = "COM3:";     // used when port discovery finds none; not saved
    std::uint8_t m_timerWizardChoice = 0; // two digits: the two pages' choices

    std::int16_t m_distanceDirection = 0; // 0 outgoing, 1 incoming
    std::int16_t m_forceDirection = 0;    // 0 push positive, 1 pull positive
    std::int16_t m_temperatureUnit = 0;   // 0 Celsius, 1 Fahrenheit, 2 Kelvin
    std::int16_t m_spirometerUnit = 0;    // 0 L/min, 1 L/sec
    std::int16_t m_counterSensor = 0;     // 0 rain gauge, 1 drop counter, 2 volume, 3 generic
    std::int16_t m_rainUnit = 0;          // 0 mm, 1 inches
    std::int16_t m_colorimeterMode = 0;   // 0 transmittance, 1 absorbance

    // Zero offset per input, indexed by sensor number; at least kZeroOffsetCount long.
    std::array<std::vector<float>, kInputs> m_zeroOffsets;
    ExperimentSetup m_savedSetup{}; // the set-up last sent to the built-in logger
    std::string m_settingsPath;
};
