/*
 * Takes a small experiment through WriteProjectFile and ReadProjectFile, then gives the reader
 * damaged copies of the same file. The fixture builds the document and its view. The round trip
 * empties the document and alters the settings between write and read, so what is found afterwards
 * has to come from the file. The damage cases keep the document filled and compare it with its
 * state before the failed read. Both tests finish by making one more series, because its colour
 * shows how far the colour cycle has moved.
 */
#include "document/DocumentProjectFile.h"

#include "data/SavedGraph.h"
#include "document/QuarlintDoc.h"
#include "format/MissingValue.h"
#include "platform/FileBytes.h"
#include "support/CaseName.h"
#include "support/DocumentData.h"
#include "support/DocumentRig.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

class DocumentProject : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so rig has to stay declared before doc, which
    // binds to what rig.Reset() returns, and doc before view, which is built from it.
    DocumentProject() : doc(rig.Reset()), view(doc) {}

    CDataSet* AddFolder(const std::string& name) { return AddDocumentFolder(doc, name); }
    CDataSeries* AddSeries(CDataSet* folder, const std::string& name, std::vector<float> y) {
        return AddDocumentSeries(doc, folder, name, std::move(y));
    }
    // A small experiment: a run with two series, "Edited data" with a column, a computed series
    // derived from the first, a saved graph of it.
    void MakeExperiment() {
        CDataSet* run = AddFolder("Exp. 1");
        voltage = AddSeries(run, "Voltage", {1.0f, MissingValue, 3.0f});
        // This annotation is what the round trip relies on when it expects annotationsExist to be
        // true after the read.
        voltage->m_annotations.push_back({0, "start", 0.0, 10.0, 0, 0.0, 0.0});
        AddSeries(run, "Current", {0.5f, 0.5f});
        CDataSet* edited = AddFolder("Edited data");
        edited->m_bProtected = 1;
        doc.m_pEditedFolder = edited;
        AddSeries(edited, "Column 1", {});
        // The derived series hangs under its own folder and not under the data root, so the root
        // has two children while the registry counts four series.
        derivative = AddSeries(doc.m_pDerivedFolder.get(), "Derivative", {2.0f, 2.0f});
        (void)doc.m_registry.LinkDerivedData(*voltage, *derivative);
        auto graph = std::make_unique<CSavedGraph>();
        graph->m_name = "Graph 1";
        graph->m_plotCount = 1;
        graph->m_plotLines[0].m_pDataSet = derivative;
        doc.AddSavedGraph(std::move(graph));
        doc.m_projectWord = 7;
        rig.settings.m_graphPaneState = 0;
        rig.settings.m_tablePaneState = 3;
    }
    [[nodiscard]] std::string Folder() const { return rig.folder.Path().string() + "/"; }

    DocumentRig rig;
    CQuarlintDoc& doc;
    TestMainView view;
    FakePrompts prompts;
    CDataSeries* voltage = nullptr;
    CDataSeries* derivative = nullptr;
};

// The cast is unchecked: the caller must know that child i exists and is a CDataSet, which is why
// the tests assert the child count first.
const CDataSet& Child(const CDataNode& node, int i) {
    return *static_cast<const CDataSet*>(node.GetChild(i));
}

