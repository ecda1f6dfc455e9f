/*
 * Checks the main window as it is built: title, menus, toolbar, status panes, keys and the About
 * box, for the desktop and for the handheld with its built-in logger. Menus and toolbar are
 * flattened into lists of text lines and compared with the expected lists as a whole, so wording,
 * order and separators all count. The handheld's lists are the desktop's with a few lines taken
 * out. Tests about construction alone build a CMainFrame directly, while those that need the
 * running application use AppRig.
 */
#include "app/AboutDlg.h"
#include "support/CaseName.h"
#include "support/ui/AppRig.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Each item of a menu as "Menu|item", a separator as "Menu|-" and a popup as "Menu|Popup/" followed
// by its own items, in menu order.
void ListMenu(const QMenu& menu, const std::string& path, Lines& lines) {
    // Walks the menu in depth: a popup first adds its own line with a slash at the end and then
    // lists its items under the longer path. Zoom in the Tools menu gives "Tools|Zoom/" and then
    // "Tools|Zoom|Zoom In".
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines.push_back(path + "|-");
        } else if (action->menu() != nullptr) {
            lines.push_back(path + "|" + action->text().toStdString() + "/");
            ListMenu(*action->menu(), path + "|" + action->text().toStdString(), lines);
        } else {
            lines.push_back(path + "|" + action->text().toStdString());
        }
    }
}

// Each entry of the menu bar must have a popup, since its menu is dereferenced here. Its title
// line, such as "Files/", comes before its items.
Lines MenuLines(const CMainFrame& frame) {
    Lines lines;
    for (const QAction* top : frame.menuBar()->actions()) {
        lines.push_back(top->text().toStdString() + "/");
        ListMenu(*top->menu(), top->text().toStdString(), lines);
    }
    return lines;
}

// Each toolbar button as "text (tool tip)", a separator as "-".
Lines ToolBarLines(const QToolBar& bar) {
    Lines lines;
    for (const QAction* action : bar.actions()) {
        // An action without a tool tip of its own reports its text as the tool tip, so equal words
        // in the expected lines do not show that one was set.
        lines.push_back(action->isSeparator()
                            ? "-"
                            : action->text().toStdString() + " (" + action->toolTip().toStdString() + ")");
    }
    return lines;
}

// The texts are the raw ones, with the & before the access key and a tab before the key shown at
// the right. That key is only text here; the shortcuts that really work are checked in
// TheKeysOfTheMenuItems.
const Lines kDesktopMenus = {
    "Files/",
    "Files|Clear All",
    "Files|&Open File...\tCtrl+O",
    "Files|&Save File\tCtrl+S",
    "Files|Save &As...",
    "Files|-",
    "Files|Export CSV file",
    "Files|Import CSV file",
    "Files|-",
    "Files|Print",
    "Files|-",
    "Files|&About Quarlint...",
    "Files|-",
    "Files|Exit\tCtrl+Q",
    "Logger/",
    "Logger|&Run",
    "Logger|Sto&p",
    "Logger|Set&up",
    "Logger|Download",
    "Logger|Preview",
    "Logger|Selective Download",
    "Logger|Timing Wizard",
    "Logger|-",
    "Logger|Preferences",
    "Logger|Calibrate Sensors",
    "Logger|Define New Sensors",
    "Logger|Averaging",
    "Logger|Reset Logger",
    "Logger|DO2 calibration info",
    "Tools/",
    "Tools|Analysis/",
    "Tools|Analysis|Analysis Wizard",
    "Tools|Analysis|Linear Fit",
    "Tools|Analysis|Power Curve fit",
    "Tools|Analysis|Exponential Curve fit",
    "Tools|Analysis|Quadratic Curve fit",
    "Tools|Analysis|Manual curve fit",
    "Tools|Analysis|Derivative",
    "Tools|Analysis|Integral",
    "Tools|Analysis|Statistics",
    "Tools|Analysis|Timing Analysis",
    "Tools|-",
    "Tools|Unit Settings",
    "Tools|-",
    "Tools|Zoom/",
    "Tools|Zoom|Zoom In",
    "Tools|Zoom|Zoom Out",
    "Tools|Show Annotation",
    "Tools|Delete Annotation",
    "Tools|Graph Title",
    "Tools|Copy Graph",
    "Tools|Crop",
    "Tools|Add Manual Column",
    "Tools|Workbook/",
    "Tools|Workbook|Open workbook",
    "Tools|Workbook|Create workbook",
    "Tools|Manual X Axis",
};

// The order is the order on the bar, and each "-" is a separator, so moving a button between
// groups fails the comparison too.
const Lines kDesktopToolBar = {
    "Open (open)",
    "Save (save)",
    "-",
    "Run/Stop (run)",
    "Retrieve (Retrieve)",
    "Setup (Setup)",
    "-",
    "Video (Video beside the data tree)",
    "Graph (Graph)",
    "Table (Table)",
    "Meters (Meters)",
    "Workbook (Workbook)",
    "-",
    "Analysis Wizard (Analysis Wizard)",
    "Linear Fit (Linear Fit)",
    "Derivative (Derivative)",
};

// Works on its own copy, so the shared lists stay as they are. Each line equal to a name in gone
// is removed, and a name that matches no line is passed over in silence: after rewording a menu
// item, change the names given here as well.
Lines Without(Lines lines, const std::set<std::string>& gone) {
    std::erase_if(lines, [&gone](const std::string& line) { return gone.contains(line); });
    return lines;
}

