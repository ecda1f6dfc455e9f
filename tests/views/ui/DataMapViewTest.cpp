/*
 * Drives the tree of runs, folders, series and saved graphs as a user would, by selection, buttons
 * and item menus, and checks the result in the tree, the graph and the table. The tree follows the
 * document: a node that is added gets an item, and the item leaves when the node is destroyed.
 * Showing, hiding and deleting run the other way, from a button or menu action through the
 * document to the plots and table columns. The rig joins these parts, and its prompts are given an
 * answer before a menu action that asks for confirmation.
 */
#include "views/ui/DataMapView.h"

#include "data/SavedGraph.h"
#include "support/ui/ViewPanesRig.h"
#include "views/ui/DataMapIcons.h"
#include "views/ui/TableGridModel.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DataMapViewTest : public ::testing::Test {
protected:
    DataMapViewTest() {
        run = rig.AddRun("Exp. 1");
        force = rig.AddSeries(run, "Force");
        voltage = rig.AddSeries(run, "Voltage");
        // One point each, so that a shown series has a value for the plot and the table.
        for (CDataSeries* series : {force, voltage}) {
            series->AppendPoint(0.0f, 1.0f);
        }
    }

    CDataMapView& Tree() { return rig.tree; }
    // Looked up afresh when needed, since an item's handle finds nothing once its node is gone.
    DataMapItem ItemOf(const CDataNode* node) { return Tree().FindDataItem(node); }
    // The texts of the top-level items, or of the children of one.
    std::vector<std::string> Texts(const QTreeWidgetItem* parent = nullptr) {
        std::vector<std::string> texts;
        const int count = parent != nullptr ? parent->childCount() : Tree().GetTree()->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            const QTreeWidgetItem* item = parent != nullptr ? parent->child(i) : Tree().GetTree()->topLevelItem(i);
            texts.push_back(item->text(0).toStdString());
        }
        return texts;
    }
    std::vector<std::string> ActionTexts(QMenu& menu) {
        std::vector<std::string> texts;
        for (const QAction* action : menu.actions()) {
            texts.push_back(action->text().toStdString());
        }
        return texts;
    }
    QAction* Action(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        // A missing text records a failure but does not stop the test, and the caller gets null.
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // A series can be passed as well as a run, since CDataSeries derives from CDataSet.
    CSavedGraph* SaveGraphOf(CDataSet* series) { return AddSavedGraphOf(rig.doc, series); }

    ViewPanesRig rig;
    CDataSet* run = nullptr;
    CDataSeries* force = nullptr;
    CDataSeries* voltage = nullptr;
};

TEST_F(DataMapViewTest, ShowsTheRunsFoldersSeriesAndSavedGraphsWithTheirImages) {
    rig.doc.CreateEditedDataFolder();
    CDataSeries* computed = rig.AddSeries(rig.doc.m_pDerivedFolder.get(), "Derivative");
    CSavedGraph* saved = SaveGraphOf(force);

    EXPECT_EQ(Texts(), (std::vector<std::string>{"Exp. 1", "Edited data", "Derivative", "Graphs"}));
    const QTreeWidget& tree = *Tree().GetTree();
    EXPECT_EQ(Texts(tree.topLevelItem(0)), (std::vector<std::string>{"Force", "Voltage"}));
    EXPECT_EQ(Texts(tree.topLevelItem(3)), (std::vector<std::string>{"Graph 1"}));

    struct Expected {
        const CDataNode* node;
        std::int32_t image;
    };
    // A series that is not shown has image 11. Showing it below changes that to 3, and hiding it
    // brings 11 back; a saved graph goes from 11 to 4.
    const Expected expected[] = {{run, 2},      {force, 11},   {rig.doc.m_pEditedFolder, 3},
                                 {computed, 11}, {rig.doc.m_pGraphsFolder.get(), 0}, {saved, 11}};
    for (const Expected& e : expected) {
        const DataMapItem item = ItemOf(e.node);
        ASSERT_NE(item, kNoDataMapItem) << e.node->m_name;
        EXPECT_EQ(Tree().GetItemData(item), e.node);
        EXPECT_EQ(Tree().GetItemImage(item), e.image) << e.node->m_name;
    }
    // QIcon has no comparison operator of its own; equal cache keys mean that both are the same
    // icon.
    EXPECT_EQ(tree.topLevelItem(0)->icon(0).cacheKey(), DataMapIcons()[2].cacheKey());

    // The graph gives its plots the image of shown data, and the shown saved graph its own.
    rig.doc.ShowTreeNode(force);
    EXPECT_EQ(Tree().GetItemImage(ItemOf(force)), 3);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->icon(0).cacheKey(), DataMapIcons()[3].cacheKey());
    rig.doc.HideTreeNode(force);
    EXPECT_EQ(Tree().GetItemImage(ItemOf(force)), 11);
    rig.doc.ShowTreeNode(saved);
    EXPECT_EQ(Tree().GetItemImage(ItemOf(saved)), 4);
}

