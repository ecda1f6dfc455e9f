#pragma once

#include "document/MainFrameBase.h"

#include "logger/LinkHost.h"
#include "logger/LoggerLink.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>

class CAppSettings;
class CLinkTimers;
class QLabel;

// The application's main window, titled "Quarlint", with a status bar whose pane 0 carries the
// logger's status texts and pane 1 the project file's name. The document reaches it through its
// Qt-free face. Its Preferences command edits the settings it is built with, which must outlive it.
class CMainFrame : public QMainWindow, public CMainFrameBase {
    Q_OBJECT
public:
    explicit CMainFrame(CAppSettings& settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Sets the text of a status-bar pane (UTF-8).
    void SetStatusText(int pane, const std::string& text) override;
    [[nodiscard]] QString StatusText(int pane) const;
    // The application's wait cursor.
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // Starts the timers that drive the logger link (see CLinkTimers); the arguments must outlive the
    // window. A second call does nothing.
    void StartLinkTimers(CLoggerLink& link, ILinkHost& document, std::int32_t& searchStarted);
    // Stops them again, before the document goes.
    void StopLinkTimers();
    [[nodiscard]] const CLinkTimers* GetLinkTimers() const { return m_linkTimers.get(); }

private:
    CAppSettings& m_settings;
    QLabel* m_statusPanes[2];
    std::unique_ptr<CLinkTimers> m_linkTimers;
};
