#pragma once

#include "views/WorkbookView.h"

#include <string>
#include <vector>

// A workbook pane that records what it was asked to do.
class FakeWorkbookView final : public IWorkbookView {
public:
    void CreateBrowser() override { browserCreated = true; }
    void SetWorkbookMode(std::int32_t mode) override { modes.push_back(mode); }
    void NavigateWorkbook(const std::string& path) override { pages.push_back(path); }
    void ApplyLaunchHeader() override { ++launches; }

    bool browserCreated = false;
    std::vector<std::int32_t> modes;
    std::vector<std::string> pages;
    int launches = 0;
};
