/*
 * Starts the program in two stages, routes its commands to the document and takes everything down
 * in a fixed order. InitInstance settles which instance runs, then builds the frame, the document
 * on top of it and the view on top of both, and returns with the window shown but disabled.
 * OnDocumentReady runs later from the event loop, enables the window and opens the waiting files.
 * Until then m_ready is false and Activate queues the paths it is given. ExitInstance waits for
 * the document to close and must run before the destructor frees the objects.
 */
#include "app/QuarlintApp.h"

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/QuarlintView.h"
#include "app/SingleInstance.h"
#include "document/CommandRules.h"
#include "document/QuarlintDoc.h"
#include "document/QuarlintViewBase.h"
#include "graph/GraphViewBase.h"
#include "platform/AppPaths.h"
#include "platform/DebugOutput.h"
#include "document/ui/QtManualPrompts.h"
#include "platform/ui/LogindSuspendLock.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtPromptHandler.h"
#include "sensors/ui/QtSensorDialogs.h"
#include "platform/ui/QtWakeRequest.h"
#include "platform/ui/ScreenSaverInhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QFileInfo>

CQuarlintApp::CQuarlintApp(AppServices services) : m_services(std::move(services)) {}

CQuarlintApp::~CQuarlintApp() {
    // The view and its panes go before the document they show, the document before the window it
    // writes its status into.
    if (m_frame) {
        // takeCentralWidget gives up the frame's ownership, so the view is deleted here. Its
        // destructor still calls the document, which therefore has to be alive; left to the frame,
        // the view would outlive it.
        delete m_frame->takeCentralWidget();
        m_view = nullptr;
        m_frame->SetDocument(nullptr);
    }
    m_doc.reset();
    m_prompts.reset();
    m_frame.reset();
}

