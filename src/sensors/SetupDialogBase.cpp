/*
 * Runs the Setup sheet as plain state: it opens the sheet from the logger's state, keeps its lists
 * in step and hands the set-up to the host on OK. The active inputs shape the rate list, the
 * selected rate sets unit, period and the power-saving check, and rate and inputs together give
 * the samples list, whose selected entry sets m_samples and the duration text. A change to an
 * earlier link means refilling the later ones in that order. The host must be set before Create.
 */
#include "sensors/SetupDialogBase.h"

#include "format/SamplingRates.h"
#include "sensors/TriggerDialogBase.h"

// Puts the sheet on its start page, not yet shown. InitControls clears m_ready, so the caller sets
// it again once the lists are filled.
bool SetupDialogBase::Create() {
    if (m_pHost == nullptr) {
        return false;
    }
    m_windowCreated = true;
    m_shown = false;
    m_activePage = m_startPage;
    InitControls();
    return true;
}

// The logger's state is copied before Create because InitControls decides the rows' visibility
// from m_autoDetect. When Create fails, the copied fields stay changed.
bool SetupDialogBase::OpenFromLoggerState() {
    if (m_pHost == nullptr) {
        return false;
    }
    const SetupLoggerState state = m_pHost->GetLoggerState();
    m_autoDetect = state.autoDetect;
    LoadInputSensors();
    m_rateCode = Model().onHandheld ? static_cast<std::int16_t>(state.builtInRateByte) : state.rateCode;
    m_samples = state.samples;
    m_triggerType = static_cast<std::int16_t>(state.triggerType);
    m_triggerLevel = static_cast<std::int16_t>(state.triggerLevel);
    m_triggerSource = static_cast<std::int16_t>(state.triggerSource);
    m_loggerModel = state.loggerModel;
    // The check goes with the choice it shows: a memory that is not cleared is not shown as cleared.
    m_clearMemory = 0;
    m_clearMemoryCheck.checked = false;
    if (!Create()) {
        return false;
    }
    m_ready = 0;
    for (const int page : {kPageSensors, kPageRate, kPageSamples, kPageSensors}) {
        ActivatePage(page);
    }
    // Activating Rate and Samples ran CollectSelectedSensors, which can replace the numbers with
    // selections the lists still hold from an earlier opening, so the logger's numbers are loaded
    // again before RefreshAll selects by them.
    LoadInputSensors();
    RefreshAll();
    Show();
    m_ready = 1;
    return true;
}

void SetupDialogBase::DestroyWindow() {
    m_windowCreated = false;
    m_shown = false;
}

void SetupDialogBase::Show() {
    if (m_windowCreated) {
        m_shown = true;
        ControlsChanged();
    }
}

void SetupDialogBase::ActivatePage(int page) {
    if (!m_windowCreated || page < kPageSensors || page > kPageSamples) {
        return;
    }
    m_activePage = page;
    ShowPage(page);
    // A change of sensors on the Sensors page reaches the other pages' lists when they are shown.
    if (page == kPageRate) {
        CollectSelectedSensors();
        // While the sheet is being built, RefreshAll fills this list later. Afterwards it is
        // rebuilt for the new inputs, and the rate is selected again because FillRateList leaves
        // entry 0 selected.
        if (m_ready != 0) {
            FillRateList();
            SelectRate(m_rateCode);
        }
    } else if (page == kPageSamples) {
        CollectSelectedSensors();
        ReadRateSelection();
    }
    ControlsChanged();
}

void SetupDialogBase::RefreshAll() {
    if (m_pHost == nullptr) {
        return;
    }
    if (m_workbookMode == 0) {
        const SetupLoggerState state = m_pHost->GetLoggerState();
        m_activeInputs = 0;
        m_loggerModel = 9;
        m_autoDetect = state.autoDetect;
        m_autoDetectCheck.checked = m_autoDetect != 0;
        m_powerSaving = state.powerSaving;
    }
    // A one-shot request. The records come before UpdateInputControls, which in workbook mode
    // takes the number of usable inputs from the first record list.
    if (m_initDisplayRecords != 0) {
        m_initDisplayRecords = 0;
        InitDisplayRecords();
    }
    // FillSensorLists builds m_offered, in which UpdateInputControls looks up the sensors; outside
    // workbook mode that call also recounts m_activeInputs, which FillRateList needs.
    FillSensorLists();
    UpdateInputControls();
    FillRateList();
    FillSamplesList(1, 1);
    SelectRate(m_rateCode);
    // In workbook mode m_samples is taken as a list position. UpdateDurationText, called at the
    // end of SelectSamples, replaces it with the selected entry's count, so ReadRateSelection can
    // go on by count.
    SelectSamples(m_samples, m_workbookMode == 0);
    ReadRateSelection();
    UpdateDurationText();
    m_xAxisChanged = 0;
    ControlsChanged();
}