TEST_F(DocumentProject, AnOpenedProjectJoinsTheDocumentAsIfItsMakersHadMadeIt) {
    MakeExperiment();
    // The colours are copied out before ClearData, since the two series pointers must not be
    // followed once the document has been emptied.
    const std::vector<std::uint32_t> colours = {voltage->m_colour, derivative->m_colour};
    ASSERT_TRUE(WriteProjectFile(Folder(), "lesson.wqd", doc).ok());
    ASSERT_TRUE(doc.ClearData(false));
    // Both pane states and the project word get values that differ from the saved 0, 3 and 7, so
    // the later checks fail if the read restores nothing.
    rig.settings.m_graphPaneState = 3;
    rig.settings.m_tablePaneState = 1;
    doc.m_projectWord = 0;

    ASSERT_TRUE(ReadProjectFile(Folder(), "lesson.wqd", doc).ok());
    EXPECT_FALSE(rig.frame.IsWaitCursorShown());

    const CDataNode& root = *doc.m_pDataRoot;
    ASSERT_EQ(root.GetChildCount(), 2);
    const CDataSet& run = Child(root, 0);
    const CDataSet& edited = Child(root, 1);
    ASSERT_EQ(run.GetChildCount(), 2);
    EXPECT_EQ(Child(run, 0).m_name, "Voltage");
    EXPECT_EQ(Child(run, 0).m_colour, colours[0]); // the file's colour, not the next of the cycle
    // The current run is the last top-level folder, as it would be after adding the folders by
    // hand, and not the one that holds the measurements.
    EXPECT_EQ(doc.m_pCurrentRun, &edited);
    EXPECT_EQ(doc.m_pEditedFolder, &edited);
    EXPECT_EQ(edited.m_bProtected, 1);
    ASSERT_EQ(doc.m_pDerivedFolder->GetChildCount(), 1);
    const CDataSet& readDerivative = Child(*doc.m_pDerivedFolder, 0);
    EXPECT_EQ(readDerivative.m_colour, colours[1]);
    // Compared by address: the link must lead to the series just read, not merely to one with
    // equal contents.
    EXPECT_EQ(readDerivative.GetSource(), &Child(run, 0));

    // Registered: listed, tracked, in the data map under their folders.
    EXPECT_EQ(doc.m_registry.GetCount(), 4);
    const auto top = view.dataMap.Children(kNoDataMapItem);
    ASSERT_GE(top.size(), 2u);
    EXPECT_EQ(view.dataMap.At(top[0]).data, &run);
    EXPECT_EQ(view.dataMap.Children(top[0]).size(), 2u);
    EXPECT_EQ(view.dataMap.At(view.dataMap.FindDataItem(&edited)).image, kImageEditedFolder);

    ASSERT_NE(doc.m_pGraphsFolder, nullptr);
    ASSERT_EQ(doc.m_pGraphsFolder->GetChildCount(), 1);
    auto* graph = static_cast<CSavedGraph*>(doc.m_pGraphsFolder->GetChild(0));
    EXPECT_EQ(graph->m_plotLines[0].m_pDataSet, &readDerivative);

    EXPECT_EQ(rig.settings.m_graphPaneState, 0);
    EXPECT_EQ(rig.settings.m_tablePaneState, 3);
    EXPECT_EQ(doc.m_projectWord, 7u);
    EXPECT_EQ(doc.m_session.GetStoredRateCode(), 4);
    EXPECT_EQ(doc.m_tableLayout.m_rateCode, 4);
    EXPECT_TRUE(doc.Globals().annotationsExist);

    // The colour cycle ran on over the series read, as over every series made.
    const std::array<std::uint32_t, 8>& palette = rig.settings.m_colors;
    // With eight colours, four series made and four read bring the cycle back to entry 0. Had
    // reading not advanced it, the next series would get entry 4, so the two must differ for the
    // check to mean anything.
    ASSERT_NE(palette[0], palette[4]);
    CDataSeries* next = AddSeries(AddFolder("Exp. 2"), "Next", {1.0f});
    EXPECT_EQ(next->m_colour, palette[0]); // 4 series made, 4 read

    // Tracked as made series are: a deleted one leaves the registry's list.
    doc.DeleteDataSet(const_cast<CDataSet*>(&Child(run, 1)), false);
    // Four series were read, "Next" made five, and deleting "Current" brings the count back to
    // four.
    EXPECT_EQ(doc.m_registry.GetCount(), 4);
}

struct DamagedFileCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage; // applied to a good file
};

// The parameter interface is added separately because DocumentProject already derives from
// testing::Test, and TestWithParam would bring in a second copy of that base.
class DocumentProjectDamage : public DocumentProject,
                              public ::testing::WithParamInterface<DamagedFileCase> {};

TEST_P(DocumentProjectDamage, LeavesTheDocumentAsItWas) {
    MakeExperiment();
    ASSERT_TRUE(WriteProjectFile(Folder(), "good.wqd", doc).ok());
    auto bytes = std::move(ReadFileBytes(Folder() + "good.wqd").value()).value();
    GetParam().damage(bytes);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the reader opens it.
    std::ofstream(Folder() + "bad.wqd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const std::size_t mapItems = view.dataMap.items.size();
    // A copy, not a reference, so that the comparison after the failed read is against the old
    // values.
    const CAppSettings settingsBefore = rig.settings;
    CDataSet* currentBefore = doc.m_pCurrentRun;
    EXPECT_FALSE(ReadProjectFile(Folder(), "bad.wqd", doc).ok());

    EXPECT_FALSE(rig.frame.IsWaitCursorShown());
    // The document was not cleared here, so these counts are those of MakeExperiment; a partly
    // joined file would raise them.
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 2);
    EXPECT_EQ(doc.m_pDerivedFolder->GetChildCount(), 1);
    EXPECT_EQ(doc.m_pGraphsFolder->GetChildCount(), 1);
    EXPECT_EQ(doc.m_registry.GetCount(), 4);
    EXPECT_EQ(view.dataMap.items.size(), mapItems);
    EXPECT_EQ(doc.m_pCurrentRun, currentBefore);
    EXPECT_TRUE(rig.settings == settingsBefore);
    EXPECT_EQ(doc.m_projectWord, 7u);
    // Nothing of the file was made: the colour cycle is where the four series left it.
    CDataSeries* next = AddSeries(AddFolder("Exp. 2"), "Next", {1.0f});
    // The four series took entries 0 to 3. A series created from the bad file and then discarded
    // would have moved the cycle past entry 4.
    EXPECT_EQ(next->m_colour, rig.settings.m_colors[4]);
}

// Each case damages its own freshly written file in place. The first needs at least 40 bytes, or
// the unsigned subtraction would wrap round to a huge size, and the second needs at least five.
INSTANTIATE_TEST_SUITE_P(Files, DocumentProjectDamage,
                         testing::Values(DamagedFileCase{"cut_off_in_the_saved_graph",
                                                         [](auto& b) { b.resize(b.size() - 40); }},
                                         DamagedFileCase{"foreign_magic", [](auto& b) { b[4] = 'X'; }},
                                         DamagedFileCase{"empty", [](auto& b) { b.clear(); }}),
                         CaseName());

} // namespace
