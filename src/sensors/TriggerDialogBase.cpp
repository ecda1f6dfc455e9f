/*
 * Keeps a trigger choice (type, level and source input) in step with the three lists the user
 * picks from. SetTriggerSettings must come before OnInitDialog, which fills the type and source
 * lists and then selects source, type and level in that order, since the level entries depend on
 * the other two. Later choices arrive as list positions and are translated through m_sourceInputs
 * and m_levelSteps. For types 1 to 3 the level is a raw step and for type 5 a position in the
 * duration list, while type 4 works on the host's control levels instead.
 */
#include "sensors/TriggerDialogBase.h"

#include "format/NumberFormat.h"
#include "format/Units.h"
#include "sensors/SensorTypeTable.h"
#include "sensors/SetupHost.h"

namespace {

constexpr int kTypeNone = 0;
constexpr int kTypeControlLevel = 4;
constexpr int kTypeDuration = 5;

// The position in this table is itself the level of type 5, so "01:00:00" is level 7 and
// reordering the entries changes what stored levels mean.
constexpr std::array<const char*, 17> kDurations{
    "00:00:01", "00:00:10", "00:00:30", "00:01:00", "00:10:00", "00:30:00", "00:45:00", "01:00:00", "02:00:00",
    "03:00:00", "04:00:00", "05:00:00", "10:00:00", "24:00:00", "36:00:00", "48:00:00", "72:00:00"};

[[nodiscard]] bool IsLevelType(int type) {
    return type >= 1 && type <= 3;
}

} // namespace

CTriggerDialogBase::CTriggerDialogBase(ISetupHost& host, const std::array<std::uint8_t, 8>& sensorNumbers)
    : m_host(host), m_sensorNumbers(sensorNumbers), m_builtIn(host.GetModelFlags().onHandheld) {}

void CTriggerDialogBase::SetTriggerSettings(int type, int level, int source) {
    m_type = type;
    m_level = level;
    m_source = source;
}

CTriggerDialogBase::StepBounds CTriggerDialogBase::LevelBounds(int sensorNumber) {
    switch (sensorNumber) {
    case 9:
        return {9, 41};
    case 13:
        return {12, 54};
    case 23:
        return {0, 60};
    case 25:
        return {20, 64};
    case 26:
        return {0, 40};
    case 41:
        return {4, 64};
    default:
        return {0, kLevelSteps};
    }
}

// Without "Event recording" in the built-in logger's list, "Control level" moves up from position
// 4 to 3. This mapping and PositionOfType must match the order in which OnInitDialog adds the
// entries.
int CTriggerDialogBase::TypeAtPosition(int position) const {
    if (m_builtIn && position == 3) {
        return kTypeControlLevel;
    }
    return position;
}

int CTriggerDialogBase::PositionOfType(int type) const {
    if (type == kTypeControlLevel) {
        return m_builtIn ? 3 : 4;
    }
    if (type == kTypeDuration) {
        return 3;
    }
    return type;
}

// Spreads the 64 steps over the whole range of readings: step 10 is 640 of 4096 in 12 bits, or 160
// of 1024 in 10 bits.
double CTriggerDialogBase::RawOfStep(int step) const {
    const SetupLoggerState state = m_host.GetLoggerState();
    const bool twelveBit = m_builtIn || (state.loggerModel == 9 && state.twelveBit != 0);
    return static_cast<double>(step) * (twelveBit ? 64.0 : 16.0);
}

int CTriggerDialogBase::SourceSensor() const {
    if (!m_sourceCombo.HasSelection()) {
        return 0;
    }
    const int input = m_sourceInputs[static_cast<std::size_t>(m_sourceCombo.selected)];
    return m_sensorNumbers[static_cast<std::size_t>(input)];
}