bool CQuarlintApp::InitInstance(const std::optional<std::string>& file) {
    // The file's path as this start sees it: the first instance has another working folder.
    if (file && !file->empty()) {
        // Started in /tmp/data, the argument run.dat becomes /tmp/data/run.dat. An empty argument
        // counts as no file.
        m_commandLineFile = QFileInfo(QString::fromStdString(*file)).absoluteFilePath().toStdString();
    }
    if (m_services.singleInstance) {
        m_instance = std::make_unique<CSingleInstance>();
        if (!m_instance->BecomePrimary()) {
            // An empty path asks for the window alone: Activate raises it and opens nothing.
            const QString path = m_commandLineFile ? QString::fromStdString(*m_commandLineFile) : QString();
            if (m_instance->HandOver(path)) {
                m_exitCode = 0;
            } else {
                DebugOutput("Quarlint is running already but did not answer.\n");
                m_exitCode = 1;
            }
            // Returns before a frame or document exists, so ExitInstance then has nothing to
            // close. The exit code is 0 if the running instance took the request and 1 if it did
            // not answer.
            return false;
        }
        connect(m_instance.get(), &CSingleInstance::Activated, this, &CQuarlintApp::Activate);
    }

    IDisplayActivity* display = m_services.display;
    if (display == nullptr) {
        m_ownDisplay = std::make_unique<CScreenSaverInhibitor>();
        display = m_ownDisplay.get();
    }
    ISuspendLock* suspendLock = m_services.suspendLock;
    // Stays null when the caller supplies a lock, so the suspend handler further down is set only
    // on a lock made here.
    CLogindSuspendLock* logind = nullptr;
    if (suspendLock == nullptr) {
        const QString& address = m_services.systemBusAddress;
        // Qt finds connections by name and hands back an existing one for a name in use, so the
        // address is part of the name to keep different buses apart.
        auto own = std::make_unique<CLogindSuspendLock>(
            address.isEmpty() ? QDBusConnection::systemBus()
                              : QDBusConnection::connectToBus(address, "system bus at " + address));
        logind = own.get();
        suspendLock = logind;
        m_ownSuspendLock = std::move(own);
    }
    // The settings pointer is dereferenced without a test, so it must not be null. The prompts and
    // dialogs that follow take the frame as their parent window and need it built first.
    m_frame = std::make_unique<CMainFrame>(*m_services.settings, m_services.model);
    m_prompts = std::make_unique<CQtPromptHandler>(m_frame.get());
    m_fileDialogs = std::make_unique<CQtFileDialogs>(m_frame.get());
    m_sensorDialogs = std::make_unique<CQtSensorDialogs>(m_frame.get());
    m_manualXPrompt = std::make_unique<CQtManualXValuePrompt>(m_frame.get());
    m_manualColumnPrompt = std::make_unique<CQtManualColumnPrompt>(m_frame.get());

    DocumentServices services;
    services.clock = m_services.clock;
    services.settings = m_services.settings;
    services.model = m_services.model;
    services.gpo = m_services.gpo;
    services.power = m_services.power;
    services.frame = m_frame.get();
    services.projectFile = m_services.projectFile;
    // The port moves out of m_services and on into the document, so InitInstance can build a
    // document from these services only once.
    services.port = std::move(m_services.port);
    services.fileDialogs = m_fileDialogs.get();
    services.sensorDialogs = m_sensorDialogs.get();
    services.shellOpen = &m_shellOpen;
    services.suspendLock = suspendLock;
    services.manualXPrompt = m_manualXPrompt.get();
    services.manualColumnPrompt = m_manualColumnPrompt.get();
    // The wake request is made before the document it polls, which is why the callback tests m_doc
    // each time it runs.
    services.wake = MakeQtWakeRequest(m_frame.get(), [this] {
        if (m_doc) {
            m_doc->PollTimedSteps();
        }
    });
    m_doc = std::make_unique<CQuarlintDoc>(std::move(services));
    m_frame->SetDocument(m_doc.get());
    if (logind != nullptr) {
        logind->SetSuspendRequestHandler([doc = m_doc.get()] { doc->OnSuspendRequested(); });
    }
    // The view registers itself with the document in its constructor, so the document must stand
    // first. setCentralWidget then passes ownership to the frame, and m_view is a plain pointer.
    m_view = new CQuarlintView(*m_doc, *display, m_frame.get());
    m_frame->setCentralWidget(m_view);
    m_frame->SetCommandHandler(kCommandAbout, [this] { OnAppAbout(); });
    m_frame->SetCommandHandler(kCommandExit, [this] { m_doc->OnExit(); });
    ConnectDocumentCommands();

    // Until the settings are read at the end of the power-up wait, a command that saves them would
    // put the defaults over the user's file: the window takes no input until then.
    m_frame->setEnabled(false);
    m_frame->show();
    m_frame->setWindowTitle("Quarlint");
    // The callback comes once the document's reset is through, which can be after this function
    // has returned; callers must run the event loop to get a usable window.
    m_doc->OnNewDocument([this] {
        // Out of the reset's last step: the first update and the file's open may show a message box,
        // whose event loop must not run inside the document's timed steps.
        QMetaObject::invokeMethod(
            this, [this] { OnDocumentReady(); }, Qt::QueuedConnection);
    });
    return true;
}

