#pragma once

#include "SimulatedLogger.h"
#include "document/ViewTimerWork.h"
#include "support/CountingSerialPort.h"
#include "support/DocumentRig.h"
#include "support/FakeDisplayActivity.h"
#include "support/ScopedEnv.h"
#include "support/TimerLoop.h"

#include <functional>
#include <memory>
#include <optional>

// A document with the real link on the simulated logger's pseudo-terminal, its reset run on the
// fake clock, and the main view's timers as a loop on that clock calling their Qt-free work; the
// simulator answers after every tick. The main view is the test view of DocumentRig.
struct DocumentLoggerRig {
    DocumentLoggerRig() : port("QUARLINT_PORT", logger.DevicePath()) {
        DocumentServices services = rig.Services();
        auto counting = std::make_unique<CountingSerialPort>();
        serial = counting.get();
        services.port = std::move(counting);
        rig.doc = std::make_unique<CQuarlintDoc>(std::move(services));
        view.emplace(*rig.doc);
        rig.doc->OnNewDocument();
        rig.RunFor(3000);
        for (const ViewTimer timer : kTimersStartedAtFirstUpdate) {
            loop.Add(timer, [this, timer] {
                RunViewTimer(timer, *rig.doc, display);
                CatchUp(logger, *serial);
            });
        }
        loop.Add(10, [this] { rig.doc->PollTimedSteps(); });
    }
    ~DocumentLoggerRig() { view.reset(); }

    [[nodiscard]] CQuarlintDoc& Doc() const { return *rig.doc; }
    // Moves the clock on in 10 ms steps until done() holds or limitMs have passed.
    bool RunUntil(const std::function<bool()>& done, std::uint64_t limitMs = 10000) {
        for (std::uint64_t ms = 0; ms <= limitMs; ms += 10) {
            if (done()) {
                return true;
            }
            loop.RunFor(10);
        }
        return false;
    }

    CSimulatedLogger logger;
    ScopedEnv port;
    DocumentRig rig;
    CountingSerialPort* serial = nullptr;
    FakeDisplayActivity display;
    TimerLoop loop{rig.clock};
    std::optional<TestMainView> view;
};
