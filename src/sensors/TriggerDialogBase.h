#pragma once

#include "sensors/SetupDialogBase.h"

#include <array>
#include <cstdint>
#include <vector>

class ISetupHost;

// The trigger dialog's state and logic ("Triggering"): when the logger starts recording, at once,
// when an input's sensor goes above or below a level, by event recording (external logger), or by a
// control level per input, kept in the document. Levels are offered as the source sensor's readings
// at the 64 raw steps inside the sensor's bounds; the chosen step (0 to 63) is what the set-up
// carries. A stored type 5 shows the duration list instead. The widget mirrors the three lists and
// hands the user's choices to the On... operations. UI thread only; modal, made for each use.
//
// The source is kept as the input that triggers, not as a position in the source list, which skips
// the inputs without a sensor: the levels are those of that input's sensor, and the set-up names
// that input. The control levels likewise belong to inputs 1 to 4.
class CTriggerDialogBase {
public:
    static constexpr int kLevelSteps = 64;
    static constexpr int kControlLevelInputs = 4;

    CTriggerDialogBase(ISetupHost& host, const std::array<std::uint8_t, 8>& sensorNumbers);

    // The sheet's trigger fields, before the dialog is shown.
    void SetTriggerSettings(int type, int level, int source);
    // Fills the lists and selects the stored settings; with a stored value below 0 the dialog stays
    // at its defaults ("None", the first source).
    void OnInitDialog();

    // The user's choices in the three lists.
    void OnSourceChanged(int position);
    void OnTypeChanged(int position);
    void OnLevelChanged(int position);

    // What OK writes into the sheet.
    [[nodiscard]] int Type() const { return m_type; }
    [[nodiscard]] int Level() const { return m_level; }
    [[nodiscard]] int Source() const { return m_source; }

    // The steps offered for a sensor: low <= step < high.
    struct StepBounds {
        int low = 0;
        int high = kLevelSteps;
    };
    [[nodiscard]] static StepBounds LevelBounds(int sensorNumber);
    // The type that a position of the type list stands for, and the position that shows a type.
    [[nodiscard]] int TypeAtPosition(int position) const;
    [[nodiscard]] int PositionOfType(int type) const;
    // The raw reading of a level step as the logger compares it: 64 steps of 12-bit readings on the
    // built-in logger and on a model-9 logger reporting 12-bit samples, else of 10-bit readings.
    [[nodiscard]] double RawOfStep(int step) const;

    SetupComboState m_typeCombo;
    SetupComboState m_sourceCombo;
    SetupComboState m_levelCombo;
    std::vector<int> m_levelSteps;   // the step behind each entry of the level list
    std::vector<int> m_sourceInputs; // the input behind each entry of the source list

private:
    void FillLevelList(int sensorNumber, bool fill);
    void SelectLevel(int sensorNumber, int level);
    void SelectSettings(int source, int level, int type);
    void SetType(int type);
    void FillDurationList();
    // The sensor of the input that the source names; 0 when no source is chosen.
    [[nodiscard]] int SourceSensor() const;
    // The level that the list shows is the level that OK hands over.
    void TakeShownLevel();

    ISetupHost& m_host;
    std::array<std::uint8_t, 8> m_sensorNumbers;
    bool m_builtIn;
    int m_type = 0;
    int m_level = 0;
    int m_source = 0;
    int m_nonePos = -1; // position of "None" in the level list, -1 while it has none
};
