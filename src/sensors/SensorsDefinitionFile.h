#pragma once

#include "archive/FileLoadOutcome.h"
#include "platform/Result.h"
#include "sensors/UserSensorDefinition.h"

#include <array>
#include <cstdint>
#include <string>

class CArchiveReader;
class CArchiveWriter;

// The user-defined sensors, kept in "Defined Sensors.ds" in the application folder (magic
// "SensorsDefinitionFile v.1.2"): two groups of up to ten definitions. Every operation except the
// file's reader and writer works on group 0; group 1 is only read from a file and written back as
// it was read.
//
// Construction sets the path and leaves both groups empty; it reads nothing. The owner calls
// LoadUserSensors, which reads the file or creates it with the ten built-in definitions.
class CSensorsDefinitionFile {
public:
    static constexpr int kGroupSize = 10;
    static constexpr const char* kFileName = "Defined Sensors.ds";
    static constexpr const char* kMagic = "SensorsDefinitionFile v.1.2";
    static constexpr const char* kLoadError = "Error loading defined sensors.";

    // The file in the application folder (GetAppFolder).
    CSensorsDefinitionFile();
    explicit CSensorsDefinitionFile(std::string path);
    virtual ~CSensorsDefinitionFile() = default;

    // Both counts 0, then the ten built-in definitions into group 0 with their coefficients
    // computed and edited 0. Group 1's definitions are not touched.
    void SetDefaultUserSensors();

    // Definition i of group 0 for i from 0 to 9 (also past the count); nullptr otherwise.
    [[nodiscard]] const UserSensorDefinition* GetEntry(int i) const;
    [[nodiscard]] bool CanAddEntry() const { return m_counts[0] < kGroupSize; }
    // Appends a definition with this name, an empty unit and both points 0 (the slot's coefficients
    // and edited flag stay); false when group 0 is full.
    bool AddEntry(std::string name);
    // For i below the count of group 0: sets the fields, edited = 1 and the coefficients of the new
    // points. Other i: nothing.
    void SetEntry(int i, std::string name, std::string unit, double firstVoltage, double secondVoltage,
                  double firstValue, double secondValue);
    [[nodiscard]] int GetCount() const { return m_counts[0]; }
    // The name of definition i for i from 0 to 9, else an empty text.
    [[nodiscard]] std::string GetEntryName(int i) const;
    // A copy of definition i for i from 0 to 9, else of definition 0.
    [[nodiscard]] UserSensorDefinition CopyEntry(int i) const;
    // Recomputes the coefficients of definition i of group 0 (0..9) from its points.
    void ComputeLoggerCoefficients(int i);

    // Reads the file, or creates it with the built-in definitions when there is none (Missing).
    // Another magic or a version below 1.0: nothing changes (Foreign). A version from 1.0 to below
    // 1.2: the built-in definitions, the file left as it is (Older). A file that is cut off,
    // damaged or unreadable, or a new one that cannot be written: the warning "Error loading
    // defined sensors." and the error; the definitions stay as they were.
    [[nodiscard]] Result<FileLoadOutcome> LoadUserSensors();
    // Recomputes group 0's coefficients and writes the file atomically; a failure leaves the old
    // file whole.
    [[nodiscard]] Status SaveUserSensors();

    // Writes the file's bytes, recomputing group 0's coefficients first.
    void Serialize(CArchiveWriter& archive);
    // Takes the definitions the archive holds, as LoadUserSensors does but without the warning;
    // all or nothing. Edited flags are kept.
    [[nodiscard]] Result<FileLoadOutcome> Serialize(CArchiveReader& archive);

    void ResetState() { m_state = 0; }

    std::uint8_t m_state = 0;
    std::array<std::int16_t, 2> m_counts{}; // 0..10 each
    // Group 0 is 0..9, group 1 is 10..19.
    std::array<UserSensorDefinition, 2 * kGroupSize> m_definitions{};
    std::string m_path;
};
