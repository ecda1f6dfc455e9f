/*
 * Checks that showing, hiding and deleting tree nodes leaves the graph, the table layout, the data
 * tree and the plot list in agreement. The fixture ties a test view and a test table to one
 * document; each test builds runs and series in memory, calls the document and reads the result
 * back from the views. Showing a run replaces what was there, while showing a single series adds
 * to it. Deleting goes through a question that the fake prompts answer, so the tests queue an
 * answer before the call and can then look at what was asked.
 */
#include "document/QuarlintDoc.h"

#include "data/SavedGraph.h"
#include "support/DocumentRig.h"
#include "support/DocumentSeries.h"
#include "support/FakePrompts.h"
#include "support/TestTableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kInUse = "This data is in use...\nYou must first delete the saved graphs that contain the data.";

class DocumentViews : public ::testing::Test {
protected:
    // The table pane is the real table logic on the document's layout.
    DocumentViews() : doc(rig.Reset()), view(doc), table(doc) { view.m_pTable = &table; }

    // Rate code 4 is one sample a second, 7 is 100 a second and 2 is one a minute. A test that
    // departs from the default gives the run and its series the same code.
    CDataSet* AddRun(const std::string& name, std::int16_t rateCode = 4) {
        CDataSet* run = AddRunFolder(doc, name);
        run->m_rateCode = rateCode;
        return run;
    }
    CDataSeries* AddSeries(CDataSet* folder, const std::string& name, std::int16_t rateCode = 4) {
        CDataSeries* series = AddLoggedSeries(doc, folder, name, 255, rateCode);
        series->m_bShown = 0; // on no graph yet
        return series;
    }
    CSavedGraph* SaveGraphOf(CDataSet* series) { return AddSavedGraphOf(doc, series); }
    // Plots and Columns keep the order of the graph and the layout, so comparing them with a list
    // checks the order and finds duplicates as well as missing series.
    std::vector<CDataSet*> Plots() const {
        std::vector<CDataSet*> plots;
        for (std::int16_t i = 0; i < view.graph.GetPlotCount(); ++i) {
            plots.push_back(view.graph.GetPlotDataSet(i));
        }
        return plots;
    }
    std::vector<CDataSet*> Columns() const {
        std::vector<CDataSet*> columns;
        for (std::int32_t i = 0; i < doc.m_tableLayout.GetColumnCount(); ++i) {
            columns.push_back(doc.m_tableLayout.GetColumnDataSet(i));
        }
        return columns;
    }

    // Members are built in this order: rig has to come first because doc is bound to what its
    // Reset returns, and view and table take doc. They are destroyed in reverse, so the table and
    // the view go before the rig.
    DocumentRig rig;
    CQuarlintDoc& doc;
    TestMainView view;
    TestTableView table;
    FakePrompts prompts;
};

TEST_F(DocumentViews, ShowingARunReplacesThePlotsAndColumnsByItsSeriesInTheirOrder) {
    CDataSet* first = AddRun("Exp. 1");
    CDataSeries* old = AddSeries(first, "Old");
    doc.ShowTreeNode(old);
    CDataSet* run = AddRun("Exp. 2", 7);
    CDataSeries* force = AddSeries(run, "Force", 7);
    CDataSeries* voltage = AddSeries(run, "Voltage", 7);
    // The first run is opened by hand so that the check below can see it being closed when another
    // run is shown.
    view.dataMap.ExpandItem(view.dataMap.FindDataItem(first));
    // Set to 1 just before the call, so the 3 expected afterwards has to come from showing the
    // run.
    doc.m_graphChangeLevel = 1;

    doc.ShowTreeNode(run);
    EXPECT_EQ(doc.GetCurrentRun(), run);
    EXPECT_EQ(Plots(), (std::vector<CDataSet*>{force, voltage}));
    EXPECT_EQ(Columns(), (std::vector<CDataSet*>{force, voltage}));
    EXPECT_EQ(old->m_bShown, 0);
    EXPECT_EQ(doc.m_tableLayout.m_timeColumn.numberFormat, "%.2f") << "100 samples per second";
    // Series columns start at index 2, so this is the header of the first series, Force.
    EXPECT_EQ(table.GetHeaderText(2), "Exp. 2-Force(V)");
    EXPECT_FALSE(view.dataMap.At(view.dataMap.FindDataItem(first)).expanded);
    EXPECT_TRUE(view.dataMap.At(view.dataMap.FindDataItem(run)).expanded);
    EXPECT_EQ(view.m_graphPlotList.GetCount(), 2);
    EXPECT_EQ(doc.m_graphChangeLevel, 3);
    EXPECT_EQ(view.graph.m_pictureComplete, 0);
}