// The sensor lists themselves are not refilled, so FillSensorLists must have run before.
void SetupDialogBase::OnSensorsChanged() {
    if (m_autoDetect == 0 || m_pHost == nullptr) {
        return;
    }
    LoadInputSensors();
    UpdateInputControls();
    FillRateList();
    SelectRate(m_rateCode);
    SelectSamples(m_samples, true);
    ReadRateSelection();
    UpdateDurationText();
    ControlsChanged();
}

void SetupDialogBase::OnLoggerStatus(std::int16_t rateCode, std::int32_t samples) {
    // Taking the logger's rate without showing it would send a rate other than the one the Rate page
    // shows.
    if (m_autoDetect == 0) {
        return;
    }
    // Both are set before OnSensorsChanged, which selects the rate and the samples from these
    // fields.
    m_rateCode = rateCode;
    m_samples = samples;
    OnSensorsChanged();
}

LoggerKind SetupDialogBase::Kind() const {
    return LoggerKindOf(Model());
}

HandheldModelFlags SetupDialogBase::Model() const {
    return m_pHost != nullptr ? m_pHost->GetModelFlags() : kDesktopModelFlags;
}

std::int32_t SetupDialogBase::ContinuousValue() const {
    return GetContinuousSamplesValue(Kind());
}

// --- Rate and samples ---------------------------------------------------------------------------

void SetupDialogBase::FillRateList() {
    // The entries and the combo's items run in parallel, as ReadRateSelection uses the selected
    // position as an index. m_rateCode is not changed here, so SelectRate can follow with the old
    // code.
    m_rateEntries = BuildRateList(Kind(), m_activeInputs);
    m_rateCombo.items.clear();
    for (const SetupRateEntry& entry : m_rateEntries) {
        m_rateCombo.items.push_back(entry.text);
    }
    m_rateCombo.Select(0);
}

// Codes 10, 14 and 15 are found by position, the others by their code among the first 13 entries.
// With 14 entries, codes 10 and 14 both give position 13; with 15 entries on the built-in logger
// both give 14. The code is stored even when no entry is selected; unit and period stay when
// RateEntryForCode finds none.
void SetupDialogBase::SelectRate(int rateCode) {
    const int size = static_cast<int>(m_rateEntries.size());
    int position = -1;
    switch (rateCode) {
    case 10:
        position = Kind() == LoggerKind::BuiltIn && size >= 15 ? 14 : 13;
        break;
    case 14:
        position = size < 15 ? size - 1 : 14;
        break;
    case 15:
        position = 13;
        break;
    default:
        // The fixed entries stand first, so their position does not depend on the inputs.
        for (int i = 0; i < size && i < 13; ++i) {
            if (m_rateEntries[static_cast<std::size_t>(i)].rateCode == rateCode) {
                position = i;
            }
        }
        break;
    }
    // A position the list does not have (a maximum rate without active inputs, a code the sheet does
    // not offer) leaves the list without a selection, so that ReadRateSelection keeps the rate.
    m_rateCombo.Select(position);
    if (const std::optional<SetupRateEntry> entry = RateEntryForCode(rateCode, Kind(), m_activeInputs)) {
        m_durationUnit = entry->unit;
        m_period = entry->period;
    }
    m_rateCode = static_cast<std::int16_t>(rateCode);
    ApplyPowerSavingRule();
}

// Without a selection, rate, unit and period stay, but the samples list is still rebuilt.
// FillSamplesList selects entry 0 without touching m_samples, so the old count can be selected
// again right after.
void SetupDialogBase::ReadRateSelection() {
    if (m_rateCombo.HasSelection() && m_rateCombo.selected < static_cast<int>(m_rateEntries.size())) {
        const SetupRateEntry& entry = m_rateEntries[static_cast<std::size_t>(m_rateCombo.selected)];
        m_rateCode = entry.rateCode;
        m_durationUnit = entry.unit;
        m_period = entry.period;
    }
    ApplyPowerSavingRule();
    FillSamplesList(m_rateCode, m_activeInputs);
    SelectSamples(m_samples, true);
    const int last = static_cast<int>(m_samplesList.size()) - 1;
    if (SamplesIndexFor(m_samples) > last) {
        m_samplesIndex = static_cast<std::int16_t>(last);
    }
}

// Leaving a slow rate drops the choice: going from code 1 to 5 sets m_powerSaving to 0, and back
// at 1 the check is enabled but unticked.
void SetupDialogBase::ApplyPowerSavingRule() {
    const bool slowRate = m_rateCode == 1 || m_rateCode == 2 || m_rateCode == 11 || m_rateCode == 12;
    if (m_loggerModel == 9 && slowRate) {
        m_powerSavingCheck.enabled = true;
        m_powerSavingCheck.checked = m_powerSaving != 0;
    } else {
        m_powerSavingCheck.enabled = false;
        m_powerSavingCheck.checked = false;
        m_powerSaving = 0;
    }
}

bool SetupDialogBase::IsContinuousForbidden(int rateCode) const {
    // The leading :: is needed: without it the name would find this member instead of the free
    // function.
    return ::IsContinuousForbidden(rateCode, Kind());
}

void SetupDialogBase::FillSamplesList(int rateCode, int activeInputs) {
    m_samplesList = SamplesListValues(rateCode, activeInputs, Kind());
    ShowSamplesList();
}

