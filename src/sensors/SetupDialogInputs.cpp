// The Sensors page's half of the Setup sheet: the per-input sensor numbers, the offered sensors, the
// rows that the machine and the auto-detection show, and the cascade of a change down the inputs.
#include "sensors/SetupDialogBase.h"

#include "sensors/SensorTypeTable.h"

#include <algorithm>

namespace {

std::string InputLabel(int number) {
    return "Input " + std::to_string(number) + " :";
}

} // namespace

// Sets labels, places and visibility of the rows but fills no lists. It reads m_autoDetect and
// m_workbookMode, so both must be set before Create.
void SetupDialogBase::InitControls() {
    m_records.EmptyFirstList();
    const HandheldModelFlags model = Model();
    for (int i = 0; i < kInputs; ++i) {
        SetupInputRow& row = m_rows[static_cast<std::size_t>(i)];
        row.label = InputLabel(i + 1);
        row.raised = false;
    }
    if (model.model3) {
        // The two rows after inputs 1 and 2 are those of the second connector, shown in the place of
        // inputs 3 and 4 and named so.
        const int first = model.onHandheld ? 4 : 6;
        // On the handheld, rows 4 and 5 become "Input 3 :" and "Input 4 :"; elsewhere rows 6 and 7
        // do.
        for (int k = 0; k < 2; ++k) {
            SetupInputRow& row = m_rows[static_cast<std::size_t>(first + k)];
            row.raised = true;
            row.label = InputLabel(3 + k);
        }
    }
    for (int i = 0; i < kInputs; ++i) {
        m_rows[static_cast<std::size_t>(i)].shown = RowShown(i, m_autoDetect != 0);
    }
    m_xAxisButtonShown = m_workbookMode != 0;
    m_autoDetectCheck.shown = !(model.model3 && !model.onHandheld) && m_workbookMode == 0;

    // The Rate page: the built-in logger has no power saving of its own.
    m_powerSavingCheck.shown = !model.onHandheld;
    m_ready = 0;
}

// Without model 3, inputs 0 to 3 are shown in every case and 4 to 7 unless auto-detection hides
// them. With model 3, inputs 0 and 1 are shown in every case, the pair 4 and 5 (handheld) or 6 and
// 7 unless hidden, and the rest not at all. Workbook mode ignores auto-detection, so passing false
// asks whether the machine has the row.
bool SetupDialogBase::RowShown(int input, bool autoDetectOn) const {
    const bool autoDetectHides = autoDetectOn && m_workbookMode == 0;
    const HandheldModelFlags model = Model();
    if (!model.model3) {
        return input < 4 || !autoDetectHides;
    }
    if (input == 0 || input == 1) {
        return true;
    }
    const int first = model.onHandheld ? 4 : 6;
    return (input == first || input == first + 1) && !autoDetectHides;
}

bool SetupDialogBase::HiddenByAutoDetect(int input) const {
    return RowShown(input, false) && !RowShown(input, true);
}

// Skips rows the machine does not have, whatever the auto-detection. With model 3 on the handheld
// the chain is 0, 1, 4, 5, -1; off the handheld it is 0, 1, 6, 7, -1.
int SetupDialogBase::NextInput(int input) const {
    for (int next = input + 1; next < kInputs; ++next) {
        if (RowShown(next, false)) {
            return next;
        }
    }
    return -1;
}

void SetupDialogBase::LoadInputSensors() {
    if (m_pHost == nullptr) {
        return;
    }
    const std::array<std::uint8_t, 8> logger = m_pHost->GetLoggerState().inputSensors;
    const HandheldModelFlags model = Model();
    std::copy_n(logger.begin(), 6, m_inputSensors.begin());
    // With model 3, inputs 2 and 3 hold 1 or 0 depending on whether input 1 carries a sensor. Off
    // the handheld, logger numbers 5, 0, 7, 7, 7, 7, 3, 0 become 5, 0, 0, 0, 0, 0, 3, 0.
    if (model.model3) {
        const std::uint8_t second = logger[1] != 0 ? 1 : 0;
        m_inputSensors[2] = second;
        m_inputSensors[3] = second;
        if (!model.onHandheld && logger[1] == 0) {
            m_inputSensors[4] = 0;
            m_inputSensors[5] = 0;
        }
    }
    // The built-in logger has six inputs; the last two keep what they hold.
    if (!model.onHandheld) {
        m_inputSensors[6] = logger[6];
        m_inputSensors[7] = logger[7];
    }
}

