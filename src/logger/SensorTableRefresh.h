#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CAppSettings;
class CLinkNotices;
class CSensorCalibrationFile;
class CSensorTables;
class CSensorTypeTable;
class CSensorsDefinitionFile;
struct StatusInfo;

// What the refresh rebuilds and reads. Each must outlive it.
struct SensorTableRefreshContext {
    CSensorTypeTable& types;
    CSensorCalibrationFile& calibration;
    const CSensorsDefinitionFile& userSensors;
    CSensorTables& tables; // the conversions' coefficients; the user slots' entries are written
    const StatusInfo& status; // the logger model and version, the A/D resolution, the inputs in use
    const CAppSettings& settings; // the counter preferences that type 33 follows
    CLinkNotices& notices;        // the document hears that the sensor types were rebuilt
};

// The sensor types in use: the built-in types rebuilt from their constants with the logger's A/D
// resolution texts, and behind them the ten slots of the user-defined sensors, filled from the
// user-sensor file into the sensor types, the calibrations and the conversions' coefficient tables.
// The slots start at sensor number 51, or at 37 for the oldest logger generation (model 6, whose
// user sensors take the numbers of later built-in types); the types in use are the built-in ones up
// to the first slot and as many slots as there are user-defined sensors. The refresh also keeps the
// order in which sensor lists offer the types in use. UI thread only.
class CSensorTableRefresh {
public:
    static constexpr int kUserSlots = 10;
    static constexpr int kFirstUserSlot = 51;
    static constexpr int kFirstUserSlotOfModel6 = 37;

    explicit CSensorTableRefresh(SensorTableRefreshContext context);

    // Rebuilds everything for the logger model: the slots from 37 on model 6, else 51; each user
    // sensor's divisor four times its own on model 9 (its 12-bit readings). Then sorts the names
    // and tells the document, whose channel lines take the unit prefixes of their inputs' sensors.
    // reloadCalibration: the calibration file is read again first (a link that has read its files).
    void RefreshSensorTables(bool reloadCalibration);
    // The same rebuild keyed on the logger's version instead (slots from 37 for version 6.0, the
    // divisor four times for versions 9.0, 9.5, 11.0 and 12.0), without the sorting and the notice.
    void LoadSensorDefinitions(bool reloadCalibration);
    // The order of the types in use for the sensor lists: by name ignoring case, "Empty" first.
    void SortSensorNames();

    // The number of sensor types in use: the first user slot plus the number of user sensors.
    [[nodiscard]] int SensorTypeCount() const { return m_sensorTypeCount; }
    [[nodiscard]] int FirstUserSensor() const { return m_firstUserSensor; }
    [[nodiscard]] std::span<const std::uint8_t> SortedSensors() const { return m_sortedSensors; }

private:
    void Rebuild(bool reloadCalibration, int firstSlot, bool quadrupleDivisor);

    SensorTableRefreshContext m_context;
    int m_sensorTypeCount;
    int m_firstUserSensor = kFirstUserSlot;
    std::vector<std::uint8_t> m_sortedSensors;
};