void CTriggerDialogBase::OnInitDialog() {
    m_typeCombo.items = {"None", "Above level", "Below level"};
    if (!m_builtIn) {
        m_typeCombo.items.push_back("Event recording");
    }
    m_typeCombo.items.push_back("Control level");
    m_typeCombo.Select(0);

    const CSensorTypeTable& types = m_host.GetSensorTypes();
    const int typeCount = m_host.GetSensorTypeCount();
    m_sourceCombo.items.clear();
    m_sourceInputs.clear();
    for (int input = 0; input < static_cast<int>(m_sensorNumbers.size()); ++input) {
        const int sensor = m_sensorNumbers[static_cast<std::size_t>(input)];
        // The upper check keeps GetType within the known sensor types. Skipping makes positions
        // and inputs differ: with sensors 0, 9, 0, 25 on the first four inputs, position 1 stands
        // for input 3.
        if (sensor != 0 && sensor < typeCount) {
            m_sourceCombo.items.push_back(types.GetType(sensor).name);
            m_sourceInputs.push_back(input);
        }
    }
    m_sourceCombo.Select(0);

    m_levelCombo.items.clear();
    m_levelCombo.enabled = false;
    m_levelSteps.clear();
    m_nonePos = -1;

    if (m_source >= 0 && m_level >= 0 && m_type >= 0) {
        SelectSettings(m_source, m_level, m_type);
    } else {
        m_type = kTypeNone;
        m_level = 0;
        m_source = m_sourceInputs.empty() ? 0 : m_sourceInputs.front();
    }
}

// Rebuilds m_levelSteps and, with fill set, the visible entries, turning each step into a raw
// reading, then into the sensor's value in its prefixed unit. It reads m_type and m_level, so both
// must be set before the call.
void CTriggerDialogBase::FillLevelList(int sensorNumber, bool fill) {
    const StepBounds bounds = LevelBounds(sensorNumber);
    if (fill) {
        m_levelCombo.items.clear();
    }
    m_levelSteps.clear();
    const float prefix = UnitFactor(0, m_host.GetSensorTypes().GetQuantity(sensorNumber, 0).unitPrefix);
    // Positions count from the lower bound: for sensor 9, position 0 is step 9 and the last,
    // position 31, is step 40.
    for (int step = bounds.low; step < bounds.high; ++step) {
        m_levelSteps.push_back(step);
        if (fill) {
            const double value = m_host.ConvertSensorValue(static_cast<std::int16_t>(sensorNumber), RawOfStep(step));
            m_levelCombo.items.push_back(FormatFixed(value * prefix, 4));
        }
    }
    if (!fill) {
        return;
    }
    m_nonePos = -1;
    if (m_type == kTypeControlLevel) {
        m_levelCombo.items.push_back("None");
        m_nonePos = static_cast<int>(m_levelCombo.items.size()) - 1;
    }
    m_levelCombo.Select(0);
    SelectLevel(sensorNumber, m_level);
}

void CTriggerDialogBase::FillDurationList() {
    m_levelCombo.items.assign(kDurations.begin(), kDurations.end());
    m_levelSteps.clear();
    m_nonePos = -1;
}

// Finds the entry for a level under the current type, then takes the shown level back into
// m_level. For types 1 to 3 a step that the list lacks falls to position 0, so level 5 on sensor 9
// becomes 9.
void CTriggerDialogBase::SelectLevel(int /*sensorNumber*/, int level) {
    if (IsLevelType(m_type)) {
        int position = 0;
        for (std::size_t i = 0; i < m_levelSteps.size(); ++i) {
            if (m_levelSteps[i] == level) {
                position = static_cast<int>(i);
                break;
            }
        }
        m_levelCombo.Select(position);
    } else if (m_type == kTypeDuration) {
        m_levelCombo.Select(level);
    } else if (m_type == kTypeControlLevel) {
        if (m_source >= 0 && m_source < kControlLevelInputs) {
            const std::int32_t control = m_host.ControlLevels()[static_cast<std::size_t>(m_source)];
            // "None" is the starting answer, so it shows both for a stored -1 and for a control
            // level the list does not hold; the stored value stays as it is.
            int position = m_nonePos;
            if (control != -1) {
                for (std::size_t i = 0; i < m_levelSteps.size(); ++i) {
                    if (m_levelSteps[i] == control) {
                        position = static_cast<int>(i);
                        break;
                    }
                }
            }
            m_levelCombo.Select(position);
        } else {
            m_levelCombo.Select(-1);
        }
    }
    TakeShownLevel();
}

