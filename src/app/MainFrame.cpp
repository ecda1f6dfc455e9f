#include "app/MainFrame.h"

#include "app/LinkTimers.h"
#include "settings/AppSettings.h"
#include "settings/ui/PreferencesDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

CMainFrame::CMainFrame(CAppSettings& settings, QWidget* parent) : QMainWindow(parent), m_settings(settings) {
    setWindowTitle("Quarlint");
    resize(800, 600);
    for (int pane = 0; pane < 2; ++pane) {
        m_statusPanes[pane] = new QLabel(this);
        statusBar()->addWidget(m_statusPanes[pane], pane == 0 ? 1 : 0);
    }
    QMenu* logger = menuBar()->addMenu("Logger");
    logger->addAction("Preferences", this, [this] {
        CPreferencesDialog dialog(m_settings, this);
        dialog.exec();
    });
}

CMainFrame::~CMainFrame() {
    StopLinkTimers();
}

void CMainFrame::SetStatusText(int pane, const std::string& text) {
    CMainFrameBase::SetStatusText(pane, text);
    if (pane >= 0 && pane < 2) {
        m_statusPanes[pane]->setText(QString::fromStdString(text));
    }
}

void CMainFrame::BeginWaitCursor() {
    CMainFrameBase::BeginWaitCursor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CMainFrame::EndWaitCursor() {
    if (IsWaitCursorShown()) {
        QApplication::restoreOverrideCursor();
    }
    CMainFrameBase::EndWaitCursor();
}

void CMainFrame::StartLinkTimers(CLoggerLink& link, ILinkHost& document, std::int32_t& searchStarted) {
    if (!m_linkTimers) {
        m_linkTimers = std::make_unique<CLinkTimers>(link, document, searchStarted);
    }
}

void CMainFrame::StopLinkTimers() {
    m_linkTimers.reset();
}

QString CMainFrame::StatusText(int pane) const {
    return pane >= 0 && pane < 2 ? m_statusPanes[pane]->text() : QString();
}
