/*
 * Checks the main window's commands from the user's side: which are enabled in which state, and
 * what the menu items and buttons do. A command is found by its id, and Press first refreshes the
 * enabled states and then triggers the action, as opening a menu would. Some tests set the
 * document's flags by hand to test the rules alone, while the run tests connect to the simulated
 * logger and wait for it to start and stop. Opening a file goes through a real modal dialog, which
 * a timer answers from inside the dialog's own event loop.
 */
#include "document/CommandRules.h"
#include "support/DocumentData.h"
#include "support/SimulatedLoggerStops.h"
#include "support/ui/AppRig.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// The one menu item or toolbar button of a command; a missing or doubled one fails the test.
QAction& ActionOf(const CMainFrame& frame, int id, bool onToolBar) {
    for (QAction* action : frame.Command(id)) {
        // One id can belong to both a menu item and a button. Being among the toolbar's actions
        // tells them apart: true asks for the button, false for an action that is not on the
        // toolbar.
        if (frame.MainToolBar()->actions().contains(action) == onToolBar) {
            return *action;
        }
    }
    ADD_FAILURE() << "no " << (onToolBar ? "button" : "menu item") << " for " << id;
    // Static, so the reference stays valid after the return and the caller can go on once the
    // failure is recorded.
    static QAction none;
    return none;
}

// What the user sees: the rules are asked as when a menu opens, then the action is triggered.
void Press(CMainFrame& frame, int id, bool onToolBar = false) {
    // Enabled states change only when the rules are asked again, so without this call the check
    // below would see those of an earlier moment.
    frame.UpdateCommands();
    QAction& action = ActionOf(frame, id, onToolBar);
    ASSERT_TRUE(action.isEnabled()) << id;
    action.trigger();
}

std::set<int> EnabledCommands(const CMainFrame& frame) {
    std::set<int> enabled;
    for (const QAction* action : frame.findChildren<QAction*>()) {
        // Actions without data, such as separators, carry no command id. The set joins a menu item
        // and a button with the same id, so a command is listed as soon as one of its actions is
        // enabled.
        if (action->data().isValid() && action->isEnabled()) {
            enabled.insert(action->data().toInt());
        }
    }
    return enabled;
}

TEST(MainWindowCommands, EveryFilesLoggerAndViewCommandWorksAndOnlyTheRunsOwnDuringARun) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    CMainFrame& frame = rig.Frame();
    frame.UpdateCommands();
    // Save waits for changed data, the CSV export for a plot, Stop for a run; Print has no handler.
    const std::set<int> idle = {kCmdRunStopButton, kCmdSetupButton,  kCmdViewGraph,         kCmdViewTable,
                                kCmdViewMeters,    kCmdLoggerSetup,  kCmdLoggerRun,         kCmdDownload,
                                kCmdPreview,       kCmdSelectiveDownload, kCmdCalibrateSensors, kCmdOpenButton,
                                kCmdExit,          kCmdRetrieveButton, kCmdSplit,           kCmdImportCsv,
                                kCmdViewWorkbook,  kCmdTimingWizard, kCmdDefineSensors,     kCmdResetLogger,
                                kCmdPreferences,   kCmdAveraging,    kCmdDo2Info,           kCmdClearAll,
                                kCmdFileOpen,      kCmdFileSaveAs,   kCmdAbout};
    // Whole sets are compared, so a new command must be entered here and, if it may be used during
    // a run, in the second set too.
    EXPECT_EQ(EnabledCommands(frame), idle);

    // Only the flag is set and no logger runs, so the result shows the rules alone. Run/Stop stays
    // enabled in both states, while the menu's Run gives way to Stop.
    rig.Doc().m_bRunning = 1;
    frame.UpdateCommands();
    const std::set<int> running = {kCmdRunStopButton, kCmdViewGraph,  kCmdViewTable,   kCmdViewMeters,
                                   kCmdLoggerStop,    kCmdPreview,    kCmdSelectiveDownload, kCmdExit,
                                   kCmdSplit,         kCmdViewWorkbook, kCmdResetLogger, kCmdAbout};
    EXPECT_EQ(EnabledCommands(frame), running);
    rig.Doc().m_bRunning = 0;

    // A modeless sheet turns the toolbar off but leaves the Logger menu to its own rules.
    rig.Doc().m_bCommandsEnabled = 0;
    frame.UpdateCommands();
    EXPECT_FALSE(ActionOf(frame, kCmdRunStopButton, true).isEnabled());
    EXPECT_TRUE(ActionOf(frame, kCmdLoggerRun, false).isEnabled());
}

TEST(MainWindowCommands, TheBuiltInLoggersMenuAndToolbarLackItsAbsentCommands) {
    AppRig rig("8");
    ASSERT_TRUE(rig.Start());
    for (const int id : {kCmdDownload, kCmdPreview, kCmdSelectiveDownload, kCmdAveraging, kCmdRetrieveButton}) {
        // The commands are not merely disabled: no action with their id exists in the menu or on
        // the toolbar.
        EXPECT_TRUE(rig.Frame().Command(id).empty()) << id;
    }
    rig.Frame().UpdateCommands();
    EXPECT_TRUE(ActionOf(rig.Frame(), kCmdLoggerRun, false).isEnabled());
    EXPECT_TRUE(ActionOf(rig.Frame(), kCmdDefineSensors, false).isEnabled());
}