// Needs both the frame and the document. Button and menu ids that mean the same thing are listed
// separately with the same call, because the frame keeps one handler for each id.
void CQuarlintApp::ConnectDocumentCommands() {
    CQuarlintDoc& doc = *m_doc;
    struct Handler {
        int id;
        std::function<void()> run;
    };
    // When each is enabled and checked is the document's rule (CommandRule), not the frame's.
    const Handler handlers[] = {
        {kCmdRunStopButton, [&doc] { doc.OnRunStop(); }},
        {kCmdLoggerRun, [&doc] { doc.OnRunStop(); }},
        {kCmdLoggerStop, [&doc] { doc.OnStop(); }},
        {kCmdSetupButton, [&doc] { doc.OnSetup(); }},
        {kCmdLoggerSetup, [&doc] { doc.OnSetup(); }},
        {kCmdDownload, [&doc] { doc.OnDownload(); }},
        {kCmdRetrieveButton, [&doc] { doc.OnDownload(); }},
        {kCmdPreview, [&doc] { doc.OnPreview(); }},
        {kCmdSelectiveDownload, [&doc] { doc.OnSelectiveDownload(); }},
        {kCmdTimingWizard, [&doc] { doc.OnTimingWizard(); }},
        {kCmdCalibrateSensors, [&doc] { doc.OnCalibrateSensors(); }},
        {kCmdDefineSensors, [&doc] { doc.OnDefineNewSensors(); }},
        {kCmdAveraging, [&doc] { doc.OnAveraging(); }},
        {kCmdResetLogger, [&doc] { doc.OnResetLogger(); }},
        {kCmdDo2Info, [&doc] { doc.OnDo2CalibrationInfo(); }},
        {kCmdClearAll, [&doc] { doc.OnClearAll(); }},
        {kCmdFileOpen, [&doc] { doc.OnFileOpen(); }},
        {kCmdOpenButton, [&doc] { doc.OnFileOpen(); }},
        {kCmdFileSave, [&doc] { doc.SaveProjectFile(false); }},
        {kCmdSaveButton, [&doc] { doc.SaveProjectFile(false); }},
        {kCmdFileSaveAs, [&doc] { doc.SaveProjectFile(true); }},
        {kCmdExportCsv,
         [&doc] {
             // The graph is looked up each time the command runs, and without one the command does
             // nothing.
             if (CGraphViewBase* graph = doc.GetGraphView()) {
                 graph->ExportGraphCsv();
             }
         }},
        {kCmdImportCsv, [&doc] { doc.ImportCsv(); }},
        {kCmdViewGraph, [&doc] { doc.OnViewMode(kViewGraph); }},
        {kCmdViewTable, [&doc] { doc.OnViewMode(kViewTable); }},
        {kCmdViewMeters, [&doc] { doc.OnViewMode(kViewMeters); }},
        {kCmdViewWorkbook, [&doc] { doc.OnViewMode(kViewWorkbook); }},
        {kCmdSplit, [&doc] { doc.OnSplitPanes(); }},
    };
    for (const Handler& handler : handlers) {
        m_frame->SetCommandHandler(handler.id, handler.run);
    }
}

// The window is enabled before the first update, since a message box may come up from there on.
// The command line's file is opened ahead of those handed over by later starts.
void CQuarlintApp::OnDocumentReady() {
    m_frame->setEnabled(true);
    m_view->OnInitialUpdate();
    // A path that arrives while the first update shows a message box is still queued and is picked
    // up by the loop below; from here on Activate opens files directly.
    m_ready = true;
    if (m_commandLineFile) {
        m_doc->OpenProjectFile(*m_commandLineFile);
    }
    // The loop walks a local list, so m_pendingOpens is already empty if opening a file lets other
    // events in.
    const std::vector<std::string> pending = std::move(m_pendingOpens);
    m_pendingOpens.clear();
    for (const std::string& path : pending) {
        m_doc->OpenHandedOverFile(path);
    }
}

void CQuarlintApp::ExitInstance() {
    if (!m_doc) {
        return;
    }
    // The logger's power goes off and gets its pause before the port closes; the window is gone,
    // so nothing waits on it.
    QEventLoop closing;
    // Close may call back before it returns. Quitting a loop that is not yet running has no
    // effect, so without this flag exec would then wait for a quit that has already happened. The
    // callback writes to locals, so this function must not return before it has run.
    bool closed = false;
    m_doc->Close([&closing, &closed] {
        closed = true;
        closing.quit();
    });
    if (!closed) {
        closing.exec();
    }
}

void CQuarlintApp::OnAppAbout() {
    // Reads the logger information at the moment the box opens and needs a live document.
    CAboutDlg about(m_services.model, m_doc->m_session.GetStatus().m_builtInInfo, m_frame.get());
    about.exec();
}

void CQuarlintApp::Activate(const QString& path) {
    if (!m_frame) {
        return;
    }
    m_frame->show();
    // Clears the minimized bit and keeps the others: a maximized window that was minimized has
    // state 1 | 2 and becomes 2 | 8, maximized and active, instead of falling back to its normal
    // size.
    m_frame->setWindowState((m_frame->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_frame->raise();
    m_frame->activateWindow();
    if (path.isEmpty()) {
        return;
    }
    if (!m_ready) {
        // Paths are kept in order of arrival, and OnDocumentReady opens them in that order.
        m_pendingOpens.push_back(path.toStdString());
        return;
    }
    m_doc->OpenHandedOverFile(path.toStdString());
}

void CQuarlintApp::OnTerminationRequest() {
    // Without a document there is nothing to close, so the event loop is simply told to quit.
    // Otherwise the document runs the exit and is given the data folder's path.
    if (!m_doc) {
        QCoreApplication::quit();
        return;
    }
    m_doc->RequestUnattendedExit(DataFolderPath());
}
