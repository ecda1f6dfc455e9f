#pragma once

#include "format/LoggerKind.h"
#include "platform/HandheldModelQuery.h"
#include "sensors/SetupDisplayRecords.h"
#include "sensors/SetupHost.h"
#include "sensors/SetupLists.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQuarlintDoc;
class CTriggerDialogBase;

// A list box of the sheet as its page shows it.
struct SetupComboState {
    std::vector<std::string> items;
    int selected = -1; // -1: no selection
    bool enabled = true;

    [[nodiscard]] bool HasSelection() const {
        return selected >= 0 && selected < static_cast<int>(items.size());
    }
    // Selects position; a position outside the list leaves no selection.
    void Select(int position) { selected = position >= 0 && position < static_cast<int>(items.size()) ? position : -1; }
};

// A check box of the sheet.
struct SetupCheckState {
    bool checked = false;
    bool enabled = true;
    bool shown = true;
};

// One input's row of the Sensors page: its label, its sensor list and its property button, shown or
// hidden together.
struct SetupInputRow {
    std::string label;
    bool shown = true;
    // Handheld model 3: the row stands in the place of the row two above it (60 pixels up), labelled
    // as that input.
    bool raised = false;
    SetupComboState combo;
    bool buttonEnabled = false;
};

// The Setup sheet (pages Sensors, Rate, Samples) with the whole experiment set-up state and all its
// logic; the pages only mirror it. The document owns one for its whole life; the sheet's window is
// created each time it is shown and destroyed when it closes. The document reads and writes the
// fields directly. All calls on the UI thread.
//
// The controls are kept here as plain state (SetupComboState and the like): the logic reads and
// writes them as the pages' controls, and a widget that derives from this class mirrors them after
// every change (ControlsChanged) and hands the user's actions to the On... operations. This base has
// no window: Create only records that the sheet is up, which is all the logic needs to run headless.
class SetupDialogBase {
public:
    static constexpr int kInputs = 8;
    static constexpr int kPageSensors = 0;
    static constexpr int kPageRate = 1;
    static constexpr int kPageSamples = 2;
    // FindOfferedSensor of a sensor that the lists do not offer.
    static constexpr int kNotOffered = 255;

    SetupDialogBase(std::string caption, int startPage)
        : m_caption(std::move(caption)), m_startPage(startPage) {}
    virtual ~SetupDialogBase() = default;
    SetupDialogBase(const SetupDialogBase&) = delete;
    SetupDialogBase& operator=(const SetupDialogBase&) = delete;

    [[nodiscard]] const std::string& Caption() const { return m_caption; }
    [[nodiscard]] int StartPage() const { return m_startPage; }

    // --- The window -------------------------------------------------------------------------------
    // Creates the sheet's window, hidden, modeless, owned by the main view, and initialises the
    // pages (titles, rows, the power-saving check); false when it cannot be made. Needs the host.
    virtual bool Create();
    // Destroys the window; the object and its fields stay.
    virtual void DestroyWindow();
    [[nodiscard]] bool HasWindow() const { return m_windowCreated; }
    // Shows the window that Create made.
    virtual void Show();
    [[nodiscard]] bool IsShown() const { return m_windowCreated && m_shown; }
    // Makes a page the active one (the user's tab or the document): the Rate and Samples pages
    // recount the inputs and rebuild their lists for them.
    void ActivatePage(int page);
    [[nodiscard]] int ActivePage() const { return m_activePage; }

    // --- Operations of the document ----------------------------------------------------------------
    // The document's Setup operation: takes the logger's auto-detection, sensors, rate (on the
    // built-in logger its own rate entry), sample count, trigger and model, clears the clear-memory
    // choice, creates the window, builds every page, refills everything and shows the sheet, ready.
    // False, and nothing shown, when the window cannot be made.
    bool OpenFromLoggerState();
    // The eight per-input sensor numbers from the logger's status; the handheld models force some
    // inputs.
    void LoadInputSensors();
    // Refills every list of the sheet (sensors, inputs, rate, samples, duration) from the current
    // state and the logger's.
    void RefreshAll();
    // Reads the eight input choices into m_inputSensors and counts the active inputs.
    void CollectSelectedSensors();
    // After a status of the logger while the sheet is shown: with auto-detection on, reloads the
    // inputs and refills rate, samples and duration.
    void OnSensorsChanged();
    // A status of the logger while the sheet is shown: with auto-detection on the sheet follows the
    // logger's rate, sample count and sensors (OnSensorsChanged); otherwise it keeps the user's
    // choices, which are what it shows.
    void OnLoggerStatus(std::int16_t rateCode, std::int32_t samples);
    // Offers the sensor types in use in the sorted order of their names, "Empty" first.
    void FillSensorLists();
    // The Sensors page: removes the display record of the pair from list 0, 1 or (2) both.
    void RemoveDisplayRecord(int input, int quantity, int list);
    // All eight sensor numbers 0.
    void ClearInputSensors() { m_inputSensors.fill(0); }

