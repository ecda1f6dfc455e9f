#pragma once

#include "SimulatedLogger.h"
#include "document/LinkTimerWork.h"
#include "document/MainFrameBase.h"
#include "document/QuarlintDoc.h"
#include "document/ViewTimers.h"
#include "sensors/SensorDialogs.h"
#include "sensors/SensorTypeTable.h"
#include "settings/AppSettings.h"
#include "support/CountingSerialPort.h"
#include "support/DocumentRig.h"
#include "support/FakeClock.h"
#include "support/FakeWallClock.h"
#include "support/HandheldModel.h"
#include "support/RecordingGpo.h"
#include "support/RecordingParserEvents.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TimerLoop.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A frame that keeps every status text, so that a test sees the queue's texts go by.
class StatusTextFrame final : public CMainFrameBase {
public:
    void SetStatusText(int pane, const std::string& text) override {
        CMainFrameBase::SetStatusText(pane, text);
        if (pane == 0) {
            texts.push_back(text);
        }
    }
    std::vector<std::string> texts;
};

// The whole document on the simulated logger's pseudo-terminal, on a fake clock: the reset is run,
// then the main view's link timers and the pending-operation timer run as their QTimers would, and
// after every tick that wrote to the line the simulator takes in and answers what was written. The
// sensor dialogs are the test's (they make the Setup sheet).
struct SetupLoggerRig {
    static constexpr LocalClockReading kNow{
        .year = 2025, .month = 3, .day = 9, .hour = 14, .minute = 5, .second = 30, .weekday = 0};

    SetupLoggerRig(std::optional<std::string> handheldModel, CSensorDialogs& dialogs)
        : model(std::move(handheldModel)), home("QUARLINT_HOME", folder.Path().string()),
          device("QUARLINT_PORT", sim.DevicePath()), settings(folder.File("QuarlintSettings")), gpo(clock),
          loop(clock, LoggerKindOf(model.Flags())) {
        auto counting = std::make_unique<CountingSerialPort>();
        port = counting.get();
        DocumentServices services;
        services.clock = &clock;
        services.settings = &settings;
        services.model = model.Flags();
        services.gpo = &gpo;
        services.bridge = &bridge;
        services.sensorDialogs = &dialogs;
        services.frame = &frame;
        services.wallClock = &wall;
        services.port = std::move(counting);
        doc = std::make_unique<CQuarlintDoc>(std::move(services));
        events.emplace(doc->m_session);
        loop.Add(10, [this] { doc->PollTimedSteps(); });
    }
    ~SetupLoggerRig() { Close(); }

    // Ends the document (and the sheet it owns) before the rig; the parser's events go first.
    void Close() {
        events.reset();
        doc.reset();
    }

    // Runs the reset, starts the link's timers and waits for the logger to be found.
    bool Connect() {
        doc->OnNewDocument();
        loop.RunFor(3500);
        if (!doc->IsReady()) {
            return false;
        }
        CLoggerLink& link = doc->m_session;
        const auto thenCatchUp = [this](auto work) {
            return [this, work] {
                work();
                CatchUp(sim, *port);
            };
        };
        loop.Add(ViewTimer::ResetAndSearch, thenCatchUp([&link] { RunResetAndSearchTimer(link); }));
        loop.Add(ViewTimer::RequestQueue, thenCatchUp([&link] { RunRequestQueueTimer(link); }));
        loop.Add(ViewTimer::SearchStart,
                 thenCatchUp([this, &link] { RunSearchStartTimer(link, *doc, doc->m_bSearchStarted); }));
        loop.Add(ViewTimer::Receive, [this, &link] {
            sim.Pump();
            RunReceiveTimer(link);
        });
        loop.Add(ViewTimer::PendingOperation, thenCatchUp([this] {
                     if (doc->m_bOperationPending != 0) {
                         doc->OnLoggerTick();
                     }
                 }));
        loop.RunFor(2000);
        // The built-in logger is given its live set-ups when it is found and once it has said
        // which sensors it carries; the test's own set-ups come after them.
        for (int ms = 0; model.Flags().onHandheld && ms < 5000 &&
                         (link.Search().LiveSetupStage() < 2 || link.GetRequestQueue().IsActive());
             ms += 100) {
            loop.RunFor(100);
        }
        commandsBefore = sim.Commands().size();
        return link.IsConnected();
    }
    void RunFor(std::uint64_t ms) { loop.RunFor(ms); }

    // The sensors plugged into the logger's inputs, which it does not detect itself: the external
    // logger names them in its status, the built-in one reports them by their identification codes.
    void PlugSensors(const std::array<std::uint8_t, 8>& sensors) {
        SimStatus& status = sim.Status();
        status.sensors = sensors;
        status.inputsUsed = 0;
        for (std::size_t i = 0; i < sensors.size(); ++i) {
            if (sensors[i] != 0) {
                status.inputsUsed = static_cast<std::uint8_t>(i + 1);
            }
        }
        status.autoDetectOff = true;
        sim.BuiltIn().flags = 0;
        const CSensorTypeTable types;
        for (std::size_t i = 0; i < sensors.size(); ++i) {
            const SensorType& type = types.GetType(sensors[i]);
            sim.BuiltIn().inputCodes[i] =
                sensors[i] == 0 ? std::uint16_t{0x0FFF}
                                : static_cast<std::uint16_t>(((type.idCodeLow + type.idCodeHigh) / 2) |
                                                             static_cast<std::uint16_t>(type.sampleFormat));
        }
        // The same probes stay plugged in when a live set-up turns the logger's detection on.
        sim.BuiltIn().probeCodes = sim.BuiltIn().inputCodes;
    }

    // The set-up frames (command code setupCommand) the logger received since it was found, but
    // for the built-in logger's live set-ups, told apart by their rate code 5 (no test set-up uses
    // it): the document sends one whenever the detecting logger answers a status request.
    [[nodiscard]] std::vector<Bytes> UserSetupFrames(std::uint8_t setupCommand) const {
        std::vector<Bytes> frames;
        for (const Bytes& c : Commands()) {
            const bool builtIn = c[0] != 0xEB;
            const bool liveSetup = builtIn && c.size() > 29 && c[29] == 5;
            if ((builtIn ? c[3] : c[2]) == setupCommand && !liveSetup) {
                frames.push_back(c);
            }
        }
        return frames;
    }

    // The commands the logger received since it was found.
    [[nodiscard]] std::vector<Bytes> Commands() const {
        return {sim.Commands().begin() + static_cast<long>(commandsBefore), sim.Commands().end()};
    }

    ScopedHandheldModel model;
    CSimulatedLogger sim;
    TempDir folder;
    ScopedEnv home;
    ScopedEnv device;
    FakeClock clock{0};
    FakeWallClock wall{kNow};
    CAppSettings settings;
    RecordingGpo gpo;
    FakeUsbBridge bridge;
    StatusTextFrame frame;
    CountingSerialPort* port = nullptr;
    std::unique_ptr<CQuarlintDoc> doc;
    std::optional<RecordingParserEvents> events;
    TimerLoop loop;
    std::size_t commandsBefore = 0;
};
