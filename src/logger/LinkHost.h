#pragma once

#include <cstdint>
#include <string>

// What the logger link asks of its owner, the document: the status bar, the status-query timer, a
// few questions about the program's state, and the notices of what the logger answered. Called on
// the UI thread from the link's timer work and parser; a call may open a message box with a nested
// event loop. Everything but the status text has a default that does nothing (or answers no), so a
// host implements what it serves.
class ILinkHost {
public:
    virtual ~ILinkHost() = default;

    // Shows the text in pane 0 of the status bar at once.
    virtual void SetStatusText(const std::string& text) = 0;

    // Starts the 1000 ms timer that calls CLoggerLink::OnStatusTimer; true when it runs.
    virtual bool StartStatusTimer() { return false; }
    virtual void StopStatusTimer() {}

    // The application's wait cursor, shown while the logger is power-cycled.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    // A logger status arrived; changed is 1 when it changed what the document shows.
    virtual void OnLoggerStatus(int /*changed*/) {}
    // The logger reported other inputs in use or other sensors on them; the link's fields hold them.
    virtual void OnSensorsIdentified() {}
    // The link rebuilt its sensor types (another logger model, edited user sensors): the channel
    // lines take the unit prefix of the first quantity of their input's sensor type.
    virtual void OnSensorTablesRefreshed() {}
    // The logger reported another rate code; the link's field holds it already.
    virtual void OnLoggerRateChanged() {}
    // The logger ended or stopped the run, or its data stopped coming.
    virtual void OnExperimentEnded() {}
    // When the user asked to exit while the run went on: allows the close and closes the main window.
    virtual void CloseIfExitRequested() {}
    // Sends the built-in logger's live set-up; keepSensors keeps the identified sensors.
    virtual void SendLiveSetup(bool /*keepSensors*/) {}
    // Sends the set-up with no sensors (handheld model 3, once).
    virtual void SendSetupWithoutSensors() {}
    // Opens the timing wizard with the timing parameters just received.
    virtual void ShowTimingWizard() {}
    // Keeps the handheld from suspending while the logger records.
    virtual void LockSuspend() {}
    // Shows the graph's busy sign during a run too fast to draw live.
    virtual void DrawBusyIcon() {}

    // A set-up went to the logger at a rate other than manual: the X axis is no longer entered by
    // hand.
    virtual void ClearManualXAxis() {}
    // The built-in logger got the document's set-up: the settings keep it and are written.
    virtual void SaveSetupToSettings() {}
    // The logger confirmed a set-up while the document previews: the preview run starts.
    virtual void StartRunChecked() {}
    // The experiment chooser: experiment holds the logger's experiment count on entry and the chosen
    // experiment (from 1) after OK. False on Cancel.
    virtual bool SelectExperiment(int& /*experiment*/) { return false; }
    // The averaging dialog: level holds the logger's value on entry and the chosen one after OK.
    virtual bool ChooseAveraging(int& /*level*/) { return false; }

    // --- A download ---
    // The progress window: 5 opens it with a total, 3 shows the count done, 1 closes it.
    virtual void UpdateProgressWindow(std::int16_t /*action*/, std::int32_t /*value*/) {}
    // The free memory in bytes, and the document's low-memory mark that a download decoding with
    // too little of it sets.
    [[nodiscard]] virtual std::uint64_t FreeMemoryBytes() const { return UINT64_MAX; }
    [[nodiscard]] virtual bool IsLowMemory() const { return false; }
    virtual void SetLowMemory() {}

    // --- A run and its data ---
    // A run began (RunKind: 1 the logger's, 2 a download's data, 3 a timing run); the link's run
    // arrays exist and GetChannelInfo describes each of its plots.
    virtual void OnRunStarted(std::uint8_t /*kind*/) {}
    // After each frame of run data: the views are refreshed when their 100 ms mark has come.
    virtual void RefreshViewsIfDue() {}
    // Whether each manual sample asks for its X value, and the question, after such a sample came.
    [[nodiscard]] virtual bool IsManualXAxis() const { return false; }
    virtual void AskManualXValue() {}
    // Whether the main view shows the meters; a live-values answer then reaches them through
    // UpdateLiveChannels (the link's live values hold it).
    [[nodiscard]] virtual bool AreMetersShown() const { return false; }
    virtual void UpdateLiveChannels() {}
    // A live-values answer came: the live poll asks again at its next tick.
    virtual void RestartLivePoll() {}
    // The logger stopped answering during a run: the search for the logger is to start again.
    virtual void SearchAgain() {}

    [[nodiscard]] virtual bool IsPreview() const { return false; }
    // The document's run flag.
    [[nodiscard]] virtual bool IsRunning() const { return false; }
    [[nodiscard]] virtual bool IsSetupSheetVisible() const { return false; }
};
