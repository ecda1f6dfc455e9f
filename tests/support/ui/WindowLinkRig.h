#pragma once

#include "SimulatedLogger.h"
#include "app/LinkTimers.h"
#include "app/MainFrame.h"
#include "platform/GpoDriver.h"
#include "platform/WallClock.h"
#include "settings/AppSettings.h"
#include "support/CountingSerialPort.h"
#include "support/FakeClock.h"
#include "support/HandheldModel.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestLinkServices.h"
#include "support/TimerLoop.h"

#include <QMetaMethod>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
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

// The real link on the simulated logger's pseudo-terminal, on a fake clock, driven by the main
// window's link timers. StartTimers starts them and DriveTimers takes them over: each QTimer is
// stopped, so that real time never fires it, and its timeout is emitted whenever the fake clock
// passes one of its periods. After each tick the simulator takes in and answers what the link wrote.
struct WindowLinkRig {
    // handheldModel: the model the link detects when it is made; unset is the desktop.
    explicit WindowLinkRig(std::optional<std::string> handheldModel = std::nullopt)
        : model("QUARLINT_HANDHELD_MODEL", std::move(handheldModel)),
          port("QUARLINT_PORT", logger.DevicePath()), settings(home.File("QuarlintSettings")) {
        auto counting = std::make_unique<CountingSerialPort>();
        serial = counting.get();
        link = std::make_unique<CLoggerLink>(TestLinkServices(clock, gpo, std::move(counting), settings,
                                                              DetectedModelFlags(), SystemWallClock()));
    }
    ~WindowLinkRig() { frame.StopLinkTimers(); }

    void StartTimers() { frame.StartLinkTimers(*link, host, searchStarted); }

    void DriveTimers() {
        for (const ViewTimer which : CLinkTimers::kTimers) {
            QTimer* timer = frame.GetLinkTimers()->Timer(which);
            timer->stop();
            loop.Add(static_cast<std::uint64_t>(timer->interval()), [this, timer] {
                QMetaMethod::fromSignal(&QTimer::timeout).invoke(timer, Qt::DirectConnection);
                CatchUp(logger, *serial);
            });
        }
    }

    // Moves the fake clock on in 10 ms steps until done() holds or limitMs have passed; returns the
    // milliseconds it took, or std::nullopt when done() never held.
    std::optional<std::uint64_t> RunUntil(const std::function<bool()>& done, std::uint64_t limitMs = 10000) {
        for (std::uint64_t ms = 0; ms <= limitMs; ms += 10) {
            if (done()) {
                return ms;
            }
            loop.RunFor(10);
        }
        return std::nullopt;
    }

    CSimulatedLogger logger;
    ScopedEnv model;
    ScopedEnv port;
    TempDir home;
    CAppSettings settings;
    FakeClock clock{0};
    TimerLoop loop{clock};
    CGpoStandIn gpo;
    CountingSerialPort* serial = nullptr;
    std::unique_ptr<CLoggerLink> link;
    CMainFrame frame{settings};
    PaneHost host{frame};
    std::int32_t searchStarted = 0;
};