TEST_F(DocumentViews, ShowingTheGraphsFolderPutsNoSavedGraphOnTheGraph) {
    CDataSeries* series = AddSeries(AddRun("Exp. 1"), "Force");
    SaveGraphOf(series);
    doc.ShowNode(doc.m_pGraphsFolder.get());
    EXPECT_TRUE(Plots().empty());
    EXPECT_TRUE(Columns().empty());
}

TEST_F(DocumentViews, ASeriesJoinsWhatIsShownOnceAndBringsItsTimeBase) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* force = AddSeries(run, "Force");
    CDataSet* slow = AddRun("Exp. 2", 2);
    CDataSeries* temperature = AddSeries(slow, "Temperature", 2);
    doc.ShowTreeNode(run);

    // The added series is sampled once a minute, beside one sampled every second. The newcomer
    // decides: its run becomes the current one and both the time column and the X line change to
    // its unit.
    doc.ShowTreeNode(temperature);
    EXPECT_EQ(doc.GetCurrentRun(), slow);
    EXPECT_EQ(Plots(), (std::vector<CDataSet*>{force, temperature}));
    EXPECT_EQ(Columns(), (std::vector<CDataSet*>{force, temperature}));
    EXPECT_EQ(doc.m_tableLayout.m_timeColumn.timeUnit, AxisTimeUnit::MinutesClock) << "every minute";
    EXPECT_EQ(doc.m_xLine.m_displayPrefix, static_cast<std::int16_t>(AxisTimeUnit::MinutesClock));

    // Showing a series that is already on the graph must add neither a second plot nor a second
    // column.
    doc.ShowTreeNode(temperature);
    EXPECT_EQ(Plots().size(), 2u);
    EXPECT_EQ(Columns().size(), 2u);
}

TEST_F(DocumentViews, ShowAndHideWaitWhileTheCommandsAreDisabled) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* force = AddSeries(run, "Force");
    // Show and hide are each called twice: first with the flag at 0, where the plots must stay as
    // they are, then with 1, where the same call takes effect.
    doc.m_bCommandsEnabled = 0;
    doc.ShowTreeNode(run);
    EXPECT_TRUE(Plots().empty());
    doc.m_bCommandsEnabled = 1;
    doc.ShowTreeNode(run);
    doc.m_bCommandsEnabled = 0;
    doc.HideTreeNode(force);
    EXPECT_EQ(Plots().size(), 1u);
    doc.m_bCommandsEnabled = 1;
    doc.HideTreeNode(force);
    EXPECT_TRUE(Plots().empty());
    EXPECT_TRUE(Columns().empty());
    EXPECT_EQ(force->m_bShown, 0);
}

TEST_F(DocumentViews, HidingARunTakesOnlyItsSeriesOff) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* force = AddSeries(run, "Force");
    CDataSeries* voltage = AddSeries(run, "Voltage");
    CDataSeries* other = AddSeries(AddRun("Exp. 2"), "Other");
    doc.ShowTreeNode(run);
    doc.ShowTreeNode(other);
    doc.HideTreeNode(run);
    EXPECT_EQ(Plots(), (std::vector<CDataSet*>{other}));
    EXPECT_EQ(Columns(), (std::vector<CDataSet*>{other}));
    EXPECT_EQ(force->m_bShown, 0);
    EXPECT_EQ(voltage->m_bShown, 0);
    // The layout is down to one series here, yet the table still has 10 columns: its width does
    // not shrink to the data.
    EXPECT_EQ(table.GetColumnCount(), 10);
}

TEST_F(DocumentViews, ASavedGraphIsShownAndHiddenAsAWhole) {
    CDataSeries* series = AddSeries(AddRun("Exp. 1"), "Force");
    CSavedGraph* saved = SaveGraphOf(series);
    doc.ShowTreeNode(saved);
    EXPECT_TRUE(doc.IsTreeNodeDisplayed(saved));
    EXPECT_EQ(Plots(), (std::vector<CDataSet*>{series}));
    doc.HideTreeNode(saved);
    EXPECT_FALSE(doc.IsTreeNodeDisplayed(saved));
    EXPECT_TRUE(Plots().empty());
}

