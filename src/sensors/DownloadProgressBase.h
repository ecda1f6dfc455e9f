#pragma once

#include <cstdint>
#include <string>

// The Qt-free face of the modeless download progress window. The document creates it when a
// download starts, feeds it the block counts and destroys it at the end. The percentage and its
// text are computed here; the widget only shows them (ShowPercent) and calls Cancel from its
// button. All calls on the UI thread.
class CDownloadProgressBase {
public:
    CDownloadProgressBase() = default;
    virtual ~CDownloadProgressBase() = default;
    CDownloadProgressBase(const CDownloadProgressBase&) = delete;
    CDownloadProgressBase& operator=(const CDownloadProgressBase&) = delete;

    // The flag that Cancel sets to 1 (not owned; it must outlive the window, or be replaced by
    // nullptr first).
    void SetCancelFlag(std::int32_t* flag) { m_cancelFlag = flag; }
    // The number of blocks to come; a total below 1 counts as 1. Shows 0 %.
    void SetTotal(std::int32_t total);
    // Blocks done so far: shows done x 100 / total, as a whole number followed by "%". Only between
    // SetTotal and Cancel; before and after it changes nothing.
    void SetProgress(std::int32_t done);
    // The Cancel button: sets the flag and ends the window's progress; the document closes it.
    void Cancel();
    [[nodiscard]] bool IsActive() const { return m_active; }

    [[nodiscard]] std::int32_t Total() const { return m_total; }
    [[nodiscard]] std::int64_t Percent() const { return m_percent; }
    [[nodiscard]] const std::string& PercentText() const { return m_percentText; }

protected:
    // Called whenever the shown percentage changes.
    virtual void ShowPercent(std::int64_t /*percent*/, const std::string& /*text*/) {}

private:
    void Show(std::int64_t percent);

    std::int32_t* m_cancelFlag = nullptr;
    bool m_active = false;
    std::int32_t m_total = 1;
    std::int64_t m_percent = 0;
    std::string m_percentText = "0%";
};
