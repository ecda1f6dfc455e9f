#pragma once

#include "logger/SerialPort.h"
#include "platform/HandheldModelQuery.h"
#include "platform/ui/QtShellOpen.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAppSettings;
class CMainFrame;
class CQtFileDialogs;
class CQtSensorDialogs;
class CQtManualXValuePrompt;
class CQtManualColumnPrompt;
class CQtPromptHandler;
class CQuarlintDoc;
class CQuarlintView;
class CSingleInstance;
class IClock;
class IDisplayActivity;
class IGpoDriver;
class IPowerNotifications;
class IProjectFileSaver;
class ISuspendLock;

// What the application is built with. The services are owned by the caller and must outlive the
// application; null ones take the machine's own (the steady clock, the GPO stand-in, no power
// notifications, the session's screen-saver inhibit, the platform's serial port).
struct AppServices {
    CAppSettings* settings = nullptr; // required; read from its file at the end of the reset
    HandheldModelFlags model = kDesktopModelFlags;
    const IClock* clock = nullptr;
    IGpoDriver* gpo = nullptr;
    IPowerNotifications* power = nullptr;
    IDisplayActivity* display = nullptr;
    IProjectFileSaver* projectFile = nullptr; // the save of the close question; none fails every save
    // The suspend lock of a run; none: logind's on the system bus, whose suspend requests open the
    // main view's suspend warning.
    ISuspendLock* suspendLock = nullptr;
    // The bus whose logind takes the place of the system bus's (a test's own); empty: the system bus.
    QString systemBusAddress;
    std::unique_ptr<CSerialPort> port;
    bool singleInstance = true; // a second start hands over to the first
};

// The application: one instance per application folder, the main window with its menus, toolbar
// and status bar, the one document and the main view, the About box, and the ends of the program.
//
// InitInstance makes the main window and shows it, titled "Quarlint", while the document powers the
// logger up; once the document stands, the main view's first update starts the timers and the
// project file named on the command line is opened. A later start of the program hands its file
// over: the window is raised and opens it. UI thread only.
class CQuarlintApp final : public QObject {
    Q_OBJECT
public:
    explicit CQuarlintApp(AppServices services);
    ~CQuarlintApp() override;
    CQuarlintApp(const CQuarlintApp&) = delete;
    CQuarlintApp& operator=(const CQuarlintApp&) = delete;

    // The start-up, with the file of the command line (relative to the working folder, or none).
    // False when another instance took the start over (or did not answer); this one then ends with
    // ExitCode.
    bool InitInstance(const std::optional<std::string>& file = std::nullopt);
    [[nodiscard]] int ExitCode() const { return m_exitCode; }
    // The document's teardown after the window has closed: the settings are written, the logger's
    // power goes off and its pause is waited for in an event loop of its own.
    void ExitInstance();

    // The About box, modal.
    void OnAppAbout();
    // A later start asked for the window, with its file (empty: none): the window comes to the
    // front and opens the file (at once, or when the document stands).
    void Activate(const QString& path);
    // SIGTERM or SIGINT: the program ends through the close path without asking anyone.
    void OnTerminationRequest();

    [[nodiscard]] CMainFrame* Frame() const { return m_frame.get(); }
    [[nodiscard]] CQuarlintView* View() const { return m_view; }
    [[nodiscard]] CQuarlintDoc* Document() const { return m_doc.get(); }
    [[nodiscard]] CSingleInstance* Instance() const { return m_instance.get(); }

private:
    void OnDocumentReady();
    // The handlers of the Files, Logger and view commands, on the document.
    void ConnectDocumentCommands();

    AppServices m_services;
    std::unique_ptr<IDisplayActivity> m_ownDisplay;
    std::unique_ptr<ISuspendLock> m_ownSuspendLock;
    std::unique_ptr<CSingleInstance> m_instance;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CQtPromptHandler> m_prompts;
    std::unique_ptr<CQtFileDialogs> m_fileDialogs;
    std::unique_ptr<CQtSensorDialogs> m_sensorDialogs;
    std::unique_ptr<CQtManualXValuePrompt> m_manualXPrompt;
    std::unique_ptr<CQtManualColumnPrompt> m_manualColumnPrompt;
    CQtShellOpen m_shellOpen;
    std::unique_ptr<CQuarlintDoc> m_doc;
    CQuarlintView* m_view = nullptr; // the frame's central widget
    std::optional<std::string> m_commandLineFile;
    std::vector<std::string> m_pendingOpens; // handed over before the document stood
    bool m_ready = false;
    int m_exitCode = 0;
};