TEST_F(DocumentViews, OnlyTheFoldersTheDocumentKeepsCannotBeDeleted) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* series = AddSeries(run, "Force");
    SaveGraphOf(series);
    // Both folders are made first, so that their pointers in the list below are real nodes and not
    // further nulls.
    doc.CreateEditedDataFolder();
    doc.CreateManualFitFolder();
    EXPECT_TRUE(doc.CanDeleteTreeNode(run));
    EXPECT_TRUE(doc.CanDeleteTreeNode(series));
    EXPECT_TRUE(doc.CanDeleteTreeNode(doc.m_pGraphsFolder->GetChild(0)));
    // The null at the end checks that asking about no node, or deleting it, is accepted and does
    // nothing.
    const std::vector<CDataNode*> keptFolders{doc.m_pGraphsFolder.get(), doc.m_pEditedFolder,
                                              doc.m_pManualFitFolder, doc.m_pDerivedFolder.get(),
                                              doc.m_pDataRoot.get(), nullptr};
    for (CDataNode* kept : keptFolders) {
        EXPECT_FALSE(doc.CanDeleteTreeNode(kept));
        doc.DeleteTreeNode(kept);
    }
    EXPECT_TRUE(prompts.shown.empty()) << "no question for what cannot go";
    EXPECT_NE(doc.m_pEditedFolder, nullptr);
    EXPECT_NE(doc.m_pManualFitFolder, nullptr);
}

TEST_F(DocumentViews, DeletingAsksFirstAndRefusesDataInASavedGraph) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* kept = AddSeries(run, "Force");
    CDataSeries* saved = AddSeries(run, "Voltage");
    SaveGraphOf(saved);

    prompts.Answer(kAnswerNo);
    doc.DeleteTreeNode(kept);
    prompts.Answer(kAnswerYes);
    doc.DeleteTreeNode(saved);
    prompts.Answer(kAnswerYes);
    doc.DeleteTreeNode(run);
    // The declined delete shows one prompt, index 0. Each of the two accepted ones shows the
    // question and then the refusal, indexes 1 and 2 for the series and 3 and 4 for the run, which
    // makes 5.
    ASSERT_EQ(prompts.shown.size(), 5u);
    EXPECT_EQ(prompts.shown[0].text, "Are you sure?");
    EXPECT_EQ(prompts.shown[0].kind, "yesno");
    EXPECT_TRUE(prompts.shown[0].defaultNo) << "Return must not delete the data";
    EXPECT_EQ(prompts.shown[2].text, kInUse);
    EXPECT_EQ(prompts.shown[2].caption, "Quarlint");
    EXPECT_EQ(prompts.shown[4].text, kInUse);
    // A run is refused as a whole when one of its series is in a saved graph: Force stays too,
    // though no saved graph holds it.
    EXPECT_EQ(run->GetChildCount(), 2);
    EXPECT_EQ(doc.m_bDataChanged, 0);
}

TEST_F(DocumentViews, DeletingTheLastSeriesOfARunTakesTheRunAlongButNotTheComputedFolder) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* only = AddSeries(run, "Force");
    CDataSeries* computed = AddSeries(doc.m_pDerivedFolder.get(), "Derivative");
    doc.ShowTreeNode(run);

    prompts.Answer(kAnswerYes);
    doc.DeleteTreeNode(only);
    // The root counts no children although the derived folder still exists, so that folder is not
    // one of the root's children.
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 0);
    EXPECT_EQ(view.dataMap.FindDataItem(run), kNoDataMapItem);
    EXPECT_EQ(doc.GetCurrentRun(), nullptr);
    EXPECT_EQ(doc.m_bDataChanged, 1);

    prompts.Answer(kAnswerYes);
    // This also empties its parent, but the derived folder belongs to the document and has to
    // outlive its last series.
    doc.DeleteTreeNode(computed);
    EXPECT_EQ(doc.m_pDerivedFolder->GetChildCount(), 0);
    EXPECT_NE(doc.m_pDerivedFolder, nullptr);
}

