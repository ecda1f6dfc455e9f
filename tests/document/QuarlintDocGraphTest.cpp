/*
 * Exercises the document together with its data tree, its registry and the attached views. The
 * tests start from a document the rig has already made ready, call the document or the graph, and
 * then look at the children of m_pDataRoot, the registry and what the test panes recorded. The
 * crop test goes the whole way, from two cursors on a plot to a new data series filed in a folder.
 */
#include "document/QuarlintDoc.h"

#include "data/DataMapView.h"
#include "support/DocumentRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The member order matters: rig must exist before doc can be bound to the document it makes, and
// view is built on doc. Destruction runs in reverse, so the view goes before the rig that owns the
// document.
class DocumentGraphHost : public testing::Test {
protected:
    DocumentGraphHost() : doc(rig.Reset()), view(doc) {}

    // Looks only at direct children of the root and does not stop at the first match, so a folder
    // made twice shows up as a size of 2.
    [[nodiscard]] std::vector<CDataSet*> TopLevelNamed(const std::string& name) const {
        std::vector<CDataSet*> found;
        for (std::int32_t i = 0; i < doc.m_pDataRoot->GetChildCount(); ++i) {
            auto* node = dynamic_cast<CDataSet*>(doc.m_pDataRoot->GetChild(i));
            if (node != nullptr && node->m_name == name)
                found.push_back(node);
        }
        return found;
    }

    DocumentRig rig;
    CQuarlintDoc& doc;
    TestMainView view;
};

TEST_F(DocumentGraphHost, ANamedFolderIsMadeOnceUnderTheRootAndShownInTheDataMap) {
    CDataSet* folder = doc.GetNamedFolder("Cropped data");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetParent(), doc.m_pDataRoot.get());
    EXPECT_FALSE(folder->HasYArray());
    EXPECT_NE(view.dataMap.FindDataItem(folder), kNoDataMapItem);
    EXPECT_EQ(doc.GetNamedFolder("Cropped data"), folder);
    EXPECT_EQ(TopLevelNamed("Cropped data").size(), 1u);
}

TEST_F(DocumentGraphHost, ADataSeriesOfTheFoldersNameIsNoFolder) {
    // The series has the right name but also a y array. A lookup by name alone would return it,
    // and copies would then be filed under a measurement.
    auto impostor = std::make_unique<CDataSeries>();
    impostor->m_name = "Cropped data";
    impostor->SetArrays(MakeFloatArray(), MakeFloatArray());
    CDataSeries* series = impostor.get();
    doc.m_pDataRoot->AddChild(std::move(impostor));

    CDataSet* folder = doc.GetNamedFolder("Cropped data");
    ASSERT_NE(folder, nullptr);
    EXPECT_NE(folder, series);
    EXPECT_FALSE(folder->HasYArray());
}

TEST_F(DocumentGraphHost, ShowAndTheTableResetReachThePanes) {
    CDataSet* folder = doc.GetNamedFolder("Cropped data");
    doc.ShowDataNode(folder);
    ASSERT_EQ(view.dataMap.shownNodes.size(), 1u);
    EXPECT_EQ(view.dataMap.shownNodes[0], folder);
    const int resets = view.table.resets;
    doc.ResetTable();
    EXPECT_EQ(view.table.resets, resets + 1);
}

TEST_F(DocumentGraphHost, ACropFilesItsCopiesInCroppedDataThroughTheDocumentsFactory) {
    std::unique_ptr<CDataSet> run = doc.CreateFolder("Exp. 1");
    DataSeriesParams params;
    params.folder = run.get();
    params.x = std::make_shared<FloatArray>(FloatArray{0, 1, 2, 3, 4, 5});
    params.y = std::make_shared<FloatArray>(FloatArray{10, 11, 12, 13, 14, 15});
    params.name = "Force";
    params.unit = "N";
    params.rateCode = 4;
    params.inputCount = 1;
    params.sensorNumber = 255;
    CDataSeries* force = doc.CreateDataSet(std::move(params), 0);
    ASSERT_NE(force, nullptr);
    // The raw pointer is kept because the move in the next step hands ownership to the tree and
    // leaves run empty.
    CDataSet* runFolder = run.get();
    doc.m_pDataRoot->AddChild(std::move(run));
    doc.SetCurrentRun(runFolder);

    TestGraphView& graph = view.graph;
    graph.AddPlot(force);
    graph.m_pCursor1Set = graph.m_pCursor2Set = force;
    // Both cursor samples belong to the crop: indices 1 to 3 of the six samples give the y values
    // 11, 12 and 13.
    graph.m_cursor1Index = 1;
    graph.m_cursor1X = 1;
    graph.m_cursor2Index = 3;
    graph.m_cursor2X = 3;
    // Taken after the source series was created, so that the copy is expected at exactly this
    // index.
    const std::int32_t listed = doc.m_registry.GetCount();
    graph.Crop();

    const std::vector<CDataSet*> folders = TopLevelNamed("Cropped data");
    ASSERT_EQ(folders.size(), 1u);
    ASSERT_EQ(folders[0]->GetChildCount(), 1);
    auto* copy = dynamic_cast<CDataSeries*>(folders[0]->GetChild(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_name, "Force");
    EXPECT_EQ(copy->m_unit, "N");
    EXPECT_EQ(std::vector<float>(copy->YValues().begin(), copy->YValues().end()),
              (std::vector<float>{11, 12, 13}));
    // The copy's time starts again at zero: the source's x values 1, 2 and 3 become 0, 1 and 2.
    EXPECT_EQ(std::vector<float>(copy->XValues().begin(), copy->XValues().end()),
              (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(doc.m_registry.GetCount(), listed + 1);
    EXPECT_EQ(doc.m_registry.GetAt(listed), copy);
    EXPECT_NE(view.dataMap.FindDataItem(copy), kNoDataMapItem);
    ASSERT_FALSE(view.dataMap.shownNodes.empty());
    EXPECT_EQ(view.dataMap.shownNodes.back(), copy);
    EXPECT_EQ(force->GetXCount(), 6) << "the source stays";
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
}

} // namespace