// The names stand in the order of m_offered, so a list position is also an index into it. Each row
// falls back to entry 0 with its button off, so UpdateInputControls has to follow to show
// m_inputSensors again, before CollectSelectedSensors reads the rows.
void SetupDialogBase::FillSensorLists() {
    if (m_pHost == nullptr) {
        return;
    }
    const CSensorTypeTable& types = m_pHost->GetSensorTypes();
    m_offered = SortSensorNames(types, m_pHost->GetSensorTypeCount());
    std::vector<std::string> names;
    names.reserve(m_offered.size());
    for (const std::uint8_t sensor : m_offered) {
        names.push_back(types.GetType(sensor).name);
    }
    for (SetupInputRow& row : m_rows) {
        row.combo.items = names;
        row.combo.Select(0);
        row.buttonEnabled = false;
    }
}

int SetupDialogBase::FindOfferedSensor(int sensorNumber) const {
    const auto found = std::find(m_offered.begin(), m_offered.end(), sensorNumber);
    return found == m_offered.end() ? kNotOffered : static_cast<int>(found - m_offered.begin());
}

// An input whose list has no selection keeps its sensor number but is not counted as active.
void SetupDialogBase::CollectSelectedSensors() {
    m_activeInputs = 0;
    for (int i = 0; i < kInputs; ++i) {
        const SetupComboState& combo = m_rows[static_cast<std::size_t>(i)].combo;
        if (combo.HasSelection() && combo.selected < static_cast<int>(m_offered.size())) {
            m_inputSensors[static_cast<std::size_t>(i)] = m_offered[static_cast<std::size_t>(combo.selected)];
        }
    }
    const HandheldModelFlags model = Model();
    if (model.model3) {
        // The inputs of the second connector that have no row of their own follow its first row.
        const int first = model.onHandheld ? 4 : 6;
        const SetupComboState& combo = m_rows[static_cast<std::size_t>(first)].combo;
        const std::uint8_t used = combo.HasSelection() && combo.selected != 0 ? 1 : 0;
        const std::array<int, 4> derived =
            model.onHandheld ? std::array<int, 4>{2, 3, 6, 7} : std::array<int, 4>{2, 3, 4, 5};
        // Overwrites what the loop above took from these rows' own lists. It runs before the
        // count, so the derived inputs can count as active too.
        for (const int input : derived) {
            m_inputSensors[static_cast<std::size_t>(input)] = used;
        }
    }
    for (int i = 0; i < kInputs; ++i) {
        if (m_rows[static_cast<std::size_t>(i)].combo.HasSelection() && m_inputSensors[static_cast<std::size_t>(i)] != 0) {
            ++m_activeInputs;
        }
    }
}

// Shows m_inputSensors in the rows, limited to the inputs that the logger (or, in workbook mode,
// the first record list) allows. Each pass also sets the state of the next row, so the rows are
// handled in ascending order. It needs the lists that FillSensorLists made.
void SetupDialogBase::UpdateInputControls() {
    if (m_pHost == nullptr) {
        return;
    }
    const bool autoDetectOn = m_autoDetect != 0 && m_workbookMode == 0;
    for (int i = 0; i < kInputs; ++i) {
        m_rows[static_cast<std::size_t>(i)].shown = RowShown(i, autoDetectOn);
    }

    int allowed = m_records.Count(0);
    if (m_workbookMode == 0) {
        allowed = m_pHost->GetLoggerState().inputCount;
        // Handheld model 3 reports its two connectors; each stands for three inputs.
        if (Model().model3 && allowed == 2) {
            allowed = 6;
        }
    }

    for (int i = 0; i < kInputs; ++i) {
        SetupInputRow& row = m_rows[static_cast<std::size_t>(i)];
        const std::uint8_t sensor = m_inputSensors[static_cast<std::size_t>(i)];
        const int position = FindOfferedSensor(sensor);
        // A sensor the lists do not offer leaves this row's selection, and what it would set on
        // the next row, as they were.
        if (position == kNotOffered) {
            continue;
        }
        row.combo.Select(i < allowed ? position : 0);
        if (i < allowed) {
            row.buttonEnabled = true;
        }
        const int next = NextInput(i);
        SetupInputRow* nextRow = next >= 0 ? &m_rows[static_cast<std::size_t>(next)] : nullptr;
        if (sensor == 0) {
            if (autoDetectOn) {
                row.combo.enabled = false;
            }
            if (nextRow != nullptr) {
                nextRow->combo.Select(0);
                nextRow->combo.enabled = false;
                nextRow->buttonEnabled = false;
            }
        } else {
            // While the logger detects its sensors, it decides which inputs carry one.
            row.combo.enabled = !autoDetectOn;
            if (nextRow != nullptr) {
                if (i > allowed) {
                    nextRow->combo.enabled = false;
                    nextRow->buttonEnabled = false;
                } else if (!autoDetectOn) {
                    nextRow->combo.enabled = true;
                    nextRow->buttonEnabled = true;
                }
            }
        }
    }

    // With no input allowed, the rows go back to entry 0 and those after the first are locked. The
    // first is left to ShowInputRows, which opens it unless auto-detection is on.
    if (allowed == 0) {
        for (int i = 0; i < kInputs; ++i) {
            SetupInputRow& row = m_rows[static_cast<std::size_t>(i)];
            row.combo.Select(0);
            row.buttonEnabled = false;
            if (i > 0) {
                row.combo.enabled = false;
            }
        }
    }
    ShowInputRows(autoDetectOn);
    // Takes the rows back into m_inputSensors and recounts m_activeInputs for the rate and samples
    // lists. With 2 inputs allowed and no model 3, input 2 was set to entry 0 above and now gets
    // that entry's number. Workbook mode leaves both fields alone.
    if (m_workbookMode == 0) {
        CollectSelectedSensors();
    }
}

