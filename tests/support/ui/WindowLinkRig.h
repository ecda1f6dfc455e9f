#pragma once

#include "SimulatedLogger.h"
#include "app/LinkTimers.h"
#include "app/MainFrame.h"
#include "platform/Clock.h"
#include "platform/GpoDriver.h"
#include "support/HandheldModel.h"
#include "support/ScopedAppSettings.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestLinkServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Shows the link's status texts in pane 0, as the document does, and keeps every one.
class PaneHost final : public ILinkHost {
public:
    explicit PaneHost(CMainFrame& frame) : m_frame(frame) {}
    void SetStatusText(const std::string& text) override {
        m_frame.SetStatusText(0, text);
        texts.push_back(text);
    }
    std::vector<std::string> texts;

private:
    CMainFrame& m_frame;
};

// The real link on the simulated logger's pseudo-terminal, driven by the main window's timers on
// the system clock; the simulator is pumped by a timer of its own. StartTimers starts the window's
// link timers.
struct WindowLinkRig {
    WindowLinkRig() : port("QUARLINT_PORT", logger.DevicePath()), settings(home.File("QuarlintSettings")) {
        QObject::connect(&peer, &QTimer::timeout, [this] { logger.Pump(); });
        peer.start(5);
    }
    ~WindowLinkRig() { frame.StopLinkTimers(); }

    void StartTimers() { frame.StartLinkTimers(link, host, searchStarted); }

    // Runs the event loop until done() holds or ms have passed; returns done().
    static bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
        QElapsedTimer deadline;
        deadline.start();
        while (!done() && deadline.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return done();
    }

    CSimulatedLogger logger;
    ScopedEnv port;
    TempDir home;
    ScopedAppSettings settings;
    CGpoStandIn gpo;
    CLoggerLink link{TestLinkServices(SystemClock(), gpo, std::make_unique<CSerialPort>(), settings.settings,
                                      DetectedModelFlags(), SystemWallClock())};
    CMainFrame frame;
    PaneHost host{frame};
    std::int32_t searchStarted = 0;
    QTimer peer;
};
