#pragma once

#include <cstdint>
#include <string>

// What the document and the main view need of the workbook pane. UI thread only.
class IWorkbookView {
public:
    virtual ~IWorkbookView() = default;

    // Creates the browser inside the pane.
    virtual void CreateBrowser() = 0;
    // 1 create a workbook (shows "Enter workbook settings"), 0 open one (shows "Launch").
    virtual void SetWorkbookMode(std::int32_t mode) = 0;
    // Shows the page.
    virtual void NavigateWorkbook(const std::string& path) = 0;
    // The workbook's launch: resets the channel lines, clears the data with the save question,
    // takes the channel lines, the X-axis line and the set-up from the launch header, turns the
    // logger's auto-detection off, shows "Workbook settings launched." and starts operation 13.
    virtual void ApplyLaunchHeader() = 0;
};
