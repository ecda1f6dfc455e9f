#pragma once

// The document and its link on a pseudo-terminal whose other end is the simulated logger, with the
// main view's timers on a fake clock that also paces the logger. After every tick that wrote to the
// line the simulator takes in what was written before the clock moves on.
#include "SimulatedLogger.h"

#include "document/LinkTimerWork.h"
#include "document/QuarlintDoc.h"
#include "document/ViewTimerWork.h"
#include "document/ViewTimers.h"
#include "logger/BigEndian.h"
#include "support/CountingSerialPort.h"
#include "support/DocumentRig.h"
#include "support/FakePrompts.h"
#include "support/HandheldModel.h"
#include "support/RecordingParserEvents.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedSensorDialogs.h"
#include "support/TimerLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The document on the program's side of a pseudo-terminal whose other end is the simulated logger.
class LoggerOnPty {
public:
    explicit LoggerOnPty(std::optional<std::string> handheldModel)
        : m_model(std::move(handheldModel)), m_device("QUARLINT_PORT", sim.DevicePath()),
          loop(rig.clock, LoggerKindOf(m_model.Flags())) {
        sim.SetClock([this] { return rig.clock.NowMs(); });
        // QUARLINT_TEST_SIM_LOG=1 shows the line's traffic of a failing case.
        if (std::getenv("QUARLINT_TEST_SIM_LOG") != nullptr) {
            sim.SetLog([this](const std::string& line) {
                std::fprintf(stderr, "%8llu ms %s\n", static_cast<unsigned long long>(rig.clock.NowMs()),
                             line.c_str());
            });
        }
        rig.model = m_model.Flags();
        rig.sensorDialogs = &dialogs;
        auto port = std::make_unique<CountingSerialPort>();
        m_port = port.get();
        rig.UsePort(std::move(port));
        rig.Reset();
        view = std::make_unique<TestMainView>(doc());
        AddTimers();
    }
    ~LoggerOnPty() { view.reset(); }

    CQuarlintDoc& doc() { return *rig.doc; }
    CLoggerLink& link() { return rig.doc->m_session; }

    // Lets the simulator take in and answer every frame written so far.
    void CatchUp() {
        while (!sim.IsHungUp() && sim.Commands().size() < m_port->frames) {
            if (sim.Pump(1000) == 0) {
                ADD_FAILURE() << "the simulator did not receive a frame the link wrote";
                return;
            }
        }
    }
    void RunFor(std::uint64_t ms) { loop.RunFor(ms); }
    // Runs until a run of the document has started and ended (or one under way has ended), at most
    // maxMs.
    void RunUntilEnded(std::uint64_t maxMs) {
        bool started = doc().m_bRunning != 0;
        for (std::uint64_t t = 0; t < maxMs; t += 20) {
            loop.RunFor(20);
            started = started || doc().m_bRunning != 0;
            if (started && doc().m_bRunning == 0) {
                return;
            }
        }
    }
    // The Setup sheet's OK with these choices; the set-up reaches the logger.
    void ApplySetup(std::array<std::uint8_t, 8> sensors, std::int16_t rate, std::int16_t samplesIndex) {
        SetupDialogBase& sheet = *doc().m_pSetupSheet;
        sheet.m_inputSensors = sensors;
        sheet.m_rateCode = rate;
        sheet.m_samplesIndex = samplesIndex;
        sheet.m_triggerType = 0;
        sheet.m_autoDetect = 0;
        doc().ApplySetup();
        RunFor(4000);
    }
    std::vector<float> X(int series) const {
        return Values(rig.doc->m_runSeries[static_cast<std::size_t>(series)], true);
    }
    std::vector<float> Y(int series) const {
        return Values(rig.doc->m_runSeries[static_cast<std::size_t>(series)], false);
    }

    ScopedHandheldModel m_model;
    CSimulatedLogger sim;
    ScopedEnv m_device;
    FakePrompts prompts;
    ScriptedSensorDialogs dialogs;
    DocumentRig rig;
    std::unique_ptr<TestMainView> view;
    TimerLoop loop;

private:
    static std::vector<float> Values(const CDataSeries* series, bool x) {
        if (series == nullptr) {
            return {};
        }
        const std::span<const float> values = x ? series->XValues() : series->YValues();
        return {values.begin(), values.end()};
    }
    void AddTimers() {
        loop.Add(ViewTimer::DownloadWatchdog, [this] { RunDownloadWatchdogTimer(doc()); });
        loop.Add(ViewTimer::ResetAndSearch, [this] {
            RunResetAndSearchTimer(link());
            CatchUp();
        });
        loop.Add(ViewTimer::RequestQueue, [this] {
            RunRequestQueueTimer(link());
            CatchUp();
        });
        loop.Add(ViewTimer::SearchStart, [this] {
            RunSearchStartTimer(link(), doc(), doc().m_bSearchStarted);
            CatchUp();
        });
        loop.Add(ViewTimer::Receive, [this] {
            sim.Pump();
            RunReceiveTimer(link());
            CatchUp();
        });
        loop.Add(ViewTimer::PendingOperation, [this] {
            RunPendingOperationTimer(doc());
            CatchUp();
        });
        loop.Add(ViewTimer::LiveValues, [this] {
            RunLiveValuesTimer(doc());
            CatchUp();
        });
        loop.Add(ViewTimer::Redraw, [this] { RunRedrawTimer(doc()); });
        loop.Add(ViewTimer::SensorDetection, [this] {
            if (view->statusTimerRuns) {
                RunSensorDetectionTimer(doc());
                CatchUp();
            }
        });
        loop.Add(10, [this] { doc().PollTimedSteps(); });
    }

    CountingSerialPort* m_port = nullptr;
};

// The built-in logger's identification block, as the link would decode it, stands in for that
// decoding: the sensor of each input by its code's identification range, the inputs' zero readings,
// the sample count and the rate; then the document hears of the status.
class BuiltInIdentification {
public:
    explicit BuiltInIdentification(LoggerOnPty& pty) : m_pty(pty), m_events(pty.link()) {
        m_events.onBuiltInIdentify = [this](std::span<const std::uint8_t> block) { Identify(block); };
    }

private:
    void Identify(std::span<const std::uint8_t> block) {
        StatusInfo& s = m_pty.link().Decoder().Status();
        const CSensorTypeTable& types = m_pty.link().GetSensorTypes();
        s.m_channelCount = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            const int code = BigEndian16(block, 1 + 2 * i) & 0x0FFF;
            std::uint8_t sensor = 0;
            for (int n = 1; n < CSensorTypeTable::kTypeCount && code != 0x0FFF; ++n) {
                const SensorType& type = types.GetType(n);
                if (type.HasIdRange() && code >= type.idCodeLow && code <= type.idCodeHigh) {
                    sensor = static_cast<std::uint8_t>(n);
                    break;
                }
            }
            s.m_inputSensors[i] = sensor;
            s.m_inputCodes[i] = BigEndian16(block, 31 + 2 * i);
            if (sensor != 0) {
                s.m_channelInput[static_cast<std::size_t>(s.m_channelCount++)] = static_cast<std::int16_t>(i);
            }
        }
        s.m_inputsUsed = s.m_channelCount;
        s.m_samples = BigEndian16(block, 23);
        s.m_rateCode = block[25];
        s.m_autoDetect = block[0] & 0x01;
        m_pty.doc().OnLoggerStatus(1);
    }

    LoggerOnPty& m_pty;
    RecordingParserEvents m_events;
};