void SetupDialogBase::ShowInputRows(bool hide) {
    // The first row has no row before it to open or lock it, so its list is set here.
    m_rows[0].combo.enabled = !hide;
    for (int i = 0; i < kInputs; ++i) {
        m_rows[static_cast<std::size_t>(i)].shown = RowShown(i, hide);
    }
}

void SetupDialogBase::ToggleAutoDetect() {
    if (m_pHost == nullptr) {
        return;
    }
    m_autoDetect = m_autoDetect != 0 ? 0 : 1;
    m_pHost->SetLoggerAutoDetect(m_autoDetect);
    // Read back after the switch, so that the sheet holds the value the host reports with the new
    // setting.
    m_powerSaving = m_pHost->GetLoggerState().powerSaving;
    UpdateInputControls();
}

// ToggleAutoDetect flips m_autoDetect and does not look at checked, so checked must be the
// opposite of the state before the click.
void SetupDialogBase::OnAutoDetectClicked(bool checked) {
    m_autoDetectCheck.checked = checked;
    for (int i = 0; i < kInputs; ++i) {
        if (HiddenByAutoDetect(i)) {
            m_rows[static_cast<std::size_t>(i)].shown = !checked;
        }
    }
    ToggleAutoDetect();
    ControlsChanged();
}

// Needs a host and an input from 0 to 7, which OnInputSelChange checks. The old records go first;
// a row with a sensor then gets a record for quantity 0, after CollectSelectedSensors has put the
// new number into m_inputSensors.
void SetupDialogBase::OnInputChanged(int input) {
    m_records.RemoveInput(*m_pHost, input);
    if (m_rows[static_cast<std::size_t>(input)].combo.selected > 0) {
        CollectSelectedSensors();
        m_records.SetInputDisplay(*m_pHost, input, 0, m_inputSensors[static_cast<std::size_t>(input)], true);
    }
    m_records.ClearXAxisOfInput(input);
}

void SetupDialogBase::OnInputSelChange(int input, int position) {
    if (m_pHost == nullptr || input < 0 || input >= kInputs) {
        return;
    }
    m_rows[static_cast<std::size_t>(input)].combo.Select(position);
    // "Empty" on an input empties every input after it: the inputs are filled from the first on.
    for (int i = input; i >= 0;) {
        OnInputChanged(i);
        SetupInputRow& row = m_rows[static_cast<std::size_t>(i)];
        const int next = NextInput(i);
        SetupInputRow* nextRow = next >= 0 ? &m_rows[static_cast<std::size_t>(next)] : nullptr;
        if (row.combo.selected == 0) {
            row.buttonEnabled = false;
            if (nextRow != nullptr) {
                nextRow->combo.Select(0);
                nextRow->combo.enabled = false;
                nextRow->buttonEnabled = false;
            }
            i = next;
        } else {
            row.buttonEnabled = true;
            if (nextRow != nullptr) {
                // Opens just the list of the next input; its button stays as it is until a sensor
                // is chosen there.
                nextRow->combo.enabled = true;
            }
            i = -1;
        }
    }
    ControlsChanged();
}

void SetupDialogBase::RemoveDisplayRecord(int input, int quantity, int list) {
    if (m_pHost != nullptr) {
        m_records.RemoveDisplayRecord(*m_pHost, input, quantity, list);
    }
}
