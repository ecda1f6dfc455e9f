#pragma once

#include "document/CommandRules.h"
#include "document/MainFrameBase.h"
#include "platform/HandheldModelQuery.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CAppSettings;
class CQuarlintDoc;
class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QToolBar;

// The commands of the main frame that this window answers itself or hands to the application (the
// ids are CommandRules.h's).
enum FrameCommand : int {
    kCommandAbout = kCmdAbout,
    kCommandExit = kCmdExit,
    kCommandPreferences = kCmdPreferences,
    kCommandRunStop = kCmdRunStopButton,
    kCommandRetrieve = kCmdRetrieveButton,
    kCommandFileOpen = kCmdFileOpen,
    kCommandFileSave = kCmdFileSave,
    kCommandFileSaveAs = kCmdFileSaveAs,
    kCommandExportCsv = kCmdExportCsv,
    kCommandImportCsv = kCmdImportCsv,
    kCommandSetup = kCmdLoggerSetup,
    kCommandSetupButton = kCmdSetupButton,
};

// The application's main window, titled "Quarlint": the menu bar ("Files", "Logger", "Tools"), the
// main toolbar and the status bar, whose pane 0 carries the logger's status texts and pane 1 the
// project file's name; the main view is its central widget. The document reaches it through its
// Qt-free face.
//
// Every menu item and toolbar button is there from the start, each with its command id; a command
// works once it has a handler (SetCommandHandler) and is disabled until then, so the menus show
// the whole program. On the handheld with the built-in logger the logger commands that logger does
// not offer are left out. Every request to close the window goes through the document's close
// question (CQuarlintDoc::QueryCloseMainWindow). Its Preferences command edits the settings it is
// built with, which must outlive it.
class CMainFrame : public QMainWindow, public CMainFrameBase {
    Q_OBJECT
public:
    explicit CMainFrame(CAppSettings& settings, HandheldModelFlags model = kDesktopModelFlags,
                        QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The document whose close question and run flag the window follows (not owned; may be null).
    // Its commands then follow the document's enable and check rules.
    void SetDocument(CQuarlintDoc* doc);
    // The state that the rules of the Files, Logger and view commands read (CommandRule); a command
    // with a rule is enabled when it has a handler and its rule allows it, whatever its enabledWhen.
    void SetCommandRules(std::function<CommandContext()> context);

    // Sets the text of a status-bar pane (UTF-8).
    void SetStatusText(int pane, const std::string& text) override;
    [[nodiscard]] QString StatusText(int pane) const;
    [[nodiscard]] QLabel* StatusPane(int pane) const;
    // The application's wait cursor.
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void SetRunButtonImages(bool running) override;
    void PostClose() override;
    // The menus go off while a modeless sheet that edits the document is up.
    void EnableMenuBar(bool enable) override;

    // The menu items and toolbar buttons of a command id; empty when the window has none.
    [[nodiscard]] std::vector<QAction*> Command(int id) const;
    [[nodiscard]] QToolBar* MainToolBar() const { return m_toolBar; }
    // Runs handler on the command; it is enabled while enabledWhen holds (always without one).
    void SetCommandHandler(int id, std::function<void()> handler, std::function<bool()> enabledWhen = {});
    // Enables, disables and checks the commands by their rules, as before a menu opens and, while
    // the window is shown, every 200 ms for the toolbar.
    void UpdateCommands();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct CommandState {
        std::vector<QAction*> actions;
        std::function<bool()> enabledWhen; // empty: the command has no handler yet
    };
    void CreateMenus(const HandheldModelFlags& model);
    void CreateToolBar(const HandheldModelFlags& model);
    void CreateStatusBar();
    QAction* AddCommand(QMenu* menu, const char* text, int id);

    CAppSettings& m_settings;
    CQuarlintDoc* m_document = nullptr;
    QLabel* m_statusPanes[2];
    QToolBar* m_toolBar = nullptr;
    std::map<int, CommandState> m_commands;
    std::function<CommandContext()> m_ruleContext; // empty: no document yet, only enabledWhen
};