TEST(MainWindow, OpensTitledWithItsMenusToolbarStatusPanesAndTheGraphShown) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    CMainFrame& frame = rig.Frame();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.isEnabled());
    EXPECT_EQ(frame.windowTitle(), "Quarlint");
    EXPECT_EQ(MenuLines(frame), kDesktopMenus);
    EXPECT_EQ(ToolBarLines(*frame.MainToolBar()), kDesktopToolBar);
    // The central widget must be the very view the rig hands out, not just another of its type.
    EXPECT_EQ(frame.centralWidget(), &rig.View());

    // Pane 0 takes the width that is free; pane 1 is 30 % wider than a text pane's 200 pixels.
    EXPECT_TRUE(frame.statusBar()->isVisible());
    EXPECT_EQ(frame.StatusPane(1)->minimumWidth(), 260);
    EXPECT_GT(frame.StatusPane(0)->width(), frame.StatusPane(1)->width());

    EXPECT_EQ(rig.View().GetViewMode(), kViewGraph);
    EXPECT_EQ(rig.Doc().m_bDataChanged, 0) << "the first mode and the left column change no data";
}

TEST(MainWindow, TheKeysOfTheMenuItems) {
    // Declared before the frame, so it is destroyed after it. The frame is built without starting
    // the application, as shortcuts exist from construction on.
    CAppSettings settings("/nonexistent/QuarlintSettings");
    CMainFrame frame(settings);
    const struct {
        int id;
        QKeySequence keys;
    } keys[] = {
        {57600, QKeySequence("Ctrl+N")},     {57601, QKeySequence("Ctrl+O")},
        {57603, QKeySequence("Ctrl+S")},     {kCommandExit, QKeySequence("Ctrl+Q")},
        {kCommandAbout, QKeySequence("F1")},
    };
    for (const auto& k : keys) {
        // Exactly one action per id is required, which also makes the [0] below valid.
        ASSERT_EQ(frame.Command(k.id).size(), 1u) << k.id;
        EXPECT_EQ(frame.Command(k.id)[0]->shortcut(), k.keys) << k.id;
    }
    // No command answers the plain Q key: a letter typed into the window must not end a run.
    for (const QAction* action : frame.findChildren<QAction*>()) {
        // Goes through all actions below the frame, not only those in the table above.
        EXPECT_NE(action->shortcut(), QKeySequence("Q")) << action->text().toStdString();
    }
}

// A model's flags with the complete menus and toolbar expected for it, not just the differences.
struct ModelCase {
    const char* name;
    HandheldModelFlags model;
    Lines menus;
    Lines toolBar;
};

class MainWindowModels : public testing::TestWithParam<ModelCase> {};

TEST_P(MainWindowModels, TheBuiltInLoggerHasNoRetrieveButtonAndNoneOfItsAbsentLoggerCommands) {
    CAppSettings settings("/nonexistent/QuarlintSettings");
    CMainFrame frame(settings, GetParam().model);
    EXPECT_EQ(MenuLines(frame), GetParam().menus);
    EXPECT_EQ(ToolBarLines(*frame.MainToolBar()), GetParam().toolBar);
}

// The handheld's lists are derived from the desktop's, so a new desktop item is expected on the
// handheld as well unless it is added to the names taken out.
INSTANTIATE_TEST_SUITE_P(
    , MainWindowModels,
    testing::Values(ModelCase{"Desktop", kDesktopModelFlags, kDesktopMenus, kDesktopToolBar},
                    ModelCase{"HandheldWithBuiltInLogger", HandheldModelFlags{true, false},
                              Without(kDesktopMenus, {"Logger|Download", "Logger|Preview",
                                                      "Logger|Selective Download", "Logger|Averaging"}),
                              Without(kDesktopToolBar, {"Retrieve (Retrieve)"})}),
    CaseName());

TEST(MainWindow, AboutShowsTheVersionAndTheBuiltInLoggersFirmwareOnlyOnTheHandheld) {
    // Five bytes are given and the other eight are zero. The firmware line uses the first three,
    // so 1, 20, 3 becomes "1.20.3", and the 4 and 5 after them must not appear.
    const std::array<std::uint8_t, 13> info{1, 20, 3, 4, 5};
    CAboutDlg desktop(kDesktopModelFlags, info);
    EXPECT_EQ(desktop.windowTitle(), "About Quarlint");
    EXPECT_EQ(desktop.VersionLine(), "Quarlint Version 2.53");
    // On the desktop the line is a single space, not an empty text, although the same bytes are
    // passed in.
    EXPECT_EQ(desktop.FirmwareLine(), " ");
    CAboutDlg handheld(HandheldModelFlags{true, false}, info);
    EXPECT_EQ(handheld.FirmwareLine(), "Firmware: 1.20.3");
}

TEST(MainWindow, TheAboutItemOpensTheAboutBoxOverTheWindow) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    QString shown;
    // Set up before the trigger below, which returns only when the box is closed. The lambda runs
    // in the box's event loop, so the locals it refers to are still alive. If another widget or
    // none is active, shown stays empty and the last check fails.
    QTimer::singleShot(0, [&] {
        if (auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            shown = about->VersionLine();
            EXPECT_EQ(about->parentWidget(), &rig.Frame());
            about->accept();
        }
    });
    rig.Frame().Command(kCommandAbout)[0]->trigger();
    EXPECT_EQ(shown, "Quarlint Version 2.53");
}

TEST(MainWindow, ExitClosesTheWindowWhenNothingChanged) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    rig.Frame().Command(kCommandExit)[0]->trigger();
    EXPECT_TRUE(rig.Frame().isVisible()) << "the close is posted, not run inside the command";
    // Delivers the posted close, so the window is gone only after this call.
    QApplication::processEvents();
    EXPECT_FALSE(rig.Frame().isVisible());
    EXPECT_TRUE(rig.prompts->shown.empty());
}

} // namespace
