/*
 * Drives the main view through its modes and checks what a change does to the shown panes, the two
 * pane words in the settings, the document's changed flag, the graph's redraw and the search for a
 * logger. The cases on the shared fixture begin without a mode, set a starting mode where they
 * need one, reset the traces it left, and then judge the next SetViewMode alone. The video split
 * is switched apart from the modes and has to survive them. The last cases use a connected logger
 * and an opened project, where the mode meets the rest of the document.
 */
#include "document/QuarlintViewBase.h"

#include "files/ProjectContent.h"
#include "settings/AppSettings.h"
#include "support/CaseName.h"
#include "support/DocumentLoggerRig.h"
#include "support/DocumentRig.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Panes = std::set<ViewPane>;

// Casts each index to a pane, which relies on the enumerators running from 0 to kViewPaneCount - 1
// without gaps.
Panes ShownPanes(const CQuarlintViewBase& view) {
    Panes shown;
    for (std::size_t i = 0; i < kViewPaneCount; ++i) {
        if (view.IsPaneShown(static_cast<ViewPane>(i))) {
            shown.insert(static_cast<ViewPane>(i));
        }
    }
    return shown;
}

// Members are built in the order they are declared, so the rig must come before the document it
// creates, and the document before the view that takes it.
class MainViewModes : public ::testing::Test {
protected:
    MainViewModes() : doc(rig.Reset()), view(doc) {
        // As the widget leaves it after making its panes: no mode yet.
        view.m_viewMode = -1;
    }
    DocumentRig rig;
    CQuarlintDoc& doc;
    TestMainView view;
};

const Panes kGraph = {ViewPane::Graph, ViewPane::DataTree, ViewPane::GraphTools};
const Panes kTable = {ViewPane::DataTree, ViewPane::Table};
const Panes kMeters = {ViewPane::DataTree, ViewPane::Meters, ViewPane::MeterTools};
const Panes kWorkbook = {ViewPane::Workbook};

struct ModeCase {
    const char* name;
    std::int32_t from; // the mode set first (its panes shown), -1 for none
    std::int32_t mode;
    Panes shown;
    std::int32_t graphPaneState; // the settings' words afterwards; both start at 7
    std::int32_t tablePaneState;
};

class MainViewModeRules : public MainViewModes, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MainViewModeRules, ShowTheirPanesWriteTheirWordsAndMarkTheDocumentChanged) {
    const ModeCase& c = GetParam();
    // In the case GraphFirst the starting mode is -1, which is already the view's mode, so this
    // call changes nothing.
    view.SetViewMode(c.from);
    // Neither word is set to 7 by a mode, so a 7 afterwards proves that the mode left the word
    // alone. This must follow the first SetViewMode, which may write both words.
    rig.settings.m_graphPaneState = 7;
    rig.settings.m_tablePaneState = 7;
    doc.m_bDataChanged = 0;

    view.SetViewMode(c.mode);
    EXPECT_EQ(ShownPanes(view), c.shown);
    EXPECT_EQ(view.GetViewMode(), c.mode);
    EXPECT_EQ(doc.m_bDataChanged, 1);
    EXPECT_EQ(rig.settings.m_graphPaneState, c.graphPaneState);
    EXPECT_EQ(rig.settings.m_tablePaneState, c.tablePaneState);
}

// Graph and meters write 3 and 0, the table writes 0 and 3, and the workbook leaves both words as
// they were. The data tree, and likewise the values 0 and 6, change neither panes nor words, yet
// the mode is recorded and the document marked as changed.
INSTANTIATE_TEST_SUITE_P(
    , MainViewModeRules,
    ::testing::Values(ModeCase{"GraphFirst", -1, kViewGraph, kGraph, 3, 0},
                      ModeCase{"TableAfterGraph", kViewGraph, kViewTable, kTable, 0, 3},
                      ModeCase{"MetersAfterTable", kViewTable, kViewMeters, kMeters, 3, 0},
                      ModeCase{"WorkbookAfterMeters", kViewMeters, kViewWorkbook, kWorkbook, 7, 7},
                      ModeCase{"GraphAfterWorkbook", kViewWorkbook, kViewGraph, kGraph, 3, 0},
                      ModeCase{"DataTreeKeepsTheTable", kViewTable, kViewDataTree, kTable, 7, 7},
                      ModeCase{"DataTreeKeepsTheWorkbook", kViewWorkbook, kViewDataTree, kWorkbook, 7, 7},
                      ModeCase{"ZeroIsRecordedLikeTheDataTree", kViewMeters, 0, kMeters, 7, 7},
                      ModeCase{"SixIsRecordedLikeTheDataTree", kViewGraph, 6, kGraph, 7, 7}),
    CaseName());

TEST_F(MainViewModes, TheModeAlreadyShownChangesNothing) {
    view.SetViewMode(kViewTable);
    doc.m_bDataChanged = 0;
    rig.settings.m_tablePaneState = 9;
    // A real change to the table would write 3 over the 9 and set the changed flag, so both would
    // give a repeated change away.
    view.SetViewMode(kViewTable);
    EXPECT_EQ(doc.m_bDataChanged, 0);
    EXPECT_EQ(rig.settings.m_tablePaneState, 9);
}

struct RedrawCase {
    const char* name;
    bool pictureComplete;
    bool running;
    bool playback;
    RedrawReason reason;
};

class MainViewGraphRedraw : public MainViewModes, public ::testing::WithParamInterface<RedrawCase> {};

