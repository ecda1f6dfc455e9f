/*
 * Splits what the link does into three kinds of record: notices whose order matters go into calls
 * as text, repeated or minor ones only raise a counter, and status texts and progress steps have
 * lists of their own. Questions are answered from public fields that a test sets beforehand. Order
 * can be checked only within one list, not between a counter and calls.
 */
#pragma once

#include "logger/LinkHost.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A document stand-in for the logger link: records the status texts and, in order, the name of
// every other notice it receives.
class FakeLinkHost final : public ILinkHost {
public:
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    // The attempt is recorded even when statusTimerStarts is false and the start is reported as
    // failed.
    bool StartStatusTimer() override {
        calls.push_back("StartStatusTimer");
        return statusTimerStarts;
    }
    void StopStatusTimer() override { calls.push_back("StopStatusTimer"); }
    void BeginWaitCursor() override { calls.push_back("BeginWaitCursor"); }
    void EndWaitCursor() override { calls.push_back("EndWaitCursor"); }
    void OnLoggerStatus(int changed) override {
        // The argument becomes part of the text, so a status of 2 is recorded as
        // "OnLoggerStatus(2)" and a test must match it exactly.
        calls.push_back("OnLoggerStatus(" + std::to_string(changed) + ")");
    }
    void OnExperimentEnded() override {
        calls.push_back("OnExperimentEnded");
        // The notice is already in calls, so whatever the callback sets off is listed after it. An
        // empty std::function would throw when called, hence the check.
        if (onExperimentEnded) {
            onExperimentEnded();
        }
    }
    void CloseIfExitRequested() override { calls.push_back("CloseIfExitRequested"); }
    void SendLiveSetup(bool keepSensors) override {
        calls.push_back(keepSensors ? "SendLiveSetup(keep)" : "SendLiveSetup(default)");
    }
    void SendSetupWithoutSensors() override { calls.push_back("SendSetupWithoutSensors"); }
    void ShowTimingWizard() override { calls.push_back("ShowTimingWizard"); }
    void LockSuspend() override { calls.push_back("LockSuspend"); }
    void DrawBusyIcon() override { calls.push_back("DrawBusyIcon"); }
    void ClearManualXAxis() override { ++manualXClears; }
    void SaveSetupToSettings() override { ++setupSaves; }
    void StartRunChecked() override { ++previewStarts; }
    // The parameter works both ways: the incoming value is kept in chooserEntries before the
    // chosen one overwrites it. The overwrite happens even when chooserAnswer is false, so a
    // caller that ignores the result sees chosenExperiment.
    bool SelectExperiment(int& experiment) override {
        chooserEntries = experiment;
        experiment = chosenExperiment;
        return chooserAnswer;
    }
    // Same exchange as SelectExperiment: the incoming level is saved first, then replaced whatever
    // the answer is.
    bool ChooseAveraging(int& level) override {
        averagingShown = level;
        level = chosenAveraging;
        return averagingAnswer;
    }
    void OnRunStarted(std::uint8_t kind) override {
        // std::to_string turns the byte into a number, not a character, so kind 1 gives
        // "OnRunStarted(1)".
        calls.push_back("OnRunStarted(" + std::to_string(kind) + ")");
    }
    void RefreshViewsIfDue() override { ++refreshes; }
    void UpdateProgressWindow(std::int16_t action, std::int32_t value) override {
        progress.push_back({action, value});
    }
    [[nodiscard]] bool IsManualXAxis() const override { return manualXAxis; }
    void AskManualXValue() override { calls.push_back("AskManualXValue"); }
    [[nodiscard]] bool AreMetersShown() const override { return metersShown; }
    void UpdateLiveChannels() override { calls.push_back("UpdateLiveChannels"); }
    void RestartLivePoll() override { ++livePollRestarts; }
    void SearchAgain() override { calls.push_back("SearchAgain"); }
    [[nodiscard]] bool IsPreview() const override { return preview; }
    [[nodiscard]] bool IsRunning() const override { return running; }
    [[nodiscard]] bool IsSetupSheetVisible() const override { return setupSheetVisible; }

    std::vector<std::string> statusTexts;
    std::vector<std::string> calls;
    // Each progress-window call: the action (5 open, 3 progress, 1 close) and its count.
    std::vector<std::pair<int, int>> progress;
    bool running = false;
    // Runs after the notice is recorded: what the document does at the end of an experiment.
    std::function<void()> onExperimentEnded;
    bool setupSheetVisible = false;
    bool statusTimerStarts = true;
    bool manualXAxis = false;
    bool metersShown = false;
    int refreshes = 0;        // RefreshViewsIfDue calls
    int livePollRestarts = 0; // RestartLivePoll calls

    int manualXClears = 0;
    int setupSaves = 0;
    int previewStarts = 0;
    bool preview = false;
    bool chooserAnswer = false;
    int chooserEntries = -1; // the experiment count the chooser was shown with
    int chosenExperiment = 0;
    bool averagingAnswer = false;
    int averagingShown = -1; // the value the averaging dialog was shown with
    int chosenAveraging = 0;
};