void CTriggerDialogBase::TakeShownLevel() {
    if (!m_levelCombo.HasSelection()) {
        return;
    }
    const int position = m_levelCombo.selected;
    if (IsLevelType(m_type) && position < static_cast<int>(m_levelSteps.size())) {
        m_level = m_levelSteps[static_cast<std::size_t>(position)];
    } else if (m_type == kTypeDuration) {
        m_level = position;
    }
}

// Works on copies of the settings because the calls below change the members: OnSourceChanged may
// refill the level list, and SetType selects the first duration for type 5, which sets m_level to
// 0. The level is therefore assigned again before the last SelectLevel. A source without an entry
// falls to the first one.
void CTriggerDialogBase::SelectSettings(int source, int level, int type) {
    int position = 0;
    for (std::size_t i = 0; i < m_sourceInputs.size(); ++i) {
        if (m_sourceInputs[i] == source) {
            position = static_cast<int>(i);
            break;
        }
    }
    m_sourceCombo.Select(position);
    OnSourceChanged(m_sourceCombo.selected);
    SetType(type);
    m_type = type;
    m_typeCombo.Select(PositionOfType(type));
    m_level = level;
    SelectLevel(SourceSensor(), level);
}

void CTriggerDialogBase::SetType(int type) {
    const bool haveSources = !m_sourceCombo.items.empty();
    if (type == kTypeNone) {
        m_type = kTypeNone;
        m_levelCombo.items.clear();
        m_levelSteps.clear();
        m_levelCombo.Select(-1);
        m_levelCombo.enabled = false;
        m_nonePos = -1;
        return;
    }
    if (type == kTypeDuration) {
        m_type = kTypeDuration;
        m_levelCombo.enabled = haveSources;
        FillDurationList();
        m_levelCombo.Select(0);
        TakeShownLevel();
        return;
    }
    // Types 1 to 3 share one list, so a change among them keeps entries and selection. m_type is
    // set before the refill because FillLevelList decides by it whether to add "None".
    const int previous = m_type;
    m_type = type;
    m_levelCombo.enabled = haveSources;
    // The control level lists "None" and shows the input's own control level; the other types list
    // the steps alone, keeping the level where the list has it.
    if (previous == kTypeNone || previous == kTypeDuration || type == kTypeControlLevel ||
        previous == kTypeControlLevel) {
        FillLevelList(SourceSensor(), true);
    }
}

void CTriggerDialogBase::OnTypeChanged(int position) {
    m_typeCombo.Select(position);
    if (m_typeCombo.HasSelection()) {
        SetType(TypeAtPosition(position));
    }
}

void CTriggerDialogBase::OnSourceChanged(int position) {
    m_sourceCombo.Select(position);
    if (!m_sourceCombo.HasSelection()) {
        return;
    }
    m_source = m_sourceInputs[static_cast<std::size_t>(position)];
    if (m_type != kTypeNone && m_type != kTypeDuration) {
        m_levelCombo.enabled = true;
        FillLevelList(SourceSensor(), true);
    }
}

void CTriggerDialogBase::OnLevelChanged(int position) {
    m_levelCombo.Select(position);
    if (!m_levelCombo.HasSelection()) {
        return;
    }
    if (m_type == kTypeControlLevel) {
        // Written at once, and kept also when the dialog is cancelled.
        if (m_source >= 0 && m_source < kControlLevelInputs) {
            // A reference into the host's array, so the assignments below store directly; -1
            // stands for "None".
            std::int32_t& control = m_host.ControlLevels()[static_cast<std::size_t>(m_source)];
            if (position == m_nonePos) {
                control = -1;
            } else if (position < static_cast<int>(m_levelSteps.size())) {
                control = m_levelSteps[static_cast<std::size_t>(position)];
            }
        }
        return;
    }
    TakeShownLevel();
}
