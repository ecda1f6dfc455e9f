/*
 * Runs a derivative through CDocumentAnalysisHost on a document and checks that the result is
 * filed in the derived folder, entered in the registry and given its name, unit and marks. The
 * source series is built by hand and placed under the data root before the analysis runs.
 */
#include "document/DocumentAnalysisHost.h"

#include "analysis/IntegralDerivative.h"
#include "data/DataSeries.h"
#include "support/DocumentRig.h"
#include "support/NearValues.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentAnalysisHost, AnAnalysisFilesItsResultInTheDocumentsComputedDataFolder) {
    DocumentRig rig;
    CQuarlintDoc& doc = rig.Reset();
    TestMainView view(doc);
    std::unique_ptr<CDataSet> run = doc.CreateFolder("Exp. 1");
    DataSeriesParams params;
    params.folder = run.get();
    params.x = std::make_shared<FloatArray>(FloatArray{0, 1, 2, 3});
    params.y = std::make_shared<FloatArray>(FloatArray{0, 1, 4, 9});
    params.name = "Position";
    params.unit = "m";
    params.rateCode = 4; // every second
    params.sensorNumber = 255;
    CDataSeries* position = doc.CreateDataSet(std::move(params), 0);
    ASSERT_NE(position, nullptr);
    // Hands the run over to the data root, so run must not be used after this line; the series is
    // reached through position.
    doc.m_pDataRoot->AddChild(std::move(run));

    CDocumentAnalysisHost host(doc);
    FunctionInput in{position, false, position->XValues(), position->YValues(), -1, -1, "", ""};
    CDataSeries* derivative = CalcFnDerivative(host, in, nullptr, {});

    ASSERT_NE(derivative, nullptr);
    EXPECT_EQ(derivative->GetParent(), doc.m_pDerivedFolder.get());
    ASSERT_EQ(doc.m_pDerivedFolder->GetChildCount(), 1);
    EXPECT_EQ(doc.m_pDerivedFolder->GetChild(0), derivative);
    // The result is the newest series, so it is expected at the end of the registry, after the
    // source series.
    EXPECT_EQ(doc.m_registry.GetAt(doc.m_registry.GetCount() - 1), derivative);
    EXPECT_EQ(derivative->m_name, "d(Position) / dt");
    EXPECT_EQ(derivative->m_unit, "m/s");
    EXPECT_EQ(derivative->m_isAnalysisResult, 1);
    EXPECT_EQ(derivative->m_nodeKind, 3);
    EXPECT_EQ(derivative->m_sensorNumber, 255);
    // The samples are x squared. The slopes across the neighbours of the two inner points are (4 -
    // 0) / 2 = 2 and (9 - 1) / 2 = 4; the end points have no neighbour on one side, so four
    // samples give two values.
    EXPECT_TRUE(NearValues(derivative->YValues(), {2, 4}, 0));
}

} // namespace