    // --- The user's actions -------------------------------------------------------------------------
    void OnInputSelChange(int input, int position);
    void OnAutoDetectClicked(bool checked);
    void OnRateChosen(int position);
    void OnPowerSavingClicked(bool checked);
    void OnSamplesChosen(int position);
    void OnClearMemoryClicked(bool checked);
    // "Triggering": the trigger dialog on the sheet's trigger fields, which change only on its OK.
    void OpenTriggerDialog();
    // OK: hands the set-up over; true when it was taken (the window is then destroyed), false when it
    // was refused and the sheet stays as it is.
    bool OnOK();
    // The close box or a page's Cancel: the commands come back and the window goes.
    void OnClose();

    // --- The list logic (the pages and the tests call these) ---------------------------------------
    void FillRateList();
    void SelectRate(int rateCode);
    void ReadRateSelection();
    void FillSamplesList(int rateCode, int activeInputs);
    [[nodiscard]] bool IsContinuousForbidden(int rateCode) const;
    void ShowSamplesList();
    // byCount: value is a sample count (or the continuous value); else a list position.
    void SelectSamples(std::int32_t value, bool byCount);
    [[nodiscard]] int SamplesIndexFor(std::int32_t count) const;
    void UpdateDurationText();
    [[nodiscard]] int FindOfferedSensor(int sensorNumber) const;
    void UpdateInputControls();
    void ShowInputRows(bool hide);
    void ToggleAutoDetect();
    void InitDisplayRecords() { m_records.InitDisplayRecords(*m_pHost, m_workbookMode != 0); }
    // The samples index that the set-up carries: the position of the chosen count in the sample-count
    // table, or 16 when the chosen entry records until stopped.
    [[nodiscard]] std::int16_t SetupSamplesIndex() const;
    // The input that follows input i in the rows the handheld can show, or -1 after the last.
    [[nodiscard]] int NextInput(int input) const;

    [[nodiscard]] LoggerKind Kind() const;
    [[nodiscard]] std::int32_t ContinuousValue() const;

    // --- State that the document reads and writes ---------------------------------------------------
    CQuarlintDoc* m_pDocument = nullptr; // not owned
    ISetupHost* m_pHost = nullptr;       // not owned; set before the window is made
    std::int16_t m_rateCode = 0;
    std::int32_t m_samples = 0; // the last chosen count, or the continuous value
    std::int16_t m_samplesIndex = 0; // position of the chosen entry in the samples list
    std::int16_t m_triggerType = 0;  // 0 none, 1 above, 2 below, 3 event recording, 4 control level, 5 duration
    std::int16_t m_triggerLevel = 0; // level step 0 to 63, or the duration's position for type 5
    std::int16_t m_triggerSource = 0; // the input that triggers
    std::uint8_t m_loggerModel = 0;
    std::array<std::uint8_t, 8> m_inputSensors{};
    int m_activeInputs = 0;
    int m_clearMemory = 0;
    std::int32_t m_powerSaving = 0;
    std::int32_t m_autoDetect = 0;
    int m_continuous = 0; // the chosen samples entry records until stopped
    // The X-axis choices (the X-axis records) were confirmed in the X-axis dialog.
    int m_xAxisChanged = 0;
    // Cleared by the document while it builds the window, set afterwards; until then the Rate page
    // keeps its list when it is activated.
    int m_ready = 0;
    int m_workbookMode = 0;
    int m_initDisplayRecords = 0;
    double m_headerValue = 7.0; // a launch-header value kept for the workbook view

    std::string m_durationUnit = "Samples";
    float m_period = 1.0f;
    std::vector<std::int32_t> m_samplesList;
    std::vector<std::uint8_t> m_offered; // the sensor numbers the input lists offer, in their order

    // --- The controls of the pages -------------------------------------------------------------------
    std::array<SetupInputRow, kInputs> m_rows{};
    SetupCheckState m_autoDetectCheck;
    bool m_xAxisButtonShown = false;
    SetupComboState m_rateCombo;
    std::vector<SetupRateEntry> m_rateEntries; // behind the rate combo's entries
    SetupCheckState m_powerSavingCheck;
    SetupComboState m_samplesCombo;
    SetupCheckState m_clearMemoryCheck;
    std::string m_durationText = "You will...";

    CSetupDisplayRecords m_records;

protected:
    // The widget mirrors the state above into its controls; called after every change.
    virtual void ControlsChanged() {}
    // The widget shows the page (without reporting the switch back).
    virtual void ShowPage(int /*page*/) {}
    // Runs the trigger dialog, filled with the sheet's trigger, modally; true for OK. This base has no
    // dialog and answers Cancel.
    virtual bool RunTriggerDialog(CTriggerDialogBase& /*dialog*/) { return false; }

private:
    // The pages' own initialisation when the window is made.
    void InitControls();
    // The power-saving check follows the rate: only the slow rates on a model-9 logger allow it.
    void ApplyPowerSavingRule();
    // The rows' visibility for the machine and the auto-detection.
    [[nodiscard]] bool RowShown(int input, bool autoDetectOn) const;
    // Whether auto-detection (outside workbook mode) may hide the input's row.
    [[nodiscard]] bool HiddenByAutoDetect(int input) const;
    void OnInputChanged(int input);
    [[nodiscard]] HandheldModelFlags Model() const;

    std::string m_caption;
    int m_startPage;
    int m_activePage = 0;
    bool m_windowCreated = false;
    bool m_shown = false;
};
