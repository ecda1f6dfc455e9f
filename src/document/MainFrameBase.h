#pragma once

#include <array>
#include <string>

// The Qt-free face of the main frame as the document and the link reach it: the status-bar panes
// (pane 0 the logger's status, pane 1 the project file's name), the application's wait cursor, the
// Run/Stop button's images and the request to close the window.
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

    // The command bar (the menus); modeless windows that edit the document turn it off while they are
    // open.
    virtual void EnableMenuBar(bool enable) { m_menuBarEnabled = enable; }
    [[nodiscard]] bool IsMenuBarEnabled() const { return m_menuBarEnabled; }

    // The wait cursor; calls nest, the cursor goes back when every begin has had its end.
    virtual void BeginWaitCursor() { ++m_waitDepth; }
    virtual void EndWaitCursor() {
        if (m_waitDepth > 0) {
            --m_waitDepth;
        }
    }
    [[nodiscard]] bool IsWaitCursorShown() const { return m_waitDepth > 0; }

    // The Run/Stop button shows its running images while a run is on.
    virtual void SetRunButtonImages(bool running) { m_runButtonRunning = running; }
    [[nodiscard]] bool IsRunButtonRunning() const { return m_runButtonRunning; }

    // Asks the main window to close once the current event has been handled; the close then goes
    // through the document's close question. Counted, so that logic tests can see it.
    virtual void PostClose() { ++m_closesPosted; }
    [[nodiscard]] int ClosesPosted() const { return m_closesPosted; }

private:
    std::array<std::string, 2> m_statusTexts;
    int m_waitDepth = 0;
    bool m_runButtonRunning = false;
    int m_closesPosted = 0;
    bool m_menuBarEnabled = true;
};