TEST(MainWindowCommands, RunAndStopFromTheLoggerMenuRecordOnTheSimulatedLogger) {
    AppRig rig;
    // The sensor is put on the logger before the application starts, so it is there when the link
    // connects.
    OneVoltageSensor(rig.logger);
    ASSERT_TRUE(rig.Start());
    rig.DriveTimers();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_session.IsConnected(); }));
    CMainFrame& frame = rig.Frame();

    Press(frame, kCmdLoggerRun);
    // Waits for both sides, since the document's flag and the logger's own state can change at
    // different times. If it fails, the first prompt's text is printed, which may tell why the run
    // did not start.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_bRunning != 0 && rig.logger.IsRunning(); }, 5000))
        << (rig.prompts->shown.empty() ? "" : rig.prompts->shown.front().text);
    frame.UpdateCommands();
    EXPECT_FALSE(ActionOf(frame, kCmdLoggerRun, false).isEnabled());
    EXPECT_TRUE(ActionOf(frame, kCmdRunStopButton, true).isEnabled()) << "the button stops the run";

    Press(frame, kCmdLoggerStop);
    // The document's flag drops only some time after the press, so it is waited for; the logger
    // must have stopped by then.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_bRunning == 0; }, 5000));
    EXPECT_FALSE(rig.logger.IsRunning());
    EXPECT_GE(StopRequests(rig.logger), 1u);
    frame.UpdateCommands();
    EXPECT_TRUE(ActionOf(frame, kCmdLoggerRun, false).isEnabled());
    EXPECT_FALSE(ActionOf(frame, kCmdLoggerStop, false).isEnabled());
}

TEST(MainWindowCommands, TheRunStopButtonStartsARunAndAPressStopsIt) {
    AppRig rig;
    OneVoltageSensor(rig.logger);
    ASSERT_TRUE(rig.Start());
    rig.DriveTimers();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_session.IsConnected(); }));

    Press(rig.Frame(), kCmdRunStopButton, true);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_bRunning != 0 && rig.logger.IsRunning(); }, 5000));
    // The same id as the press above: the state of the run decides whether the button starts or
    // stops it.
    Press(rig.Frame(), kCmdRunStopButton, true);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_bRunning == 0; }, 5000));
    EXPECT_FALSE(rig.logger.IsRunning());
}

// Answers the next modal file dialog with path, as a user who typed it would.
void AnswerFileDialogWith(const QString& path) {
    // Must be called before the command that opens the dialog, because that command does not
    // return until the dialog closes. The timer fires in the dialog's event loop, when it is the
    // active modal widget. The path is captured by value, as the caller's string may be gone by
    // then.
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog is open";
        dialog->selectFile(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST(MainWindowCommands, SaveWritesTheCurrentFileAndOpenReadsItBack) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    CMainFrame& frame = rig.Frame();
    CQuarlintDoc& doc = rig.Doc();
    const std::filesystem::path file(rig.home.File("Lesson.wqd"));
    // The folder is kept with its closing slash, apart from the file name. With both set, Save has
    // a current file and writes it without opening a dialog.
    doc.m_fileFolder = file.parent_path().string() + "/";
    doc.m_fileName = file.filename().string();
    doc.m_projectWord = 77;
    AddDocumentSeries(doc, AddDocumentFolder(doc, "Run A"), "Voltage", {1.0F, 2.0F, 3.0F});
    doc.m_bDataChanged = 0;

    frame.UpdateCommands();
    EXPECT_FALSE(ActionOf(frame, kCmdSaveButton, true).isEnabled()) << "nothing changed yet";
    // Now the Save button may be enabled; a successful save sets the flag back to 0, which
    // disables Save again.
    doc.m_bDataChanged = 1;
    Press(frame, kCmdSaveButton, true);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(doc.m_bDataChanged, 0);
    frame.UpdateCommands();
    EXPECT_FALSE(ActionOf(frame, kCmdFileSave, false).isEnabled());

    // Nothing is asked here, because the save has just cleared the changed flag.
    Press(frame, kCmdClearAll);
    EXPECT_TRUE(doc.m_fileName.empty());
    // Reset by hand so that the 77 found after opening can only come from the file.
    doc.m_projectWord = 0;
    AnswerFileDialogWith(QString::fromStdString(file.string()));
    Press(frame, kCmdFileOpen);
    EXPECT_EQ(doc.m_fileName, "Lesson.wqd");
    EXPECT_EQ(doc.m_projectWord, 77u);
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
    EXPECT_TRUE(rig.prompts->shown.empty());
}

TEST(MainWindowCommands, ViewButtonsSwitchTheModeAndCarryTheCheckMark) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    CMainFrame& frame = rig.Frame();
    Press(frame, kCmdViewTable, true);
    EXPECT_EQ(rig.View().GetViewMode(), kViewTable);
    // The check marks are set by the same update as the enabled states, so they are read only
    // after it.
    frame.UpdateCommands();
    EXPECT_TRUE(ActionOf(frame, kCmdViewTable, true).isChecked());
    EXPECT_FALSE(ActionOf(frame, kCmdViewGraph, true).isChecked());

    Press(frame, kCmdSplit, true);
    EXPECT_TRUE(rig.View().IsVideoShown());
    frame.UpdateCommands();
    EXPECT_TRUE(ActionOf(frame, kCmdSplit, true).isChecked());
    // The button toggles: the first press showed the video and this one hides it.
    Press(frame, kCmdSplit, true);
    EXPECT_FALSE(rig.View().IsVideoShown());
}

} // namespace