// Coming back to the graph may reuse the finished picture and redraw the cursors alone. That holds
// only if the picture is complete and neither a run nor a video playback is changing it; otherwise
// the graph is drawn anew.
TEST_P(MainViewGraphRedraw, GraphModeRedrawsFromThePictureOnlyWhenNothingMovesIt) {
    const RedrawCase& c = GetParam();
    view.SetViewMode(kViewTable);
    view.graph.m_pictureComplete = c.pictureComplete ? 1 : 0;
    view.graph.m_playbackMode = c.playback ? 1 : 0;
    doc.m_bRunning = c.running ? 1 : 0;
    // A reason that no case expects, so a mode change that forgot to set one would be noticed.
    view.graph.m_redrawReason = RedrawReason::Annotations;
    const int before = view.graph.invalidations;

    view.SetViewMode(kViewGraph);
    EXPECT_EQ(view.graph.m_redrawReason, c.reason);
    EXPECT_EQ(view.graph.invalidations, before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    , MainViewGraphRedraw,
    ::testing::Values(RedrawCase{"WholePicture", true, false, false, RedrawReason::CursorsOnly},
                      RedrawCase{"NoPictureYet", false, false, false, RedrawReason::ModeChange},
                      RedrawCase{"DuringARun", true, true, false, RedrawReason::ModeChange},
                      RedrawCase{"DuringAVideoPlayback", true, false, true, RedrawReason::ModeChange}),
    CaseName());

// Both the pane and the setting follow the split, and the split counts as a change to the
// document.
TEST_F(MainViewModes, TheSplitPutsTheVideoInTheLeftColumnAndNoModeTouchesIt) {
    view.SetViewMode(kViewGraph);
    doc.m_bDataChanged = 0;
    view.SplitPanes(true);
    EXPECT_TRUE(view.IsPaneShown(ViewPane::Video));
    EXPECT_TRUE(view.IsVideoShown());
    EXPECT_EQ(rig.settings.m_bVideoPane, 1);
    EXPECT_EQ(doc.m_bDataChanged, 1);
    EXPECT_EQ(view.video.shows, std::vector<bool>{true});

    // The list includes the workbook, which hides the other panes, and ends on the graph where it
    // began.
    for (const std::int32_t mode : {kViewWorkbook, kViewTable, kViewMeters, kViewDataTree, kViewGraph}) {
        view.SetViewMode(mode);
        EXPECT_TRUE(view.IsPaneShown(ViewPane::Video)) << mode;
    }
    view.SplitPanes(false);
    EXPECT_FALSE(view.IsPaneShown(ViewPane::Video));
    EXPECT_EQ(rig.settings.m_bVideoPane, 0);
    // One show and one hide in total: the five mode changes in between sent the video nothing.
    EXPECT_EQ(view.video.shows, (std::vector<bool>{true, false}));
}

// The started flag going back to 0 is what lets the search run again. While the bridge is active
// the flag must stay at 1, because the port is in use.
TEST_F(MainViewModes, MetersModeWithoutALoggerStartsTheSearchAgainUnlessTheBridgeHoldsTheLine) {
    doc.m_bSearchStarted = 1;
    rig.bridge.active = true;
    view.SetViewMode(kViewMeters);
    EXPECT_EQ(doc.m_bSearchStarted, 1);

    // The view has to leave the meters first, since setting the mode already shown does nothing.
    view.SetViewMode(kViewGraph);
    rig.bridge.active = false;
    view.SetViewMode(kViewMeters);
    EXPECT_EQ(doc.m_bSearchStarted, 0);
}

TEST(MainViewModesWithALogger, MetersModeLeavesAFoundLoggerAlone) {
    DocumentLoggerRig logger;
    ASSERT_TRUE(logger.RunUntil([&] { return logger.Doc().m_session.IsConnected(); }));
    ASSERT_EQ(logger.Doc().m_bSearchStarted, 1);
    logger.view->SetViewMode(kViewMeters);
    EXPECT_EQ(logger.Doc().m_bSearchStarted, 1);
    // The meters poll live values, whose status requests are the identify frame's bytes; a second
    // search would show as the link detecting again.
    bool searchedAgain = false;
    // The condition returns false each time, so the loop runs to its limit of 1000 and notes a
    // detection at any moment on the way, even one that has finished by the end.
    logger.RunUntil(
        [&] {
            searchedAgain = searchedAgain || logger.Doc().m_session.Search().IsDetecting();
            return false;
        },
        1000);
    EXPECT_FALSE(searchedAgain) << "no second search";
    EXPECT_TRUE(logger.Doc().m_session.IsConnected());
}

TEST_F(MainViewModes, AnOpenedProjectSetsTheModeAndTheSplitItsWordsSay) {
    // The reader's view words: a zero graph-pane word opens in table mode, a non-zero split word
    // splits; TakeProjectContent applies them.
    ProjectContent content;
    content.viewWords = ProjectViewWords{};
    content.viewWords->graphPaneState = 0;
    // 0 and 3 are the pair of words that table mode itself writes, so a project saved in that mode
    // opens in it again.
    content.viewWords->tablePaneState = 3;
    content.viewWords->splitWord = 1;
    doc.TakeProjectContent(std::move(content));
    EXPECT_EQ(view.GetViewMode(), kViewTable);
    EXPECT_TRUE(view.IsVideoShown());
}

} // namespace
