/*
 * Checks which child widgets the main view shows, how it lays them out and how it passes choices
 * and timers on, in an application started by AppRig. A test starts the rig, acts on the view or
 * the document, and reads the result back from the real widgets. Visible children are compared as
 * whole sets of names, so an extra pane fails a test just as a missing one does. Sizes are read
 * only after the event loop has run, because the layout is done there.
 */
#include "support/CaseName.h"
#include "support/ui/AppRig.h"

#include <QComboBox>
#include <QSplitter>
#include <QToolBar>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The visible children of the main view, by name: the six panes, the two toolbars and the two plot
// lists.
std::set<std::string> VisibleChildren(const CQuarlintView& view) {
    std::set<std::string> shown;
    const char* names[] = {"graphPane",    "dataTreePane", "tablePane",     "metersPane",    "workbookPane",
                           "videoPane",    "graphToolBar", "meterToolBar",  "graphPlotList", "meterPlotList"};
    for (const char* name : names) {
        const auto* child = view.findChild<QWidget*>(name);
        EXPECT_NE(child, nullptr) << name;
        // A widget counts as visible only when its parents are shown too, so the rig's window must
        // be up before this is called. A child that is not found is reported and left out of the
        // set, and the loop goes on to the other names.
        if (child != nullptr && child->isVisible()) {
            shown.insert(name);
        }
    }
    return shown;
}

// Serves both as the state expected right after the start and as the result for modes that change
// no pane.
const std::set<std::string> kGraphMode = {"graphPane", "dataTreePane", "graphToolBar", "graphPlotList"};

struct ModeCase {
    const char* name;
    std::int32_t mode;
    std::set<std::string> shown;
};

class MainViewModes : public testing::TestWithParam<ModeCase> {};

TEST_P(MainViewModes, EachModeShowsExactlyItsPanesFromGraphMode) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    CQuarlintView& view = rig.View();
    ASSERT_EQ(VisibleChildren(view), kGraphMode);

    view.SetViewMode(GetParam().mode);
    EXPECT_EQ(VisibleChildren(view), GetParam().shown);
    EXPECT_EQ(view.GetViewMode(), GetParam().mode);
    // The document is marked changed in each case, even for the data tree mode and for 9, where
    // the visible panes stay the same. GetViewMode also gives back 9 as it was set.
    EXPECT_EQ(rig.Doc().m_bDataChanged, 1);
}

INSTANTIATE_TEST_SUITE_P(
    , MainViewModes,
    testing::Values(ModeCase{"Table", kViewTable, {"tablePane", "dataTreePane"}},
                    ModeCase{"Meters", kViewMeters, {"metersPane", "dataTreePane", "meterToolBar", "meterPlotList"}},
                    ModeCase{"DataTreeChangesNoPane", kViewDataTree, kGraphMode},
                    ModeCase{"Workbook", kViewWorkbook, {"workbookPane"}},
                    ModeCase{"OutsideTheModesLikeTheDataTree", 9, kGraphMode}),
    CaseName());

TEST(MainView, TheWorkbookLeavesTheVideoAsTheSplitLeftItAndTheGraphComesBack) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    CQuarlintView& view = rig.View();
    view.SplitPanes(true);
    view.SetViewMode(kViewWorkbook);
    // The workbook hides the data tree but not the video beside it, so the split survives the
    // change of mode and shows again with the graph below.
    EXPECT_EQ(VisibleChildren(view), (std::set<std::string>{"workbookPane", "videoPane"}));
    view.SetViewMode(kViewGraph);
    std::set<std::string> graphWithVideo = kGraphMode;
    graphWithVideo.insert("videoPane");
    EXPECT_EQ(VisibleChildren(view), graphWithVideo);
}

TEST(MainView, TheLayoutKeepsItsProportionsAtTheFirstSizeAndFollowsTheWindow) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    CQuarlintView& view = rig.View();
    // Lets the pending layout events run; before that the geometry need not be final.
    QApplication::processEvents();
    const QWidget* tree = view.Pane(ViewPane::DataTree);
    const QWidget* graph = view.Pane(ViewPane::Graph);
    EXPECT_EQ(tree->width(), 200);
    EXPECT_EQ(tree->height(), view.height());
    // The graph lies between the plot lists' strip and the toolbars' strip, 30 pixels each.
    EXPECT_EQ(graph->geometry().top(), 30);
    // QRect::bottom() is top + height - 1, hence the extra 1. With a view 600 high and a graph
    // whose last row is 569, 600 - 569 - 1 gives the 30 pixels below it.
    EXPECT_EQ(view.height() - graph->geometry().bottom() - 1, 30);
    EXPECT_EQ(view.GraphPlotList()->width(), 250);

    view.SplitPanes(true);
    QApplication::processEvents();
    const QWidget* video = view.Pane(ViewPane::Video);
    EXPECT_LE(std::abs(video->height() - tree->height()), 10) << "each half of the column";
    EXPECT_LT(video->geometry().top(), tree->geometry().top());

    // Taken after the split and before the resize, so the difference below comes from the window
    // alone: of the 200 pixels added, the graph takes all and the tree none.
    const int oldGraphWidth = graph->width();
    rig.Frame().resize(rig.Frame().width() + 200, rig.Frame().height() + 100);
    QApplication::processEvents();
    EXPECT_EQ(graph->width(), oldGraphWidth + 200);
    EXPECT_EQ(tree->width(), 200);
}

TEST(MainView, ThePlotListsFollowTheDocumentsListsAndAChoiceIsAppliedAtOnce) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    CQuarlintView& view = rig.View();
    view.m_graphPlotList.Add("Exp. 1-Voltage (V)");
    view.m_graphPlotList.Add("Exp. 1-Current (A)");
    view.m_graphPlotList.SetSelection(0);
    QComboBox& box = *view.GraphPlotList();
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(1), "Exp. 1-Current (A)");
    EXPECT_EQ(box.currentIndex(), 0);

    // Qt sends activated only for a user's choice, not when the index is set from code, so the
    // test emits it itself. The view's list must take over index 1 without any further step.
    emit box.activated(1);
    EXPECT_EQ(view.m_graphPlotList.GetSelection(), 1);
    view.m_graphPlotList.Clear();
    EXPECT_EQ(box.count(), 0);
}

TEST(MainView, TheLinkStartsAndStopsTheStatusQueryTimerThroughTheDocument) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    // Goes through the link's interface rather than the document's own type, so the calls take the
    // path the link uses, and the effect is read from the view's timer.
    ILinkHost& host = rig.Doc();
    QTimer* timer = rig.View().Timer(ViewTimer::SensorDetection);
    EXPECT_TRUE(host.StartStatusTimer());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    host.StopStatusTimer();
    EXPECT_FALSE(timer->isActive());
}

} // namespace