void SetupDialogBase::ShowSamplesList() {
    m_samplesCombo.items.clear();
    for (const std::int32_t value : m_samplesList) {
        m_samplesCombo.items.push_back(SamplesEntryText(value, Kind()));
    }
    m_samplesCombo.Select(0);
}

void SetupDialogBase::SelectSamples(std::int32_t value, bool byCount) {
    m_samplesIndex = static_cast<std::int16_t>(byCount ? SamplesIndexFor(value) : value);
    // A list position is no sample count: only a count can mean recording until stopped.
    if (byCount && value == ContinuousValue()) {
        m_continuous = 1;
        // The continuous entry is taken to be the last one. When the list ends in a fixed count
        // instead, that count is selected, and UpdateDurationText below stores it in m_samples and
        // clears m_continuous again.
        m_samplesCombo.Select(static_cast<int>(m_samplesCombo.items.size()) - 1);
    } else {
        if (m_samplesIndex >= 0 && m_samplesIndex < static_cast<int>(m_samplesCombo.items.size())) {
            m_samplesCombo.Select(m_samplesIndex);
        }
        m_continuous = 0;
    }
    UpdateDurationText();
}

int SetupDialogBase::SamplesIndexFor(std::int32_t count) const {
    return SampleIndexByCount(count, m_loggerModel, Kind());
}

// Does more than the text: here the selected entry becomes m_samples, m_samplesIndex and
// m_continuous. Without a selection all of them keep their values.
void SetupDialogBase::UpdateDurationText() {
    if (!m_samplesCombo.HasSelection() || m_samplesCombo.selected >= static_cast<int>(m_samplesList.size())) {
        return;
    }
    const int position = m_samplesCombo.selected;
    const std::int32_t value = m_samplesList[static_cast<std::size_t>(position)];
    m_samplesIndex = static_cast<std::int16_t>(position);
    m_samples = value;
    if (value == ContinuousValue()) {
        m_durationText = "Continuous";
        m_continuous = 1;
        return;
    }
    m_durationText = DurationLabel(m_rateCode, m_durationUnit, m_period, value);
    m_continuous = 0;
}

std::int16_t SetupDialogBase::SetupSamplesIndex() const {
    // The list position of "Continuous" (13 with one input) would read as a fixed count of the
    // sample-count table; recording until stopped has its own index.
    constexpr std::int16_t kContinuousIndex = 16;
    return m_continuous != 0 ? kContinuousIndex : m_samplesIndex;
}

// --- The user's actions -------------------------------------------------------------------------

void SetupDialogBase::OnRateChosen(int position) {
    m_rateCombo.Select(position);
    ReadRateSelection();
    ControlsChanged();
}

void SetupDialogBase::OnPowerSavingClicked(bool checked) {
    // The check is the user's choice of what the set-up carries, while the rate allows it.
    if (m_powerSavingCheck.enabled) {
        m_powerSavingCheck.checked = checked;
        m_powerSaving = checked ? 1 : 0;
    }
    // Called after an ignored click too, so that a widget can put its check back to the stored
    // state.
    ControlsChanged();
}

void SetupDialogBase::OnSamplesChosen(int position) {
    m_samplesCombo.Select(position);
    UpdateDurationText();
    ControlsChanged();
}

void SetupDialogBase::OnClearMemoryClicked(bool checked) {
    m_clearMemoryCheck.checked = checked;
    m_clearMemory = checked ? 1 : 0;
    ControlsChanged();
}

// The dialog works on copies of the trigger fields. This base's RunTriggerDialog answers false, so
// without a widget the trigger stays as it was.
void SetupDialogBase::OpenTriggerDialog() {
    if (m_pHost == nullptr) {
        return;
    }
    CTriggerDialogBase dialog(*m_pHost, m_inputSensors);
    dialog.SetTriggerSettings(m_triggerType, m_triggerLevel, m_triggerSource);
    dialog.OnInitDialog();
    if (RunTriggerDialog(dialog)) {
        m_triggerType = static_cast<std::int16_t>(dialog.Type());
        m_triggerLevel = static_cast<std::int16_t>(dialog.Level());
        m_triggerSource = static_cast<std::int16_t>(dialog.Source());
    }
    ControlsChanged();
}

// A refusal by the host returns before DestroyWindow, so the sheet stays up with its fields. In
// workbook mode the host is not asked.
bool SetupDialogBase::OnOK() {
    if (!m_windowCreated || m_pHost == nullptr) {
        return false;
    }
    // The workbook view's sheet writes a launch header, never the logger's set-up.
    if (m_workbookMode == 0 && !m_pHost->ApplySetup(*this)) {
        return false;
    }
    DestroyWindow();
    ControlsChanged();
    return true;
}

void SetupDialogBase::OnClose() {
    // After OnOK or an earlier close the window is gone, so the host is not told again.
    if (!m_windowCreated) {
        return;
    }
    if (m_pHost != nullptr) {
        m_pHost->OnSetupSheetClosed();
    }
    DestroyWindow();
    ControlsChanged();
}
