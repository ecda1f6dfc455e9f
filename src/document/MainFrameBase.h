#pragma once

#include <array>
#include <string>

// The Qt-free face of the main frame as the document and the link reach it: the status-bar panes
// (pane 0 the logger's status, pane 1 the project file's name), the application's wait cursor, the
// run button's images, the command bar and the close of the main window.
// This base keeps the texts, so the logic can run and be tested without a window; the widget
// derives from it and shows them. UI thread only.
class CMainFrameBase {
public:
    CMainFrameBase() = default;
    virtual ~CMainFrameBase() = default;
    CMainFrameBase(const CMainFrameBase&) = delete;
    CMainFrameBase& operator=(const CMainFrameBase&) = delete;

    // Sets the text of pane 0 or 1; other panes are ignored.
    virtual void SetStatusText(int pane, const std::string& text) {
        if (pane >= 0 && pane < static_cast<int>(m_statusTexts.size())) {
            m_statusTexts[static_cast<std::size_t>(pane)] = text;
        }
    }
    [[nodiscard]] const std::string& GetStatusText(int pane) const {
        static const std::string none;
        return pane >= 0 && pane < static_cast<int>(m_statusTexts.size())
                   ? m_statusTexts[static_cast<std::size_t>(pane)]
                   : none;
    }
    // The name of the current project file, in pane 1.
    void SetFileNameText(const std::string& name) { SetStatusText(1, name); }

    // The wait cursor; calls nest, the cursor goes back when every begin has had its end.
    virtual void BeginWaitCursor() { ++m_waitDepth; }
    virtual void EndWaitCursor() {
        if (m_waitDepth > 0) {
            --m_waitDepth;
        }
    }
    [[nodiscard]] bool IsWaitCursorShown() const { return m_waitDepth > 0; }

    // The run button's images: Stop while an experiment runs (at any rate but manual), Run otherwise.
    virtual void SetRunButtonImages(bool running) { m_runImagesShown = running; }
    [[nodiscard]] bool ShowsRunningImages() const { return m_runImagesShown; }
    // Enables or disables the command bar (menus and main toolbar).
    virtual void EnableCommandBar(bool enable) { m_commandBarEnabled = enable; }
    [[nodiscard]] bool IsCommandBarEnabled() const { return m_commandBarEnabled; }
    // Asks the main window to close once the work under way has returned (a posted close).
    virtual void PostCloseMessage() { ++m_closeRequests; }
    [[nodiscard]] int CloseRequests() const { return m_closeRequests; }

private:
    std::array<std::string, 2> m_statusTexts;
    int m_waitDepth = 0;
    bool m_runImagesShown = false;
    bool m_commandBarEnabled = true;
    int m_closeRequests = 0;
};
