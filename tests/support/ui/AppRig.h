#pragma once

#include "SimulatedLogger.h"
#include "app/MainFrame.h"
#include "app/QuarlintApp.h"
#include "app/QuarlintView.h"
#include "document/QuarlintDoc.h"
#include "platform/HandheldModelQuery.h"
#include "platform/PlatformHelpers.h"
#include "support/CountingSerialPort.h"
#include "support/DocumentRig.h"
#include "support/FakeClock.h"
#include "support/FakeDisplayActivity.h"
#include "support/FakePrompts.h"
#include "support/RecordingGpo.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TimerLoop.h"

#include <QApplication>
#include <QMetaMethod>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The simulated logger with a 0 - 5 V sensor on input 1, recording every second.
inline void OneVoltageSensor(CSimulatedLogger& logger) {
    SimStatus& status = logger.Status();
    status.inputsUsed = 1;
    status.sensors = {2};
    status.rateCode = 4;
    status.samples = 100;
}

// The whole application as main builds it, on the simulated logger's pseudo-terminal, a fake clock,
// recorded output lines and display notices, scripted message boxes (FakePrompts, installed by
// Start) and an application folder of its own, so that it is its own instance.
//
// Start runs the start-up and the document's power-up wait on the fake clock. DriveTimers takes the
// main view's timers over: each QTimer is stopped, so that real time never fires it, and its timeout
// is emitted whenever the fake clock passes one of its periods (the status-query timer only while
// the link has it on). After each tick the simulator takes in and answers what the link wrote, and
// before each receive tick it sends what its run has due.
struct AppRig {
    // handheldModel: the model the link detects when it is made; unset is the desktop.
    // systemBus: the address of a bus whose logind holds the run's suspend lock; empty: the lock is
    // suspendLock, which records its calls.
    explicit AppRig(std::optional<std::string> handheldModel = std::nullopt, QString systemBus = {})
        : model("QUARLINT_HANDHELD_MODEL", std::move(handheldModel)),
          port("QUARLINT_PORT", logger.DevicePath()), homeEnv("QUARLINT_HOME", home.Path().string()),
          settings(home.File("QuarlintSettings")) {
        auto counting = std::make_unique<CountingSerialPort>();
        serial = counting.get();
        AppServices services;
        services.settings = &settings;
        services.model = QueryHandheldModelFlags();
        services.clock = &clock;
        services.gpo = &gpo;
        services.display = &display;
        services.projectFile = &projectFile;
        if (systemBus.isEmpty()) {
            services.suspendLock = &suspendLock; // never the machine's own logind
        }
        services.systemBusAddress = systemBus;
        services.port = std::move(counting);
        services.singleInstance = singleInstance;
        app.emplace(std::move(services));
    }
    ~AppRig() {
        prompts.reset();
        app.reset();
    }

    // The start-up with the command line's file, up to the main view's first update.
    bool Start(const std::optional<std::string>& file = std::nullopt) {
        if (!app->InitInstance(file)) {
            return false;
        }
        prompts.emplace();
        for (std::uint64_t ms = 0; ms < 4000 && !Doc().IsReady(); ms += 10) {
            clock.Advance(10);
            Doc().PollTimedSteps();
        }
        // The first update is queued behind the reset.
        QApplication::processEvents();
        return Doc().IsReady();
    }

    void DriveTimers() {
        for (const ViewTimerPeriod& period : kViewTimerPeriods) {
            QTimer* timer = View().Timer(period.timer);
            const bool statusQuery = period.timer == ViewTimer::SensorDetection;
            if (!statusQuery && !timer->isActive()) {
                continue;
            }
            const int interval =
                statusQuery ? ViewTimerPeriodMs(period.timer, Doc().GetLoggerKind()) : timer->interval();
            timer->stop();
            const bool receive = period.timer == ViewTimer::Receive;
            loop.Add(static_cast<std::uint64_t>(interval), [this, timer, statusQuery, receive] {
                if (receive) {
                    // A running logger sends its due samples on its own, before the link reads.
                    logger.Pump();
                }
                if (statusQuery) {
                    timer->stop();
                    if (!View().IsStatusTimerOn()) {
                        return;
                    }
                }
                QMetaMethod::fromSignal(&QTimer::timeout).invoke(timer, Qt::DirectConnection);
                CatchUp(logger, *serial);
            });
        }
        // The document's timed steps, as its wake requests would poll them.
        loop.Add(10, [this] { Doc().PollTimedSteps(); });
    }

    // Moves the fake clock on in 10 ms steps, handing the window its posted events after each,
    // until done() holds or limitMs have passed; returns the milliseconds it took, or std::nullopt
    // when done() never held.
    std::optional<std::uint64_t> RunUntil(const std::function<bool()>& done, std::uint64_t limitMs = 10000) {
        for (std::uint64_t ms = 0; ms <= limitMs; ms += 10) {
            if (done()) {
                return ms;
            }
            loop.RunFor(10);
            QApplication::processEvents();
        }
        return std::nullopt;
    }

    [[nodiscard]] CMainFrame& Frame() const { return *app->Frame(); }
    [[nodiscard]] CQuarlintView& View() const { return *app->View(); }
    [[nodiscard]] CQuarlintDoc& Doc() const { return *app->Document(); }

    CSimulatedLogger logger;
    ScopedEnv model;
    ScopedEnv port;
    TempDir home;
    ScopedEnv homeEnv;
    CAppSettings settings;
    FakeClock clock{0};
    TimerLoop loop{clock};
    RecordingGpo gpo{clock};
    FakeDisplayActivity display;
    FakeProjectFile projectFile;
    std::vector<std::string> suspendCalls;
    RecordingSuspendLock suspendLock{suspendCalls};
    CountingSerialPort* serial = nullptr;
    bool singleInstance = true;
    std::optional<CQuarlintApp> app;
    std::optional<FakePrompts> prompts;
};
