#include "document/QuarlintDoc.h"

#include "analysis/MovingAverage.h"
#include "document/LoggerOperation.h"
#include "document/LoggerOperations.h"
#include "document/MainFrameBase.h"
#include "document/ManualColumnPrompt.h"
#include "document/ManualXValuePrompt.h"
#include "document/QuarlintViewBase.h"
#include "document/RunLifecycle.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/GpoDriver.h"
#include "platform/PlatformHelpers.h"
#include "platform/PowerNotifications.h"
#include "platform/SuspendLock.h"
#include "platform/UsbBridgeService.h"
#include "platform/WallClock.h"
#include "sensors/SensorDialogs.h"
#include "settings/AppSettings.h"

#include <optional>

namespace {

// The logger needs this long after its power comes on before it answers a search.
constexpr std::uint64_t kPowerUpWaitMs = 3000;
// Between the output-line changes of the built-in logger's power-on, and after power-off.
constexpr std::uint64_t kLinePauseMs = 100;

} // namespace

struct CQuarlintDoc::OwnServices {
    std::optional<CAppSettings> settings;
    std::optional<CGpoStandIn> gpo;
    std::optional<CSensorDialogs> sensorDialogs;
    std::optional<CMainFrameBase> frame;
    std::optional<CNoSuspendLock> suspendLock;
    std::optional<CManualXValuePrompt> manualXPrompt;
    std::optional<CManualColumnPrompt> manualColumnPrompt;
};

namespace {

// Fills in what the caller left out, making the document's own objects in own.
template <class Own>
DocumentServices WithDefaults(DocumentServices services, Own& own) {
    const auto ownIfNone = [](auto*& service, auto& slot) {
        if (service == nullptr) {
            service = &slot.emplace();
        }
    };
    if (services.clock == nullptr) {
        services.clock = &SystemClock();
    }
    if (services.wallClock == nullptr) {
        services.wallClock = &SystemWallClock();
    }
    ownIfNone(services.settings, own.settings);
    ownIfNone(services.gpo, own.gpo);
    if (services.bridge == nullptr) {
        services.bridge = &SystemUsbBridgeService();
    }
    ownIfNone(services.sensorDialogs, own.sensorDialogs);
    ownIfNone(services.frame, own.frame);
    ownIfNone(services.suspendLock, own.suspendLock);
    ownIfNone(services.manualXPrompt, own.manualXPrompt);
    ownIfNone(services.manualColumnPrompt, own.manualColumnPrompt);
    if (!services.freeMemory) {
        services.freeMemory = [] { return GetFreeMemory(); };
    }
    if (!services.port) {
        services.port = std::make_unique<CSerialPort>();
    }
    return services;
}

} // namespace

CQuarlintDoc::CQuarlintDoc(DocumentServices services)
    : m_own(std::make_unique<OwnServices>()), m_services(WithDefaults(std::move(services), *m_own)),
      m_session(LinkServices{
          .clock = *m_services.clock,
          .gpo = *m_services.gpo,
          .port = std::move(m_services.port),
          .settings = *m_services.settings,
          .model = m_services.model,
          .wallClock = m_services.wallClock != nullptr ? *m_services.wallClock : SystemWallClock(),
          .bridge = *m_services.bridge,
          .appFolder = GetAppFolder(),
          .movingAverage = &MovingAverageAt,
      }),
      m_registry(m_services.settings->m_colors, [this] { return m_bPreview != 0; }),
      m_operations(std::make_unique<CLoggerOperations>(*this, *m_services.clock, m_services.wake)),
      m_runs(std::make_unique<CRunLifecycle>(*this)) {
    m_session.LoadSensorFiles();
    if (m_services.projectFile == nullptr) {
        m_services.projectFile = this;
    }
    m_destroyedSets =
        m_registry.GetTracker()->Subscribe([this](const CDataSet& gone) { DataSetDestroyed(gone); });
    m_tableLayout.WatchDeletions(*m_registry.GetTracker());
    if (m_services.power != nullptr) {
        m_services.power->Start([this] { OnPowerResume(); });
    }
}

CQuarlintDoc::~CQuarlintDoc() {
    if (!m_bClosed) {
        // Nobody ran Close (a test, or an end without an event loop): the settings and the power
        // still go as at every end, only without the pause, which has nothing left to protect.
        Close();
    }
    m_sequence.reset();
    DeleteData();
    // The link's own teardown follows with the members: first no more power notifications, then
    // the port closes and the bridge service gets the line back.
    if (m_services.power != nullptr) {
        m_services.power->Stop();
    }
}

void CQuarlintDoc::SetView(CQuarlintViewBase* view) {
    m_pView = view;
    m_registry.SetDataMap(view != nullptr ? view->m_pDataMap : nullptr);
}

void CQuarlintDoc::DropSequence() {
    if (m_sequence) {
        // The sequence may be running the step that got here: it stays alive until the next one is
        // dropped, and runs no further step.
        m_sequence->Stop();
        m_droppedSequence = std::move(m_sequence);
    }
}

CTimedSequence& CQuarlintDoc::NewSequence() {
    DropSequence();
    m_sequence = std::make_unique<CTimedSequence>(*m_services.clock);
    m_sequence->SetWakeRequest(m_services.wake);
    return *m_sequence;
}

bool CQuarlintDoc::OnNewDocument(std::function<void()> onReady) {
    if (m_bResetStarted) {
        return true;
    }
    m_bResetStarted = true;
    m_onReady = std::move(onReady);
    ResetExperiment();
    return true;
}