TEST_F(DocumentViews, ADeletedRunLeavesTheGraphTheTableAndTheTreeWithNothingOfIt) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* force = AddSeries(run, "Force");
    CDataSeries* voltage = AddSeries(run, "Voltage");
    CDataSeries* other = AddSeries(AddRun("Exp. 2"), "Other");
    for (CDataSeries* series : {force, voltage, other}) {
        series->AppendPoint(0.0f, 1.0f);
    }
    doc.ShowTreeNode(run);
    doc.ShowTreeNode(other);
    // Showing a series makes its run current, which is Exp. 2 by now. The first run is made
    // current again so that deleting it has a current run to clear.
    doc.SetCurrentRun(run);
    const std::int32_t listed = doc.m_registry.GetCount();

    prompts.Answer(kAnswerYes);
    doc.DeleteTreeNode(run);
    EXPECT_EQ(Plots(), (std::vector<CDataSet*>{other}));
    EXPECT_EQ(Columns(), (std::vector<CDataSet*>{other}));
    EXPECT_EQ(doc.GetCurrentRun(), nullptr);
    // Three nodes go but the count falls by 2: the two series were listed, while their run folder
    // does not count.
    EXPECT_EQ(doc.m_registry.GetCount(), listed - 2);
    EXPECT_EQ(view.dataMap.FindDataItem(force), kNoDataMapItem);
    EXPECT_EQ(view.dataMap.FindDataItem(run), kNoDataMapItem);
    EXPECT_EQ(doc.m_bDataChanged, 1);
    // The plot list puts a space before the unit, unlike the table header, which reads like "Exp.
    // 2-Force(V)".
    EXPECT_EQ(view.m_graphPlotList.Entries(), (std::vector<std::string>{"Exp. 2-Other (V)"}));
    // Every cell is read again from what is left; nothing reads the freed series.
    for (std::int32_t column = 0; column < table.GetColumnCount(); ++column) {
        (void)table.GetCellText(1, column);
        (void)table.GetCellText(0, column);
    }
    view.graph.AutoScale(0);
}

TEST_F(DocumentViews, TheTableGrowsWithARunsSamplesOnEachRefresh) {
    CDataSet* run = AddRun("Exp. 1");
    CDataSeries* force = AddSeries(run, "Force");
    doc.ShowTreeNode(run);
    for (int n = 1; n <= 120; ++n) {
        // Sample n has X = n - 1 and Y = n / 2, and lands in table row n. Row 120 therefore shows
        // 119 in column 1 and 60 in column 2.
        force->AppendPoint(static_cast<float>(n - 1), 0.5f * static_cast<float>(n));
        // What the views' 100 ms refresh does for the table during a run.
        doc.Table()->UpdateRowCount();
    }
    EXPECT_EQ(table.GetRowCount(), 151);
    EXPECT_EQ(table.GetCellText(120, 2), "60");
    EXPECT_EQ(table.GetCellText(120, 1), "119");
    // This comes to 107, so the top of the last scroll trails the newest sample's row by 13.
    EXPECT_EQ(table.scrolls.back().top, 120 + 2 - 15);
}

TEST_F(DocumentViews, TheEditedDataFolderIsMadeOnceProtectedInTheRoot) {
    doc.CreateEditedDataFolder();
    CDataSet* edited = doc.m_pEditedFolder;
    ASSERT_NE(edited, nullptr);
    // The second call has to find the existing folder: the pointer stays the same and the root
    // still has one child.
    doc.CreateEditedDataFolder();
    EXPECT_EQ(doc.m_pEditedFolder, edited);
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 1);
    EXPECT_EQ(edited->m_name, "Edited data");
    EXPECT_EQ(edited->m_bProtected, 1);
    EXPECT_EQ(view.dataMap.At(view.dataMap.FindDataItem(edited)).image, kImageEditedFolder);
}

TEST_F(DocumentViews, TheManualXCellIsMarkedOnlyWhileItsValueIsAskedFor) {
    CDataSeries* typedX = AddSeries(AddRun("Exp. 1"), "Position");
    doc.m_pManualXSet = typedX;
    doc.m_bManualXAxis = 1;
    // The target needs both flags. With only the manual axis on, or only the asking flag on as in
    // the last check, the result is null even though m_pManualXSet is still set.
    EXPECT_EQ(doc.GetManualXTarget(), nullptr);
    doc.m_bAskingManualX = 1;
    EXPECT_EQ(doc.GetManualXTarget(), typedX);
    doc.m_bManualXAxis = 0;
    EXPECT_EQ(doc.GetManualXTarget(), nullptr);
}

} // namespace
