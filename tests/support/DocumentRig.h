#pragma once

#include "document/MainFrameBase.h"
#include "document/ManualXValuePrompt.h"
#include "document/QuarlintDoc.h"
#include "document/QuarlintViewBase.h"
#include "files/ProjectFileSaver.h"
#include "platform/HandheldModelQuery.h"
#include "platform/PowerNotifications.h"
#include "platform/SuspendLock.h"
#include "platform/UsbBridgeService.h"
#include "sensors/SensorDialogs.h"
#include "settings/AppSettings.h"
#include "support/FakeClock.h"
#include "support/FakeDataMapView.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMetersView.h"
#include "support/FakeSerialPort.h"
#include "support/FakeShellOpen.h"
#include "support/FakeTableView.h"
#include "support/FakeVideoView.h"
#include "support/FakeWallClock.h"
#include "support/RecordingGpo.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestGraphView.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A bridge service whose activation and write result the test chooses; it records each message.
class FakeUsbBridge final : public IUsbBridgeService {
public:
    [[nodiscard]] bool IsActive() override { return active; }
    bool Notify(bool resume) override {
        messages.push_back(BridgeMessage(resume));
        return writeSucceeds;
    }
    bool active = false;
    bool writeSucceeds = true;
    std::vector<std::uint32_t> messages;
};

// Resume notifications that the test fires by hand.
class FakePowerNotifications final : public IPowerNotifications {
public:
    bool Start(std::function<void()> onResume) override {
        handler = std::move(onResume);
        return true;
    }
    void Stop() override {
        handler = nullptr;
        ++stops;
        if (onStop) {
            onStop();
        }
    }
    void Resume() {
        if (handler) {
            handler();
        }
    }
    std::function<void()> handler;
    std::function<void()> onStop;
    int stops = 0;
};

// Sensor dialogs whose Setup sheet reports its destruction into a shared log.
class LoggingSensorDialogs final : public CSensorDialogs {
public:
    class Sheet final : public SetupDialogBase {
    public:
        Sheet(const std::string& caption, int page, std::vector<std::string>& log)
            : SetupDialogBase(caption, page), m_log(log) {}
        ~Sheet() override { m_log.push_back("setup sheet deleted"); }

    private:
        std::vector<std::string>& m_log;
    };

    explicit LoggingSensorDialogs(std::vector<std::string>& log) : m_log(log) {}
    [[nodiscard]] std::unique_ptr<SetupDialogBase> MakeSetupSheet(const std::string& caption,
                                                                  int page) override {
        return std::make_unique<Sheet>(caption, page, m_log);
    }

private:
    std::vector<std::string>& m_log;
};

// The project file's save, answering as the test says and counting the calls.
class FakeProjectFile final : public IProjectFileSaver {
public:
    bool SaveProjectFile(bool saveAs) override {
        saves.push_back(saveAs);
        return succeeds;
    }
    bool succeeds = true;
    std::vector<bool> saves;
};

// A suspend lock that records its calls ("lock", "unlock", "cancel") into a log.
class RecordingSuspendLock final : public ISuspendLock {
public:
    explicit RecordingSuspendLock(std::vector<std::string>& log) : m_log(log) {}
    bool Lock() override { return Record("lock"); }
    bool Unlock() override { return Record("unlock"); }
    bool Cancel() override { return Record("cancel"); }
    [[nodiscard]] bool CanCancel() const override { return cancels; }
    bool cancels = true; // false: a lock that only delays the suspend, as logind's

private:
    bool Record(const char* call) {
        m_log.push_back(call);
        return true;
    }
    std::vector<std::string>& m_log;
};

// The manual X value question with scripted answers (std::nullopt: Skip Value); with none left it
// skips. Records the unit of each question.
class ScriptedManualXPrompt final : public CManualXValuePrompt {
public:
    std::optional<double> AskValue(const std::string& unit) override {
        units.push_back(unit);
        if (answers.empty()) {
            return std::nullopt;
        }
        const std::optional<double> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<double>> answers;
    std::vector<std::string> units;
};

// A main view with the test's panes: the plain graph and fakes of the data map, table, meters and
// video. The view registers itself with the document and goes before it.
class TestMainView final : public CQuarlintViewBase {
public:
    explicit TestMainView(CQuarlintDoc& doc) : graph(doc), m_doc(doc) {
        m_pGraph = &graph;
        m_pDataMap = &dataMap;
        m_pTable = &table;
        m_pMeters = &meters;
        m_pVideo = &video;
        SetDocument(&doc);
        doc.SetView(this);
    }
    ~TestMainView() override { m_doc.SetView(nullptr); }
    void MetersFollowMeterList() override { ++metersFollowed; }
    void DrawBusyIcon() override { ++busyIcons; }
    bool StartStatusTimer() override { return statusTimerRuns = true; }
    void StopStatusTimer() override { statusTimerRuns = false; }
    void CloseSuspendWarning() override { ++suspendWarningCloses; }

