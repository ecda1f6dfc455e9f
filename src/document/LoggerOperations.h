#pragma once

#include "platform/TimedSequence.h"
#include "settings/ExperimentSetup.h"

#include <cstdint>
#include <memory>

class CQuarlintDoc;

// The document's logger operations: every command that talks to the logger records a pending
// LoggerOperation, asks the logger for its status and waits for the answer in timer 6's 500 ms
// tick before it queues the operation's requests, so that each starts from the logger's current
// rate, sensors and model and a lost logger is found again first. Beside that pattern: the memory
// guard, Run/Stop and Stop, the set-up senders, the status notices, the progress window, the live
// values poll of the meters, the logger reset and the exit sequence.
//
// It works on the document's own members (the flags keep their names) and reaches the link, the
// frame, the view and the dialogs through the document. UI thread only; a message box opened here
// runs a nested event loop in which the timers keep firing, so the pending flag is cleared before a
// dispatch.
class CLoggerOperations {
public:
    // Free memory below this refuses a start.
    static constexpr std::uint64_t kLowMemoryBytes = 2000000;
    static constexpr const char* kLowMemoryWarning =
        "Memory is getting low!\n Please save and clear your data.";

    CLoggerOperations(CQuarlintDoc& doc, const IClock& clock, CTimedSequence::WakeRequest wake);
    CLoggerOperations(const CLoggerOperations&) = delete;
    CLoggerOperations& operator=(const CLoggerOperations&) = delete;

    void StartLoggerOperation(std::int16_t operation);
    void OnLoggerTick();
    // The memory guard of Run, Download, Selective Download and a preview's start: false, with the
    // low-memory warning and the low-memory mark set, when memory is low or was found low before.
    [[nodiscard]] bool IsMemoryEnough();
    void OnRunStop();
    void OnStop();
    void StartRunChecked();
    void OnDownload();
    void OnSelectiveDownload();

    void OnPreview();
    void SendPreviewSetup(bool start);
    void SendSetupWithoutSensors();
    void SendLiveSetup(bool keepSensors);

    void OnLoggerStatus(int refresh);
    void OnSensorsIdentified();
    void UpdateTimeUnitFromLogger();
    void UpdateProgressWindow(std::int16_t action, std::int32_t value);

    void PollLiveValues();
    void OnTimingWizard();
    void ShowTimingWizard();

    void OnResetLogger();

    // Whether a set-up read from a file names only what a logger takes: sensor numbers 0 to 60 on up
    // to eight inputs, rate codes 0 to 15, samples indexes 0 to 16, trigger types 0 to 4 and trigger
    // sources 0 to 7.
    [[nodiscard]] static bool IsSendableSetup(const ExperimentSetup& setup);

private:
    void Dispatch(std::int16_t operation);
    void DispatchRun();
    void DispatchSetup();
    void QueueSetupWithLevels();
    // The run request, or a manual sample on the handheld, with the queue started.
    void QueueRunOrSample();
    // The second and later presses of Stop end the experiment at once.
    void PressStop();
    // The set-up from the logger's status with the given samples index.
    [[nodiscard]] ExperimentSetup SetupFromStatus(std::int16_t samplesIndex) const;

    CQuarlintDoc& m_doc;
    const IClock& m_clock;
    CTimedSequence::WakeRequest m_wake;
};
