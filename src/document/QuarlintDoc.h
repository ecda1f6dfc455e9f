#pragma once

#include "data/DataNode.h"
#include "data/DataSeries.h"
#include "data/DataSet.h"
#include "data/DataSetRegistry.h"
#include "data/PlotLine.h"
#include "data/PlotLineInfo.h"
#include "data/TableLayout.h"
#include "document/CommandRules.h"
#include "files/ProjectFileSaver.h"
#include "format/LoggerKind.h"
#include "graph/GraphHost.h"
#include "logger/LinkHost.h"
#include "logger/LoggerLink.h"
#include "platform/GpoDriver.h"
#include "platform/HandheldModelQuery.h"
#include "platform/TimedSequence.h"
#include "sensors/DownloadProgressBase.h"
#include "sensors/SetupDialogBase.h"
#include "settings/ExperimentSetup.h"
#include "views/DataTreeHost.h"
#include "views/TableHost.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class CAppSettings;
class CGraphViewBase;
class CLoggerOperations;
class CManualColumnPrompt;
class CManualXValuePrompt;
class CRunLifecycle;
class ISuspendLock;
class CMainFrameBase;
class CSavedGraph;
class CQuarlintViewBase;
class CSensorDialogs;
class IClock;
class IWallClock;
class IDataMapView;
class IFileDialogs;
class IShellOpen;
class IMetersView;
class IPowerNotifications;
class ITableView;
class IVideoView;
class IProjectFileSaver;
class ISetupHost;
class IUsbBridgeService;
struct ProjectContent;
struct ProjectSource;

// What the document is built with. Every service is owned by the caller and must outlive the
// document. Null members take the application's own: the steady clock, the absent bridge service,
// no power notifications, a serial port of the platform, the platform's wall clock, no file dialogs
// (every one counts as cancelled), no shell open, the document's own project-file save, and
// objects of the document's own: a settings object with its file in the application folder, a GPO
// stand-in, widgetless sensor dialogs and a windowless frame.
struct DocumentServices {
    const IClock* clock = nullptr;
    CAppSettings* settings = nullptr;              // main's; read from its file at the end of the reset
    HandheldModelFlags model = kDesktopModelFlags; // the machine, as main detected it
    IGpoDriver* gpo = nullptr;
    IUsbBridgeService* bridge = nullptr;
    IPowerNotifications* power = nullptr;
    CSensorDialogs* sensorDialogs = nullptr;
    CMainFrameBase* frame = nullptr;
    IProjectFileSaver* projectFile = nullptr; // the save of the save questions; none: the document's own
    IFileDialogs* fileDialogs = nullptr;      // the open-file and save-file dialogs
    IShellOpen* shellOpen = nullptr;          // opens an exported CSV file with the desktop's program
    const IWallClock* wallClock = nullptr;    // the local time of proposed file names and the set-up
    std::unique_ptr<CSerialPort> port;        // taken over by the logger link
    // Handed to the reset's and the teardown's timed sequences: asks the event loop to call
    // PollTimedSteps after the given milliseconds. Without one, the owner polls.
    CTimedSequence::WakeRequest wake;
    // The free memory in bytes that the memory guard reads; none reads the machine's (GetFreeMemory).
    std::function<std::uint64_t()> freeMemory;
    // The suspend lock held while the logger records; none: the machine has none.
    ISuspendLock* suspendLock = nullptr;
    // The manual X value question; none skips every value.
    CManualXValuePrompt* manualXPrompt = nullptr;
    // The title and unit of a manual column; none answers Cancel.
    CManualColumnPrompt* manualColumnPrompt = nullptr;
};

// The state that the program keeps beside the document and that its parts share: the low-memory
// mark, the progress window, the exit and close flags, the logger model of the last sensor-table
// refresh and whether a shown data series carries annotations. One set per document, so that
// several documents can live side by side in tests.
struct DocumentGlobals {
    bool lowMemory = false; // a start was refused for memory; cleared by a clear with memory to spare
    std::unique_ptr<CDownloadProgressBase> progressDialog; // the download progress window, or none
    bool exitRequested = false;                            // Exit was asked for while a run was on
    bool closeAllowed = true;    // the main window may close now; false from a run's start to its end
    bool unattendedExit = false; // the program is ending on a signal: nobody can be asked
    std::uint16_t lastLoggerModel = 0;
    bool annotationsExist = false;
};