    TestGraphView graph;
    FakeDataMapView dataMap;
    FakeTableView table;
    FakeMetersView meters;
    FakeVideoView video;
    int metersFollowed = 0;
    int busyIcons = 0;
    bool statusTimerRuns = false;
    int suspendWarningCloses = 0;

private:
    CQuarlintDoc& m_doc;
};

// Everything a document is built with, as fakes, with the settings file in a fresh folder and the
// desktop's model flags (set model before Make for the handheld). Make() builds the document;
// Reset() builds it and runs its reset to the end on the fake clock. With UseFakePort() before Make
// the link talks to an in-memory port (port) instead of the platform's.
struct DocumentRig {
    DocumentRig()
        : home("QUARLINT_HOME", folder.Path().string()), settings(folder.File("QuarlintSettings")),
          gpo(clock) {}

    [[nodiscard]] DocumentServices Services() {
        DocumentServices services;
        services.clock = &clock;
        services.settings = &settings;
        services.model = model;
        services.gpo = &gpo;
        services.bridge = &bridge;
        services.power = &power;
        services.sensorDialogs = sensorDialogs != nullptr ? sensorDialogs : &dialogs;
        services.frame = &frame;
        services.projectFile = ownProjectFile ? nullptr : &projectFile;
        services.fileDialogs = &fileDialogs;
        services.shellOpen = &shellOpen;
        services.wallClock = &wallClock;
        services.freeMemory = [this] { return freeMemory; };
        services.suspendLock = &suspendLock;
        services.manualXPrompt = &manualX;
        if (m_fakePort) {
            auto fake = std::make_unique<FakeSerialPort>(clock);
            port = fake.get();
            services.port = std::move(fake);
        } else if (m_port) {
            services.port = std::move(m_port);
        }
        return services;
    }
    void UseFakePort() { m_fakePort = true; }
    // The link's port for the next Make (a real one on a simulated logger's pseudo-terminal).
    void UsePort(std::unique_ptr<CSerialPort> linkPort) { m_port = std::move(linkPort); }
    CQuarlintDoc& Make() {
        doc = std::make_unique<CQuarlintDoc>(Services());
        return *doc;
    }
    CQuarlintDoc& Reset() {
        Make();
        doc->OnNewDocument();
        RunFor(10000);
        return *doc;
    }
    // Moves the clock on in 10 ms steps, polling the document's timed steps at each.
    void RunFor(std::uint64_t ms) {
        for (std::uint64_t t = 0; t < ms; t += 10) {
            clock.Advance(10);
            doc->PollTimedSteps();
        }
    }

    TempDir folder;
    ScopedEnv home; // the link's calibration and user-sensor files go there
    FakeClock clock{0};
    CAppSettings settings;
    HandheldModelFlags model = kDesktopModelFlags;
    RecordingGpo gpo;
    FakeUsbBridge bridge;
    FakePowerNotifications power;
    std::vector<std::string> log;
    LoggingSensorDialogs dialogs{log};
    CSensorDialogs* sensorDialogs = nullptr; // when set, in place of dialogs
    CMainFrameBase frame;
    FakeProjectFile projectFile;
    bool ownProjectFile = false; // the save questions use the document's own save, not projectFile
    FakeFileDialogs fileDialogs;
    FakeShellOpen shellOpen;
    FakeWallClock wallClock{{2026, 12, 17, 10, 57, 18, 0, 4}};
    std::uint64_t freeMemory = 8'000'000'000; // what the memory guard reads
    std::vector<std::string> suspendCalls;
    RecordingSuspendLock suspendLock{suspendCalls};
    ScriptedManualXPrompt manualX;
    FakeSerialPort* port = nullptr; // with UseFakePort
    std::unique_ptr<CQuarlintDoc> doc;

private:
    bool m_fakePort = false;
    std::unique_ptr<CSerialPort> m_port;
};
