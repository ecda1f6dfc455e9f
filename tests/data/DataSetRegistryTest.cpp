/*
 * Exercises a registry that creates folders and series, hands out colours, lists the series and
 * mirrors its nodes as items in a data map. The fixture wires one registry to a fake map and a
 * preview switch, then makes one folder that the later series hang under. Each test creates nodes
 * through the registry and reads the result back from the registry, the nodes and the fake map.
 * Nodes belong to the caller through unique_ptr, so a test can destroy one and check what the
 * registry still lists.
 */
#include "data/DataSetRegistry.h"

#include "support/FakeDataMapView.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr std::array<std::uint32_t, 8> kColours{0x0000FF, 0xFF0000, 0xFF00FF, 0x800080,
                                                0x00B700, 0x399350, 0x3E9EFF, 0x008080};

class DataSetRegistryTest : public testing::Test {
protected:
    // The registry gets a callback, not a value, so a test can flip m_preview later and the next
    // creation sees it. The map has to be set before CreateFolder, otherwise the folder would have
    // no map to be shown in.
    DataSetRegistryTest() : m_registry(kColours, [this] { return m_preview; }) {
        m_registry.SetDataMap(&m_map);
        m_folder = m_registry.CreateFolder("Exp. 1");
    }

    // Both arrays are new and empty on each call, so no two series made here share data.
    std::unique_ptr<CDataSeries> MakeSeries(std::string name = "Force") {
        DataSeriesParams params;
        params.folder = m_folder.get();
        params.name = std::move(name);
        params.x = MakeFloatArray();
        params.y = MakeFloatArray();
        return m_registry.CreateDataSeries(std::move(params));
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // folder goes while the registry still exists, and the registry goes before the map and the
    // flag it refers to.
    bool m_preview = false;
    FakeDataMapView m_map;
    CDataSetRegistry m_registry;
    std::unique_ptr<CDataSet> m_folder;
};

TEST_F(DataSetRegistryTest, AFolderIsShownAsATopLevelItemWithThePlaceholderStartTime) {
    ASSERT_EQ(m_map.Children(kNoDataMapItem).size(), 1u);
    const FakeDataMapView::Item& item = m_map.At(m_map.Children(kNoDataMapItem)[0]);
    EXPECT_EQ(item.text, "Exp. 1");
    EXPECT_EQ(item.image, kImageFolder);
    EXPECT_EQ(item.data, m_folder.get());
    EXPECT_EQ(m_map.collapseAllCalls, 1);
    // Adding a folder alone does not mark the data as changed; adding a series does, as the next
    // test shows.
    EXPECT_FALSE(m_map.dataChanged);
    EXPECT_EQ(m_folder->m_startTime.ticks, 126688077600000000); // 2002-06-17 17:16:00
    EXPECT_FALSE(m_folder->HasYArray());
    EXPECT_EQ(m_registry.GetCount(), 0); // folders are not listed
}

TEST_F(DataSetRegistryTest, ASeriesTakesItsParametersAndIsShownUnderItsFolder) {
    DataSeriesParams params;
    params.folder = m_folder.get();
    params.x = MakeFloatArray();
    params.y = std::make_shared<FloatArray>(FloatArray{1.5f});
    params.loggerModel = 9;
    params.name = "Temperature";
    params.rateCode = 4;
    params.inputCount = 2;
    params.unit = "C";
    params.unitPrefix = 2;
    params.startTime = CDateTimeValue{kDateTimeValid, 1234};
    params.nodeKind = kKindLoggedSeries;
    params.tag = -1;
    params.smoothWindow = 5;
    params.rangeMin = 9999999.0;
    params.rangeMax = -9999999.0;
    params.sensorNumber = 255;
    // This takes a second reference before params is moved from, because params.y cannot be relied
    // on afterwards.
    const FloatArrayPtr y = params.y;
    const std::unique_ptr<CDataSeries> series = m_registry.CreateDataSeries(std::move(params));

    EXPECT_EQ(series->GetYArray(), y); // the array itself, not a copy
    EXPECT_EQ(series->m_loggerModel, 9);
    EXPECT_EQ(series->m_name, "Temperature");
    EXPECT_EQ(series->m_unit, "C");
    EXPECT_EQ(series->m_unitPrefix, 2);
    EXPECT_EQ(series->m_startTime.ticks, 1234);
    EXPECT_EQ(series->m_nodeKind, kKindLoggedSeries);
    EXPECT_EQ(series->m_tag, -1);
    EXPECT_EQ(series->m_smoothWindow, 5);
    // The parameters are given as doubles and the fields compare as floats. 9999999 is below 2^24,
    // so a float holds it exactly and plain equality works.
    EXPECT_EQ(series->m_rangeMin, 9999999.0f);
    EXPECT_EQ(series->m_rangeMax, -9999999.0f);
    EXPECT_EQ(series->m_sensorNumber, 255);
    // The rate code and input count were passed with the series but are stored on its folder.
    EXPECT_EQ(m_folder->m_rateCode, 4);
    EXPECT_EQ(m_folder->m_inputCount, 2);
    EXPECT_EQ(series->GetParent(), m_folder.get());
    EXPECT_EQ(m_folder->GetChildCount(), 0); // the caller adds it

    const std::vector<DataMapItem> children = m_map.Children(m_map.FindDataItem(m_folder.get()));
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(m_map.At(children[0]).text, "Temperature");
    EXPECT_EQ(m_map.At(children[0]).image, kImageDataSeries);
    EXPECT_EQ(m_map.At(children[0]).data, series.get());
    EXPECT_TRUE(m_map.dataChanged);
    EXPECT_EQ(m_registry.GetAt(0), series.get());
    EXPECT_EQ(m_registry.FindTreeNode(series.get()), series.get());
}

TEST_F(DataSetRegistryTest, ColoursCycleThroughTheEightDefaultsAndRunOnAfterAClear) {
    std::vector<std::unique_ptr<CDataSeries>> made;
    std::vector<std::uint32_t> colours;
    // Ten series against eight colours: numbers 8 and 9 wrap round to colours 0 and 1.
    for (int i = 0; i < 10; ++i) {
        made.push_back(MakeSeries());
        colours.push_back(made.back()->m_colour);
        // Five series exist at this point, so the next one must take kColours[5], not kColours[0].
        // The list is emptied before the series themselves are destroyed.
        if (i == 4) {
            m_registry.RemoveAll(); // clearing the data does not restart the cycle
            made.clear();
        }
    }
    const std::vector<std::uint32_t> want{kColours[0], kColours[1], kColours[2], kColours[3], kColours[4],
                                          kColours[5], kColours[6], kColours[7], kColours[0], kColours[1]};
    EXPECT_EQ(colours, want);
}

TEST_F(DataSetRegistryTest, InPreviewNodesAreMadeAndListedButNotShown) {
    m_preview = true;
    const std::size_t itemsBefore = m_map.items.size();
    const std::unique_ptr<CDataSet> folder = m_registry.CreateFolder("Exp. 2");
    const std::unique_ptr<CDataSeries> series = MakeSeries();
    EXPECT_EQ(m_map.items.size(), itemsBefore);
    EXPECT_FALSE(m_map.dataChanged);
    // One call comes from the folder made by the fixture and one from "Exp. 2"; creating the
    // series adds none.
    EXPECT_EQ(m_map.collapseAllCalls, 2); // the map is collapsed all the same
    EXPECT_EQ(m_registry.GetCount(), 1);
    // The series is listed, yet the lookup answers null because it has no item in the map.
    EXPECT_EQ(m_registry.FindTreeNode(series.get()), nullptr);
    // Preview does not hold back the colour cycle: the first series still takes the first colour.
    EXPECT_EQ(series->m_colour, kColours[0]);
}

TEST_F(DataSetRegistryTest, ADestroyedSeriesLeavesTheList) {
    std::unique_ptr<CDataSeries> first = MakeSeries("first");
    const std::unique_ptr<CDataSeries> second = MakeSeries("second");
    // Destroying the series is enough to unlist it; no call to Remove is needed. The second series
    // then moves down to index 0.
    first.reset();
    ASSERT_EQ(m_registry.GetCount(), 1);
    EXPECT_EQ(m_registry.GetAt(0), second.get());
    EXPECT_EQ(m_registry.GetAt(1), nullptr);
    EXPECT_EQ(m_registry.GetAt(-1), nullptr);
    // After the reset first.get() is null, so this passes a null pointer.
    m_registry.Remove(first.get()); // not listed: nothing happens
    m_registry.Remove(second.get());
    EXPECT_EQ(m_registry.GetCount(), 0);
}

TEST_F(DataSetRegistryTest, ALinkIsMadeOnceAndRefusedOnceTheSourceHoldsEight) {
    const std::unique_ptr<CDataSeries> source = MakeSeries("source");
    const std::unique_ptr<CDataSeries> derived = MakeSeries("derived");
    EXPECT_TRUE(m_registry.LinkDerivedData(*source, *derived));
    // Repeating a link still answers true but adds no second entry, which the count of 1 confirms.
    EXPECT_TRUE(m_registry.LinkDerivedData(*source, *derived));
    EXPECT_EQ(source->GetDependentCount(), 1);

    std::vector<std::unique_ptr<CDataSeries>> more;
    // Counting starts at 1 because "derived" already takes one place, so the loop ends with the
    // source exactly full.
    for (int i = 1; i < CDataSet::kMaxDependents; ++i) {
        more.push_back(MakeSeries());
        EXPECT_TRUE(m_registry.LinkDerivedData(*source, *more.back()));
    }
    const std::unique_ptr<CDataSeries> ninth = MakeSeries("ninth");
    EXPECT_FALSE(m_registry.LinkDerivedData(*source, *ninth));
    // A refused link leaves both sides as they were: no source on the new series and no extra
    // dependent on the old one.
    EXPECT_EQ(ninth->GetSource(), nullptr);
    EXPECT_EQ(source->GetDependentCount(), CDataSet::kMaxDependents);
}

TEST_F(DataSetRegistryTest, AnswersForNodesItDoesNotShow) {
    const std::unique_ptr<CDataSeries> series = MakeSeries();
    EXPECT_EQ(m_registry.GetParentName(*series), "Exp. 1");
    EXPECT_EQ(m_registry.GetParent(*series), m_folder.get());
    // This series is constructed directly, so the registry never listed it or gave it a map item.
    const CDataSeries stray;
    EXPECT_EQ(m_registry.FindTreeNode(&stray), nullptr);
    EXPECT_EQ(m_registry.GetParentName(stray), "");
    // The lookup goes through the map, so without one even a listed series is not found.
    m_registry.SetDataMap(nullptr);
    EXPECT_EQ(m_registry.FindTreeNode(series.get()), nullptr);
}

} // namespace
