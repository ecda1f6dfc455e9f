#pragma once

#include "logger/LinkHost.h"

#include <string>
#include <vector>

// A document as the logger link sees it: it keeps the status texts and counts the notices.
class FakeLinkHost final : public ILinkHost {
public:
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void ClearManualXAxis() override { ++manualXClears; }
    void SaveSetupToSettings() override { ++setupSaves; }
    void StartRunChecked() override { ++previewStarts; }
    bool SelectExperiment(int& experiment) override {
        chooserEntries = experiment;
        experiment = chosenExperiment;
        return chooserAnswer;
    }
    bool ChooseAveraging(int& level) override {
        averagingShown = level;
        level = chosenAveraging;
        return averagingAnswer;
    }
    [[nodiscard]] bool IsPreview() const override { return preview; }

    std::vector<std::string> statusTexts;
    int manualXClears = 0;
    int setupSaves = 0;
    int previewStarts = 0;
    bool preview = false;

    bool chooserAnswer = false;
    int chooserEntries = -1;
    int chosenExperiment = 0;
    bool averagingAnswer = false;
    int averagingShown = -1;
    int chosenAveraging = 0;
};