// The one document of the application: the hub through which every command, logger event and view
// reaches the experiment data. It owns the data tree, the computed-data and "Graphs" folders, the
// eight channel data sets, the line settings of the X axis and the inputs, and the modeless Setup
// sheet. Everything runs on the UI thread.
//
// Life: construction builds the members; OnNewDocument runs the experiment reset once. The reset
// powers the logger up and waits for it as a timed sequence (the window keeps running); the data
// members exist once IsReady() is true. Close runs the teardown's power-off and pause; destruction
// then deletes the data.
class CQuarlintDoc : public ILinkHost,
                     public IGraphHost,
                     public ITableHost,
                     public IDataTreeHost,
                     public IProjectFileSaver {
public:
    static constexpr int kInputs = 8;
    static constexpr std::int32_t kMaxRunSeries = 100;

    explicit CQuarlintDoc(DocumentServices services = {});
    ~CQuarlintDoc() override;
    CQuarlintDoc(const CQuarlintDoc&) = delete;
    CQuarlintDoc& operator=(const CQuarlintDoc&) = delete;

    // --- Life -----------------------------------------------------------------------------------
    // The main view, once it exists (not owned).
    // The data map's pane becomes the registry's.
    void SetView(CQuarlintViewBase* view);
    [[nodiscard]] CQuarlintViewBase* GetView() const { return m_pView; }
    // Starts the experiment reset, then reads the settings file and resets the line settings;
    // onReady is called once all of it has run. Returns true. A second call does nothing.
    bool OnNewDocument(std::function<void()> onReady = {});
    [[nodiscard]] bool IsReady() const { return m_bReady; }
    // Runs the steps of the reset or the teardown whose pause has run out.
    void PollTimedSteps();
    // The teardown's first part: writes the settings file, switches the logger's power off and,
    // 100 ms later, calls onClosed. The rest (deleting the data, ending the link) is the destructor's.
    void Close(std::function<void()> onClosed = {});

    // A modified flag that nothing in the save questions reads (they read m_bDataChanged).
    [[nodiscard]] bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    [[nodiscard]] DocumentGlobals& Globals() { return m_globals; }
    [[nodiscard]] CAppSettings& Settings() { return *m_services.settings; }
    [[nodiscard]] CMainFrameBase& Frame() { return *m_services.frame; }
    [[nodiscard]] CSensorDialogs& SensorDialogs() { return *m_services.sensorDialogs; }
    [[nodiscard]] const HandheldModelFlags& ModelFlags() const { return m_services.model; }
    // The logger the machine has; it chooses the sample intervals of the rate codes.
    [[nodiscard]] LoggerKind GetLoggerKind() const override { return LoggerKindOf(m_services.model); }

    // The save that the save questions use (not owned; null: none, so every save fails). The
    // document's own SaveProjectFile unless the services named another.
    void SetProjectFileSaver(IProjectFileSaver* saver) { m_services.projectFile = saver; }

    // --- Project file ---------------------------------------------------------------------------
    // The tree, computed-data folder and "Graphs" folder, the settings' view words and
    // m_projectWord, as the project file's writer takes them. Valid while the data stays as it is.
    [[nodiscard]] ProjectSource GetProjectSource() const;
    // Takes over a project that was read for this document: its folders become children of the
    // root and its computed series children of the computed-data folder, each registered as the
    // document's makers register their own (the registry's list and colour cycle, with the file's
    // colours kept; its tracker; the data map); its saved graphs go through AddSavedGraph; the last
    // folder becomes the current run; the named folders, the stored rate code, the table layout's
    // rate code, the X-axis time unit, the video file, the annotations flag, the settings' view
    // words and m_projectWord are taken where the file had them. The root and the computed-data
    // folder must exist (after the reset).
    void TakeProjectContent(ProjectContent&& content);

    // --- File commands (QuarlintDocFiles.cpp) ----------------------------------------------------
    // Project files live in the data folder "Quarlint Data" (GetDataFolder) as "*.wqd"; m_fileFolder
    // and m_fileName name the current one. Every write replaces its file atomically and every read
    // is whole before the document changes, so a failed or cancelled command keeps both the file and
    // the data as they were. The file dialogs are the services' (none: cancelled).

    // "Files > Save File" (saveAs false) and "Files > Save As...". Refused during a run (status text).
    // Without a current file the name "Quarlint <date and time>.wqd" in the data folder is proposed
    // and the save dialog shown; the chosen name gets the extension ".wqd". Without saveAs and with a
    // current file it writes that file. True when the file was written; on a failed write "Cannot
    // save file" is shown.
    bool SaveProjectFile(bool saveAs) override;
    // Whether "Save File" and "Save As..." are enabled.
    [[nodiscard]] bool IsSaveFileEnabled() const { return m_bDataChanged != 0 && m_bRunning == 0; }
    [[nodiscard]] bool IsSaveAsEnabled() const { return m_bRunning == 0; }
    // "Files > Open File...": refused during a run; asks to save changed data; the open dialog in
    // the data folder; the chosen file is read whole and only then replaces the data. A file that
    // cannot be read shows "Cannot open file: <path>" and keeps the document and its file name.
    void OnFileOpen();
    // Reads m_fileFolder + m_fileName into the cleared document and refreshes the views; nothing
    // without a name. A failed read shows "Cannot open file: <path>" and changes nothing.
    void LoadCurrentProjectFile();
    // Opens the project file named on the command line into the fresh document (a relative path is
    // taken from the working folder). False, after "Cannot open file", when it cannot be read; the
    // document then has no file name and no data of it.
    bool OpenProjectFile(std::string path);
    // Writes the data series to a CSV file chosen in the save dialog (data folder, "*.csv") and opens
    // it with the desktop's program. A time column first when withTime and the first entry is a data
    // series. False when the dialog is cancelled, the list is empty or the write fails ("Cannot save
    // file"; an old file of that name stays whole).
    bool ExportCsv(std::span<CDataSet* const> sets, bool withTime) override;
    // "Files > Import CSV file": a CSV file chosen in the open dialog becomes a new folder of data
    // series named by its path, one per data column, with the sampling rate of its time steps.
    // Cancelled dialogs and questions, an empty file or a header without a comma import nothing
    // silently; a file beyond the reader's limits shows "Cannot open file: <path>" with the reason.
    // Either the whole file is imported or nothing.
    void ImportCsv();

    // --- Data factories, current run, clear and delete -----------------------------------------
    // A new folder whose parent is the root; the caller puts it where it belongs.
    [[nodiscard]] std::unique_ptr<CDataSet> CreateFolder(std::string name);
    // The name for a new run folder: "Exp. " and the logger's experiment index + 1.
    [[nodiscard]] std::string CreateRunName() const;
    // A new data series in params.folder (which takes it over and must not be null), listed in the
    // registry and shown in the data map under its folder unless in preview. Its sensor range comes
    // from the sensor number and quantity (params.rangeMin and rangeMax are not read): 9999999 to
    // -9999999 for sensor 255; else 0.15 times the display range of the quantity (the first one for
    // a quantity below 0), the quantity's range divided by UnitFactor(0, unit prefix). Null when
    // there is no folder.
    CDataSeries* CreateDataSet(DataSeriesParams params, std::int16_t quantity) override;
    // Makes run the current run folder (none: no run); a change resets the graph's X range and
    // autoscales it.
    void SetCurrentRun(CDataSet* run);
    [[nodiscard]] CDataSet* GetCurrentRun() const override { return m_pCurrentRun; }
    [[nodiscard]] bool IsPreview() const override { return m_bPreview != 0; }
    // "Files > Clear All": deletes every folder, series and saved graph, empties the views and
    // forgets the file name. With askSave and changed data, asks whether to save first; Cancel or a
    // failed save keeps everything. False, with nothing changed, when the data was kept or a run is on.
    bool ClearData(bool askSave);
    // Deletes a folder or data series with everything under it. Nothing for null or a protected
    // node; refused with a warning while a saved graph shows the set or a series in it. With askSave and
    // changed data, asks whether to save first; Cancel or a failed save keeps it. Every pointer to a deleted
    // node is dropped (the registry's tracker tells the panes).
    void DeleteDataSet(CDataSet* set, bool askSave);
    // Deletes the preview run folders with their series.
    void DeletePreviewRuns();
    // The protected "Manual curve fit" folder, a child of the root.
    void CreateManualFitFolder();
    // Files a saved graph (taken over) in the "Graphs" folder, which is made when missing; during a
    // preview it is dropped.
    void AddSavedGraph(std::unique_ptr<CSavedGraph> graph);
    // Shows a saved graph on the graph and in the table (at most its first eight lines), or with
    // null hides the saved graph that is shown.
    void ShowSavedGraph(CSavedGraph* graph);
    // The display settings of the X axis and the inputs as after a start (bank 0 is the only one).
    void ResetChannelLines(int bank);
    // The X axis's time unit from the rate of a data set's recording; the X-axis title follows.
    void UpdateTimeUnitFromRun(const CDataSet& run);
    // The line that meter i shows: channel plot i when no run is on, else the graph's plot i.
    [[nodiscard]] CPlotLine GetMeterLine(int i) const;
    // The plot lists of the main view.
    void FillGraphPlotList() override;
    void FillPlotLists(bool sensorsWanted);
    void ApplyPlotListSelection();
    void SelectPlotInList(const CDataSet* set) override;
    void SelectPlotInListByIndex(std::int32_t i);
    // The label of a data series in the plot lists: "<parent>-<name> (<prefix><unit>)".
    [[nodiscard]] std::string PlotListLabel(const CDataSet& series) const;
    // The label of a logger input: its sensor's first quantity, "<name> (<prefix><unit>)".
    [[nodiscard]] std::string InputPlotListLabel(int input) const;

    // The machine asks to suspend while the suspend lock is held: the view's suspend warning opens.
    // Where the suspend cannot be cancelled, the run is stopped at once (the first press of Stop),
    // so that its samples are kept; the end of the run then lets the lock go and the machine sleeps.
    void OnSuspendRequested();

    // A resume notification, on the UI thread: reads the settings file again and takes its saved
    // set-up as the set-up to send.
    void OnPowerResume();

    // --- Exit and close (QuarlintDocExit.cpp) --------------------------------------------------
    // "Files > Exit": while the window may close, asks it to close (its close question follows);
    // otherwise the exit sequence. The logger's power goes off when the window has closed, in Close.
    void OnExit();
    // Remembers the exit. With no run on, or no logger, allows the close and asks the window to
    // close; otherwise queues a stop (unless the download progress window is open), and the window
    // is asked to close when the logger confirms the end of the run.
    void ExitSequence();
    // A request to close the main window (its close button, Exit, the end of the session): true
    // when it may close now. While a run is on the exit sequence runs and the window stays. Else,
    // with changed data, asks "Data has changed. Do you want to save the changes?": Yes closes only
    // when the save worked, No closes, Cancel keeps the window, the data and no remembered exit.
    // During an unattended exit nobody is asked: changed data is kept in a recovery file instead.
    // A request while the question is open is refused.
    [[nodiscard]] bool QueryCloseMainWindow();
    void CloseIfExitRequested() override;
    // An exit that nobody can be asked about (the signals that end a session, or a kill). During a
    // run the exit sequence stops it and the window closes when the logger confirms the end, or
    // kUnattendedStopWaitMs later at the latest, the run then ending without the confirmation; a
    // second request closes at once. Changed data is written to a new project file
    // "Quarlint <date and time>.wqd" in recoveryFolder (made when missing) instead of the save
    // question; the path, or why it failed, goes to the debug output.
    void RequestUnattendedExit(std::string recoveryFolder);
    static constexpr std::uint64_t kUnattendedStopWaitMs = 5000;

    // --- A second start (QuarlintDocShell.cpp); the command line is OpenProjectFile's -----------
    // A project file that a second start of the program handed over: refused with the status text
    // during a run, and kept out by the save question's Cancel; otherwise the data is cleared and
    // the file read as OpenProjectFile does.
    bool OpenHandedOverFile(const std::string& path);

    // --- Files, Logger and view commands (QuarlintDocCommands.cpp) ------------------------------
    // What the commands' enable and check rules read (CommandRule), as of now.
    [[nodiscard]] CommandContext GetCommandContext() const;
    // The view commands: the main view's mode 1 to 5 (graph, table, meters, data tree, workbook).
    void OnViewMode(std::int32_t mode);
    // The split button: the video beside the data tree, or the tree alone.
    void OnSplitPanes();
    // "Files > Clear All": the data goes after the save question; Cancel keeps it and the file name.
    void OnClearAll();
    // After the Preferences dialog's OK: the sensor types are rebuilt for the preferred counter and
    // units, with the logger's A/D resolution, sorted, and the sensors taken as newly identified.
    void OnPreferencesAccepted();
    // Whether "Calibrate Sensors" takes a sensor number: never the sensors without a calibration,
    // and the counter (33) only while it counts volume.
    [[nodiscard]] static bool IsCalibratableSensor(int sensor, std::int16_t counterSensor);
    // "Logger > Calibrate Sensors": the sensor chooser, then the calibration dialog, which saves
    // the calibration on OK; a sensor without one is refused with "This sensor cannot be calibrated."
    void OnCalibrateSensors();
    // "Logger > Define New Sensors": operation 10, whose dispatch runs DefineSensors.
    void OnDefineNewSensors();
    // The user-sensor dialog; on OK the sensor tables are rebuilt, the external logger gets the
    // user sensors, and the file is written ("Cannot save file" when it cannot be).
    void DefineSensors();
    // "Logger > Averaging": operation 16.
    void OnAveraging();
    // "Logger > DO2 calibration info": the dissolved-oxygen table, modal.
    void OnDo2CalibrationInfo();

    // --- The Setup sheet (QuarlintDocSetup.cpp) -------------------------------------------------
    // "Logger > Setup" and the toolbar's Setup button: asks the logger for its status (operation 12)
    // and shows the Setup sheet once it has answered.
    void OnSetup();
    // Operation 12: fills the sheet from the logger's status and shows it, modeless; the commands
    // are off while it is up. Nothing while it is shown already.
    void ShowSetupSheet();
    // The sheet's OK: the set-up is checked against what the logger's set-up frame can carry (a
    // refusal is told in a warning, and nothing is taken or sent), stored as m_setup and sent as
    // operation 2; the commands come back. False when refused.
    bool ApplySetup();
    // The sheet was closed without OK: the commands come back.
    void OnSetupSheetClosed();
    // Enables or disables the main frame's command bar (its menus).
    void EnableMenuBar(bool enable);
    [[nodiscard]] bool IsSetupSheetVisible() const override;

    // --- Logger operations (LoggerOperations.h) -------------------------------------------------
    // An operation on the logger (LoggerOperation): the logger's status is asked for, and its answer
    // dispatches the operation at the next tick of timer 6.
    void StartLoggerOperation(std::int16_t operation);
    void OnLoggerTick();
    // The Run/Stop button and the Logger menu's Run item; the Logger menu's Stop item.
    void OnRunStop();
    void OnStop();
    // Logger > Preview, and the set-up of a preview's start (true) and end (false).
    void OnPreview();
    void SendPreviewSetup(bool start);
    // Logger > Download and Logger > Selective Download, behind the memory guard.
    void OnDownload();
    void OnSelectiveDownload();
    // Logger > Timing Wizard.
    void OnTimingWizard();
    // Logger > Reset Logger.
    void OnResetLogger();
    // Timer 7: asks for live values for the meters while no run is on.
    void PollLiveValues();
    // The download progress window: 5 opens it with a total, 3 shows progress, 1 closes it.
    void UpdateProgressWindow(std::int16_t action, std::int32_t value) override;
    // The X axis's time unit from the logger's rate; the X-axis title follows.
    void UpdateTimeUnitFromLogger();
    void SetFileNameText(const std::string& text);

    // --- A run's start, live data and end (RunLifecycle.h) --------------------------------------
    void OnRunStarted(std::uint8_t kind) override;
    void RefreshViewsIfDue() override;
    void UpdateLiveChannels() override;
    void AskManualXValue() override;
    void OnExperimentEnded() override;

    // --- What the link asks of the document ---
    void SetStatusText(const std::string& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    [[nodiscard]] bool IsRunning() const override { return m_bRunning != 0; }
    // The link's status-query timer, which the main view owns.
    bool StartStatusTimer() override;
    void StopStatusTimer() override;
    // Whether the USB-to-serial bridge service holds the logger's line.
    [[nodiscard]] bool IsUsbComServiceActive() const;
    // The link rebuilt its sensor types: CopyChannelUnitPrefixes.
    void OnSensorTablesRefreshed() override;
    // Each channel line of an input in use shows its values in the unit prefix of the first quantity
    // of the input's sensor type.
    void CopyChannelUnitPrefixes();
    void OnLoggerStatus(int refresh) override;
    void OnSensorsIdentified() override;
    void OnLoggerRateChanged() override;
    void SendLiveSetup(bool keepSensors) override;
    void SendSetupWithoutSensors() override;
    void ShowTimingWizard() override;
    void LockSuspend() override;
    void DrawBusyIcon() override;
    void StartRunChecked() override;
    [[nodiscard]] bool IsManualXAxis() const override { return m_bManualXAxis != 0; }
    [[nodiscard]] bool AreMetersShown() const override;
    void RestartLivePoll() override { m_livePollTicks = 0; }
    void SearchAgain() override { m_bSearchStarted = 0; }
    void ClearManualXAxis() override { m_bManualXAxis = 0; }
    void SaveSetupToSettings() override;
    // The experiment chooser and the averaging dialog, through the sensor dialogs.
    bool SelectExperiment(int& experiment) override;
    bool ChooseAveraging(int& level) override;
    [[nodiscard]] std::uint64_t FreeMemoryBytes() const override { return FreeMemory(); }
    [[nodiscard]] bool IsLowMemory() const override { return m_globals.lowMemory; }
    void SetLowMemory() override { m_globals.lowMemory = true; }

    // What the document's collaborators are built with.
    [[nodiscard]] const IClock& Clock() const { return *m_services.clock; }
    [[nodiscard]] IProjectFileSaver* ProjectFileSaver() const { return m_services.projectFile; }
    [[nodiscard]] std::uint64_t FreeMemory() const;
    [[nodiscard]] ISuspendLock& SuspendLock() const;
    [[nodiscard]] CManualXValuePrompt& ManualXPrompt() const;
    [[nodiscard]] CManualColumnPrompt& ManualColumnPrompt() const { return *m_services.manualColumnPrompt; }
    [[nodiscard]] IMetersView* Meters() const;

    // --- What the graph asks of the document ---
    [[nodiscard]] std::int32_t GetGraphChangeLevel() const override { return m_graphChangeLevel; }
    void SetGraphChangeLevel(std::int32_t level) override { m_graphChangeLevel = level; }
    [[nodiscard]] std::uint8_t GetLastRunKind() const override { return m_lastRunKind; }
    [[nodiscard]] bool IsLoggerConnected() const override { return m_session.IsConnected(); }
    [[nodiscard]] std::int16_t GetLoggerRateCode() const override { return m_session.GetRateCode(); }
    [[nodiscard]] std::string GetXLineTimeTitle() const override { return m_xLine.m_caption; }
    [[nodiscard]] std::int16_t GetXLineTimeUnit() const override { return m_xLine.m_displayPrefix; }
    void SetXAxisTitle(const std::string& title) override { m_xAxisTitle = title; }
    [[nodiscard]] std::string GetXAxisTitle() const override { return m_xAxisTitle; }
    [[nodiscard]] std::int16_t GetXLineDecimals() const override { return m_xLine.m_decimals; }
    [[nodiscard]] std::int16_t GetXLineExponentForm() const override { return m_xLine.m_scientific; }
    // The link does not report a logger that keeps its samples during a run yet.
    [[nodiscard]] bool IsLiveDataOff() const override { return false; }
    void SetDataItemImage(const CDataSet& set, std::int32_t image) override;
    void EnableSmoothingCommands() override;
    void SetAnnotationsExist(bool exist) override { m_globals.annotationsExist = exist; }
    [[nodiscard]] CDataSetTracker& GetDataSetTracker() override { return *m_registry.GetTracker(); }
    // For the graph's crop (QuarlintDocGraph.cpp).
    void ResetTable() override;
    [[nodiscard]] CDataSet* GetNamedFolder(const std::string& name) override;
    void ShowDataNode(CDataNode* node) override;

    // --- What the table and the data tree ask of the document (QuarlintDocViews.cpp) ---
    [[nodiscard]] CTableLayout& GetTableLayout() override { return m_tableLayout; }
    [[nodiscard]] std::int16_t GetDataRateCode() const override { return m_session.GetStoredRateCode(); }
    [[nodiscard]] RateDescriptor GetRunRate(const CDataSet& run) const override;
    [[nodiscard]] const CDataSet* GetManualXTarget() const override;
    [[nodiscard]] CGraphViewBase* GetGraphView() const override { return Graph(); }
    void SetDataChanged() override { m_bDataChanged = 1; }
    void ShowTreeNode(CDataNode* node) override;
    void HideTreeNode(CDataNode* node) override;
    [[nodiscard]] bool IsTreeNodeDisplayed(const CDataNode* node) const override;
    [[nodiscard]] bool CanDeleteTreeNode(const CDataNode* node) const override;
    void DeleteTreeNode(CDataNode* node) override;
    void CreateGraphsFolder() override { EnsureGraphsFolder(); }
    void CreateEditedDataFolder() override;
    // A folder: it becomes the current run, and its data series replace the graph's plots and the
    // table's columns, in their order. A data series that is not shown: its folder becomes the
    // current run and the series joins the graph and the table. Then, for either, the table and the
    // graph repaint in full, the X axis takes the node's time unit, the plot lists are refilled and
    // the graph change level rises to at least 3.
    void ShowNode(CDataNode* node) override;
    // A folder's data series, or a shown data series, leave the graph and the table; the saved graph
    // that the graph shows leaves the graph. Also while commands are disabled.
    void HideNode(CDataNode* node);

    // The panes through the main view; null until they exist.
    [[nodiscard]] CGraphViewBase* Graph() const;
    [[nodiscard]] IDataMapView* DataMap() const;
    [[nodiscard]] ITableView* Table() const;
    [[nodiscard]] IVideoView* Video() const;

private:
    // The services the caller left out. Built first and destroyed last: the link holds a reference
    // to the GPO driver.
    struct OwnServices;
    std::unique_ptr<OwnServices> m_own;
    DocumentServices m_services;

public:
    // --- State that the views, the dialogs and the link share with the document -----------------
    CQuarlintViewBase* m_pView = nullptr;
    CLoggerLink m_session;
    CDataSetRegistry m_registry;
    std::unique_ptr<CDataNode> m_pDataRoot;
    std::unique_ptr<CDataSet> m_pDerivedFolder;
    std::unique_ptr<CDataSet> m_pGraphsFolder; // parent is the root, but not among its children
    CDataSet* m_pEditedFolder = nullptr;       // a child of the root
    CDataSet* m_pManualFitFolder = nullptr;    // a child of the root
    std::unique_ptr<SetupDialogBase> m_pSetupSheet;
    std::int32_t m_bSearchStarted = 0;
    std::int32_t m_bOperationPending = 0;
    std::int32_t m_bDataChanged = 0;
    ExperimentSetup m_setup{};
    std::int32_t m_bRunning = 0;
    std::int32_t m_bProgressOpen = 0;
    CTableLayout m_tableLayout;
    std::string m_fileName;
    std::string m_fileFolder; // the folder of m_fileName, with its trailing '/'
    std::array<CDataSeries*, kMaxRunSeries> m_runSeries{};
    std::int16_t m_runSeriesCount = 0;
    CPlotLineInfo m_xLine;
    std::array<CPlotLineInfo, kInputs> m_channelLines;
    std::int16_t m_channelLineCount = 0;
    CDataSet* m_pCurrentRun = nullptr;
    std::uint32_t m_projectWord = 0;
    std::int32_t m_livePollTicks = 0;
    std::int32_t m_bRunRequested = 0;
    std::int32_t m_bPreview = 0;
    std::int32_t m_bSetupShown = 0;
    std::int32_t m_graphChangeLevel = 0;
    std::int32_t m_bFormatSheetOpen = 0;
    std::int32_t m_bCommandsEnabled = 0;
    std::uint8_t m_lastRunKind = 0;
    std::array<CPlotLine, kInputs> m_channelPlots;
    std::array<std::unique_ptr<CDataSet>, kInputs> m_channelSets;
    std::string m_videoFile;
    std::int32_t m_bManualXAxis = 0;
    CDataSeries* m_pManualXSet = nullptr;
    std::int32_t m_bAskingManualX = 0;
    std::int32_t m_stopPresses = 0;
    std::string m_xAxisTitle; // built by the graph from the X data series or the time title
    // The logger operation under way and the run's views (LoggerOperations.h, RunLifecycle.h).
    std::int32_t m_bRefreshDue = 0;      // set every 100 ms by timer 8; the next refresh clears it
    std::int16_t m_operationTicks = 0;   // ticks of timer 6 since the operation started
    std::int16_t m_pendingOperation = 0; // LoggerOperation
    std::int32_t m_bStatusAnswered = 0;  // the logger's status came since the operation started
    std::int32_t m_bStatusRequested = 0; // 0: the operation had to start the search instead
    std::int32_t m_bClearMemory = 0;     // the logger's memory is cleared before the next set-up
    // Control level per trigger source for trigger type 4; -1 for none. The trigger dialog writes it.
    std::array<std::int32_t, 4> m_controlLevels{-1, -1, -1, -1};
    std::int32_t m_savedSamplesIndex = 0; // the samples index a preview replaces and its end restores
    std::string m_manualXName;            // the manual X data series' name and unit
    std::string m_manualXUnit;

private:
    // The file commands' shared steps.
    [[nodiscard]] CDateTimeValue LocalNow() const;
    [[nodiscard]] std::optional<std::string> ChooseFile(bool save, const char* filter, const char* pattern,
                                                        std::string fileName);
    // Refreshes the views after a project was opened and shows paneText in the file pane.
    void ShowOpenedProject(const std::string& paneText, bool atStart);
    bool SaveProjectFileAs(const std::string& chosen);

    void ResetExperiment();
    void FinishReset();
    // Reads the settings file; a file that could not be used and was kept aside is named in the
    // status bar.
    void LoadSettingsFile();
    void DeleteData();
    // Asks "Data has changed. Do you want to save the changes?" when the data changed: true to go
    // on (No, or Yes and a save that worked), false to keep the data (Cancel, or a failed save).
    [[nodiscard]] bool AgreeToLoseChanges();
    void EnsureGraphsFolder();
    // A protected folder in the root, with its data-map image.
    CDataSet* AddProtectedFolder(std::string name, std::int32_t image);
    void ShowRun(CDataSet& run);
    void ShowSeries(CDataSet& series);
    // Whether a saved graph shows the node or a series under it.
    [[nodiscard]] bool IsShownInSavedGraph(const CDataNode& node) const;
    void DataSetDestroyed(const CDataSet& gone);
    // Writes changed data to a new project file in the recovery folder (see RequestUnattendedExit).
    void KeepUnsavedDataForRecovery();
    [[nodiscard]] CTimedSequence& NewSequence();
    void DropSequence();

    DocumentGlobals m_globals;
    std::unique_ptr<CLoggerOperations> m_operations;
    std::unique_ptr<CRunLifecycle> m_runs;
    std::unique_ptr<CTimedSequence> m_sequence; // the reset's, then the teardown's
    std::unique_ptr<CTimedSequence> m_droppedSequence;
    std::unique_ptr<CTimedSequence> m_exitDeadline; // an unattended exit's wait for the end of the run
    std::string m_recoveryFolder;
    bool m_bCloseQuestionOpen = false;
    std::function<void()> m_onReady;
    bool m_bModified = false;
    bool m_bReady = false;
    bool m_bWaitCursorShown = false;
    bool m_bResetStarted = false;
    bool m_bClosed = false;
    CDataSetTracker::Subscription m_destroyedSets;
    // What the Setup sheet reaches of the document; made when the sheet is first shown.
    std::unique_ptr<ISetupHost> m_setupHost;
};