TEST_F(DataMapViewTest, ShowAndHideFollowTheSelectionAndClearingDisablesThem) {
    QPushButton* show = Tree().GetShowButton();
    QPushButton* hide = Tree().GetHideButton();
    EXPECT_EQ(show->text(), "Show");
    EXPECT_EQ(hide->text(), "Hide");
    EXPECT_FALSE(show->isEnabled());
    Tree().SelectItem(ItemOf(run));
    EXPECT_TRUE(show->isEnabled());
    EXPECT_TRUE(hide->isEnabled());
    Tree().SelectItem(kNoDataMapItem);
    EXPECT_FALSE(show->isEnabled());

    // A selection is made first, so that the buttons are enabled and the clearing is what disables
    // them.
    Tree().SelectItem(ItemOf(force));
    ASSERT_TRUE(rig.doc.ClearData(false));
    EXPECT_EQ(Tree().GetTree()->topLevelItemCount(), 0);
    EXPECT_FALSE(show->isEnabled());
    EXPECT_FALSE(hide->isEnabled());
}

TEST_F(DataMapViewTest, TheButtonsShowAndHideTheSelectedNode) {
    Tree().SelectItem(ItemOf(run));
    Tree().GetShowButton()->click();
    EXPECT_EQ(rig.view.graph.GetPlotCount(), 2);
    // The model has no column for the row numbers, so its section 1 is the first data column,
    // after the time.
    EXPECT_EQ(rig.table.GetModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Exp. 1-Force(V)");
    EXPECT_TRUE(Tree().GetTree()->topLevelItem(0)->isExpanded());

    Tree().SelectItem(ItemOf(force));
    Tree().GetHideButton()->click();
    EXPECT_EQ(rig.view.graph.GetPlotCount(), 1);
    EXPECT_EQ(rig.table.GetModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Exp. 1-Voltage(V)");
}

TEST_F(DataMapViewTest, ItemMenusOfferWhatTheirNodeAllows) {
    std::unique_ptr<QMenu> folderMenu = Tree().MakeItemMenu(run);
    ASSERT_NE(folderMenu, nullptr);
    EXPECT_EQ(ActionTexts(*folderMenu), (std::vector<std::string>{"Delete Data"}));
    EXPECT_TRUE(folderMenu->actions()[0]->isEnabled());

    std::unique_ptr<QMenu> seriesMenu = Tree().MakeItemMenu(force);
    EXPECT_EQ(ActionTexts(*seriesMenu), (std::vector<std::string>{"Display On Graph", "Delete Data"}));
    QAction* display = Action(*seriesMenu, "Display On Graph");
    EXPECT_TRUE(display->isCheckable());
    EXPECT_FALSE(display->isChecked());
    display->trigger();
    EXPECT_EQ(rig.view.graph.GetPlotCount(), 1);
    // The check mark is set from the state at the time a menu is made, so a new menu is needed to
    // see the change.
    EXPECT_TRUE(Tree().MakeItemMenu(force)->actions()[0]->isChecked());
    // The temporary menu lives to the end of the statement, so its action is still there while it
    // is triggered.
    Tree().MakeItemMenu(force)->actions()[0]->trigger();
    EXPECT_EQ(rig.view.graph.GetPlotCount(), 0);

    rig.doc.CreateEditedDataFolder();
    SaveGraphOf(voltage);
    // The casts give both entries one type, which the braced list of a range-for needs.
    for (const CDataNode* kept : {static_cast<const CDataNode*>(rig.doc.m_pEditedFolder),
                                  static_cast<const CDataNode*>(rig.doc.m_pGraphsFolder.get())}) {
        std::unique_ptr<QMenu> menu = Tree().MakeItemMenu(const_cast<CDataNode*>(kept));
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(Action(*menu, "Delete Data")->isEnabled()) << kept->m_name;
    }
}

TEST_F(DataMapViewTest, DeletingARunTakesItsItemsColumnsAndPlotsAway) {
    CDataSet* other = rig.AddRun("Exp. 2");
    CDataSeries* kept = rig.AddSeries(other, "Kept");
    kept->AppendPoint(0.0f, 7.0f);
    rig.doc.ShowTreeNode(run);
    rig.doc.ShowTreeNode(kept);
    rig.doc.SetCurrentRun(run);
    // The table is shown so that the deletion works on a visible pane and the grab below has cells
    // to paint.
    rig.table.show();

    // The first answer is no: the run's two plots and the kept one are still there.
    rig.prompts.Answer(kAnswerNo);
    Tree().MakeItemMenu(run)->actions()[0]->trigger();
    EXPECT_EQ(rig.view.graph.GetPlotCount(), 3);

    rig.prompts.Answer(kAnswerYes);
    Tree().MakeItemMenu(run)->actions()[0]->trigger();
    EXPECT_EQ(rig.prompts.shown.size(), 2u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Exp. 2"}));
    EXPECT_EQ(rig.view.graph.GetPlotCount(), 1);
    EXPECT_EQ(rig.view.graph.GetPlotDataSet(0), kept);
    EXPECT_EQ(rig.doc.m_tableLayout.GetColumnCount(), 1);
    EXPECT_EQ(rig.doc.GetCurrentRun(), nullptr);
    // Every header and cell is read again from what is left.
    rig.doc.SetCurrentRun(other);
    // Another run had to become current first, as without one the cells are blank.
    const CTableGridModel& model = *rig.table.GetModel();
    EXPECT_EQ(model.columnCount(), 9);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Exp. 2-Kept(V)");
    // The texts are thrown away; reading them is the check, because a column still tied to the
    // deleted series would be touched here.
    for (int column = 0; column < model.columnCount(); ++column) {
        (void)model.index(0, column).data();
        (void)model.headerData(column, Qt::Horizontal, Qt::DisplayRole);
    }
    EXPECT_EQ(model.index(0, 1).data().toString(), "7");
    rig.table.grab(); // paints every visible cell
}

TEST_F(DataMapViewTest, DeletingASeriesInASavedGraphIsRefusedAndTheLastSeriesTakesItsRun) {
    SaveGraphOf(voltage);
    rig.prompts.Answer(kAnswerYes);
    Tree().MakeItemMenu(voltage)->actions()[1]->trigger();
    // The first prompt asks to confirm, the second tells why the series stays.
    ASSERT_EQ(rig.prompts.shown.size(), 2u);
    EXPECT_EQ(rig.prompts.shown[1].text,
              "This data is in use...\nYou must first delete the saved graphs that contain the data.");
    EXPECT_NE(ItemOf(voltage), kNoDataMapItem);

    // This run has one series, and deleting that series removes the run as well.
    CDataSet* single = rig.AddRun("Exp. 2");
    CDataSeries* only = rig.AddSeries(single, "Only");
    rig.prompts.Answer(kAnswerYes);
    Tree().MakeItemMenu(only)->actions()[1]->trigger();
    // The run no longer exists, so its pointer serves as a key for the lookup and not to reach the
    // node.
    EXPECT_EQ(ItemOf(single), kNoDataMapItem);
    EXPECT_EQ(Tree().FindNodeByName("Exp. 2"), nullptr);
}

TEST_F(DataMapViewTest, ItemsLeaveWhenTheirNodesAreDestroyedElsewhere) {
    const DataMapItem forceItem = ItemOf(force);
    (void)run->RemoveChild(force);
    EXPECT_EQ(Tree().GetItemData(forceItem), nullptr) << "a handle of a deleted item finds nothing";
    EXPECT_EQ(Texts(Tree().GetTree()->topLevelItem(0)), (std::vector<std::string>{"Voltage"}));
    EXPECT_EQ(Tree().FindNodeByName("Force"), nullptr);

    // The selected series goes with its run, so the selection ends and the Show button is
    // disabled.
    Tree().SelectItem(ItemOf(voltage));
    rig.doc.DeleteDataSet(run, false);
    EXPECT_EQ(Tree().GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(Tree().GetSelectedNode(), nullptr);
    EXPECT_FALSE(Tree().GetShowButton()->isEnabled());
}

TEST_F(DataMapViewTest, FindsNodesByTheirExactNameAndItemsOnlyForNodesThatHaveOne) {
    EXPECT_EQ(Tree().FindNodeByName("Exp. 1"), run);
    EXPECT_EQ(Tree().FindNodeByName("exp. 1"), nullptr);
    EXPECT_EQ(Tree().FindNodeByName("Voltage"), voltage);
    // A node that was never put in the document has no item.
    CDataSet loose;
    EXPECT_EQ(ItemOf(&loose), kNoDataMapItem);
    EXPECT_EQ(ItemOf(nullptr), kNoDataMapItem);
}

} // namespace