void CQuarlintDoc::PollTimedSteps() {
    if (m_sequence) {
        m_sequence->Poll();
    }
    if (m_exitDeadline) {
        m_exitDeadline->Poll();
    }
}

void CQuarlintDoc::ResetExperiment() {
    bool bridgeSettles = false;
    if (m_services.bridge->IsActive()) {
        m_session.SetBridgeWasActive();
        bridgeSettles = m_services.bridge->Notify(false);
    }
    m_services.frame->BeginWaitCursor();
    m_bWaitCursorShown = true;

    CLoggerPower& power = m_session.Power();
    CTimedSequence& reset = NewSequence();
    if (bridgeSettles) {
        reset.Pause(kBridgeSettleMs);
    }
    if (m_services.model.onHandheld) {
        reset
            .Then([&power] {
                power.SetLoggerPower(0);
                power.SetGpoLine8(1);
                power.SetGpoLine9(0);
            })
            .Pause(kLinePauseMs)
            .Then([&power] { power.SetLoggerPower(1); })
            .Pause(kLinePauseMs)
            .Then([&power] { power.SetGpoLine8(0); });
    } else {
        reset.Then([&power] { power.SetLoggerPower(1); });
    }
    reset.Pause(kPowerUpWaitMs).Then([this] { FinishReset(); });
    reset.Start();
}

void CQuarlintDoc::FinishReset() {
    m_session.SetDocument(*this);
    m_bOperationPending = 0;
    m_bSearchStarted = 0;
    m_bRunning = 0;
    m_bDataChanged = 0;
    m_globals.closeAllowed = true;
    m_pCurrentRun = nullptr;
    m_fileName.clear();
    m_projectWord = 0;
    m_livePollTicks = 0;
    m_bPreview = 0;

    for (int i = 0; i < kInputs; ++i) {
        auto channel = std::make_unique<CDataSet>();
        channel->SetArrays(nullptr, MakeFloatArray());
        m_channelPlots[i] = CPlotLine(channel.get());
        m_channelLines[i].m_pDataSet = channel.get();
        m_channelSets[i] = std::move(channel);
    }
    m_bRunRequested = 0;

    m_pDataRoot = std::make_unique<CDataNode>();
    m_pDerivedFolder = std::make_unique<CDataSet>();
    m_pSetupSheet = m_services.sensorDialogs->MakeSetupSheet("Setup", 0);
    m_pSetupSheet->m_pDocument = this;

    m_pGraphsFolder.reset();
    m_pEditedFolder = nullptr;
    m_pManualFitFolder = nullptr;
    m_bFormatSheetOpen = 0;
    m_bCommandsEnabled = 1;
    m_stopPresses = 0;
    m_bManualXAxis = 0;
    m_bSetupShown = 0;
    m_bAskingManualX = 0;
    m_bProgressOpen = 0;
    m_services.frame->EndWaitCursor();
    m_bWaitCursorShown = false;

    // A save that a kill cut short leaves the atomic writer's temporary file beside its target.
    RemoveLeftoverTemporaryFiles(GetAppFolder());
    RemoveLeftoverTemporaryFiles(GetDataFolder());
    LoadSettingsFile();
    ResetChannelLines(0);

    m_bReady = true;
    if (m_onReady) {
        m_onReady();
    }
}

void CQuarlintDoc::Close(std::function<void()> onClosed) {
    if (m_bClosed) {
        return;
    }
    m_bClosed = true;
    // A reset still under way is dropped: its data would be deleted at once. The settings were not
    // read yet then, so writing them would put the defaults over the user's file.
    DropSequence();
    if (m_bWaitCursorShown) {
        m_services.frame->EndWaitCursor();
        m_bWaitCursorShown = false;
    }
    if (m_bReady) {
        if (const auto saved = m_services.settings->SaveSettings(); !saved) {
            DebugPrintf("Can't save the settings: %s\n", saved.error().c_str());
        }
    }
    m_session.Power().SetLoggerPower(0);
    CTimedSequence& teardown = NewSequence();
    teardown.Pause(kLinePauseMs).Then([onClosed = std::move(onClosed)] {
        if (onClosed) {
            onClosed();
        }
    });
    teardown.Start();
}

void CQuarlintDoc::DeleteData() {
    m_pSetupSheet.reset();
    m_pCurrentRun = nullptr;
    m_pEditedFolder = nullptr;
    m_pManualFitFolder = nullptr;
    m_pDataRoot.reset();
    m_pGraphsFolder.reset();
    m_pDerivedFolder.reset();
    for (auto& line : m_channelLines) {
        line.m_pDataSet = nullptr;
    }
    for (auto& plot : m_channelPlots) {
        plot = CPlotLine();
    }
    for (auto& channel : m_channelSets) {
        channel.reset();
    }
}

void CQuarlintDoc::OnPowerResume() {
    // A file that can't be read leaves the settings in memory as they were, and their saved set-up
    // is still the one the logger must get again after the suspend.
    LoadSettingsFile();
    m_setup = m_services.settings->m_savedSetup;
    // The set-up comes from a file: one the logger could not take is not sent.
    if (!CLoggerOperations::IsSendableSetup(m_setup)) {
        DebugOutput("The saved set-up is not sent after the resume: it holds values no logger takes\n");
        return;
    }
    StartLoggerOperation(kOperationSendSetup);
}

void CQuarlintDoc::SetStatusText(const std::string& text) {
    m_services.frame->SetStatusText(0, text);
}

void CQuarlintDoc::BeginWaitCursor() {
    m_services.frame->BeginWaitCursor();
}

void CQuarlintDoc::EndWaitCursor() {
    m_services.frame->EndWaitCursor();
}
