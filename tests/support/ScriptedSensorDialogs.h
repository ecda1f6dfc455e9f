#pragma once

#include "sensors/DownloadProgressBase.h"
#include "sensors/SensorDialogs.h"

#include <memory>
#include <string>
#include <vector>

// A progress window that records what it was shown, for the window the document opens.
class RecordingProgressWindow final : public CDownloadProgressBase {
public:
    explicit RecordingProgressWindow(std::vector<std::string>& log) : m_log(log) {}
    ~RecordingProgressWindow() override { m_log.push_back("closed"); }

protected:
    void ShowPercent(std::int64_t, const std::string& text) override { m_log.push_back(text); }

private:
    std::vector<std::string>& m_log;
};

// Sensor dialogs that answer as the test scripted them: the timing wizard finishes with
// wizardAnswer, the experiment chooser picks experimentChoice (0: Cancel) and the averaging dialog
// answers averagingChoice (-1: Cancel). Each records what it was opened with; the progress
// windows record what they showed into progressLog, and the open one is `progress`.
class ScriptedSensorDialogs final : public CSensorDialogs {
public:
    [[nodiscard]] std::unique_ptr<CDownloadProgressBase> MakeProgressWindow() override {
        progressLog.push_back("opened");
        auto window = std::make_unique<RecordingProgressWindow>(progressLog);
        progress = window.get();
        return window;
    }
    bool RunTimingWizard(CQuarlintDoc& /*doc*/, TimingWizardState& state) override {
        state = wizardAnswer;
        return true;
    }
    bool SelectExperiment(int& experiment) override {
        experimentCounts.push_back(experiment);
        if (experimentChoice < 1 || experimentChoice > experiment) {
            return false;
        }
        experiment = experimentChoice;
        return true;
    }
    bool ChooseAveraging(int& level) override {
        averagingShown.push_back(level);
        if (averagingChoice < 0) {
            return false;
        }
        level = averagingChoice;
        return true;
    }

    TimingWizardState wizardAnswer;
    int experimentChoice = 0;
    int averagingChoice = -1;
    std::vector<int> experimentCounts;
    std::vector<int> averagingShown;
    std::vector<std::string> progressLog;
    // The progress window while it is open (the document owns it); stale once "closed" was logged.
    CDownloadProgressBase* progress = nullptr;
};
