#pragma once

#include "document/MainFrameBase.h"
#include "document/QuarlintDoc.h"
#include "document/QuarlintViewBase.h"
#include "files/ProjectFileSaver.h"
#include "platform/HandheldModelQuery.h"
#include "platform/PowerNotifications.h"
#include "platform/UsbBridgeService.h"
#include "sensors/SensorDialogs.h"
#include "settings/AppSettings.h"
#include "support/FakeClock.h"
#include "support/FakeDataMapView.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeShellOpen.h"
#include "support/FakeTableView.h"
#include "support/FakeVideoView.h"
#include "support/FakeWallClock.h"
#include "support/RecordingGpo.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestGraphView.h"

#include <functional>
#include <memory>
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

// A main view with the test's panes: the plain graph and fakes of the data map, table and video.
// The view registers itself with the document and goes before it.
class TestMainView final : public CQuarlintViewBase {
public:
    explicit TestMainView(CQuarlintDoc& doc) : graph(doc), m_doc(doc) {
        m_pGraph = &graph;
        m_pDataMap = &dataMap;
        m_pTable = &table;
        m_pVideo = &video;
        SetDocument(&doc);
        doc.SetView(this);
    }
    ~TestMainView() override { m_doc.SetView(nullptr); }
    void MetersFollowMeterList() override { ++metersFollowed; }

    TestGraphView graph;
    FakeDataMapView dataMap;
    FakeTableView table;
    FakeVideoView video;
    int metersFollowed = 0;

private:
    CQuarlintDoc& m_doc;
};

// Everything a document is built with, as fakes, with the settings file in a fresh folder and the
// desktop's model flags (set model before Make for the handheld). Make() builds the document;
// Reset() builds it and runs its reset to the end on the fake clock.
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
        services.sensorDialogs = &dialogs;
        services.frame = &frame;
        services.projectFile = ownProjectFile ? nullptr : &projectFile;
        services.fileDialogs = &fileDialogs;
        services.shellOpen = &shellOpen;
        services.wallClock = &wallClock;
        return services;
    }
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
    CMainFrameBase frame;
    FakeProjectFile projectFile;
    bool ownProjectFile = false; // the save questions use the document's own save, not projectFile
    FakeFileDialogs fileDialogs;
    FakeShellOpen shellOpen;
    FakeWallClock wallClock{{2026, 12, 17, 10, 57, 18, 0, 4}};
    std::unique_ptr<CQuarlintDoc> doc;
};
