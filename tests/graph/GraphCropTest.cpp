/*
 * Checks how a crop turns the X range between the two cursors into new data series. CropSpanTest
 * passes numbers straight to CropSpanOf, while the CropTest fixtures run graph.Crop() on two plots
 * and read the outcome from the graph and the fake host. The host's show callback closes the loop
 * by adding each shown node to the graph, which is how the copies become plots. Cursors must be
 * placed before each crop, because a crop clears them.
 */
#include "graph/GraphCrop.h"

#include "support/CaseName.h"
#include "support/GraphRig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// --- The samples kept ----------------------------------------------------------------------------

struct SpanCase {
    const char* name;
    float firstX;
    std::int32_t count;
    // Both limits are X positions of the cursors, not sample indices: with firstX 20, a from of 22
    // means sample 2.
    std::int32_t from;
    // No value stands for cursor 2 being off; the span then runs to the last sample.
    std::optional<std::int32_t> to;
    // First index kept, then how many samples are kept, so {10, 10} is samples 10 to 19.
    CropSpan expected;
};

class CropSpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(CropSpanTest, KeepsTheSamplesBetweenTheCursorsX) {
    const SpanCase& c = GetParam();
    EXPECT_EQ(CropSpanOf(c.firstX, c.count, c.from, c.to), c.expected);
}

// Both ends count, so 22 to 27 on a series from X 20 starts at 22 - 20 = 2 and keeps 27 - 22 + 1 =
// 6. A range outside the series keeps 0 samples, with the start held at 0 or at the sample count,
// here 30. In the last case 2.5 acts as 2, which makes 3 to 5 start at 1 and keep 3.
INSTANTIATE_TEST_SUITE_P(
    Ranges, CropSpanTest,
    testing::Values(SpanCase{"10 to 19 of a series from X 0", 0, 30, 10, 19, {10, 10}},
                    SpanCase{"from 10 to the end without cursor 2", 0, 30, 10, std::nullopt, {10, 20}},
                    SpanCase{"cursor 2 left of cursor 1", 0, 30, 19, 10, {10, 10}},
                    SpanCase{"both cursors on one sample", 0, 30, 12, 12, {12, 1}},
                    SpanCase{"a series that starts at X 20", 20, 10, 22, 27, {2, 6}},
                    SpanCase{"a range that begins before the series", 20, 10, 5, 24, {0, 5}},
                    SpanCase{"a range that ends after it", 0, 30, 25, 90, {25, 5}},
                    SpanCase{"a range before the series", 20, 10, 5, 15, {0, 0}},
                    SpanCase{"a range after the series", 0, 30, 40, 50, {30, 0}},
                    SpanCase{"an empty series", 0, 0, 0, 5, {0, 0}},
                    SpanCase{"a start between samples counts whole ones", 2.5f, 10, 3, 5, {1, 3}}),
    CaseName());

// --- Crop ----------------------------------------------------------------------------------------

// Two plots on a fake document whose data-tree Show puts a series on the graph: "Position", 30
// samples from X 0 with values 100, 101 ..., and "Velocity", 10 samples from X 20 with values 200,
// 201 ....
class CropTest : public testing::Test, protected GraphRig {
protected:
    // The plots are made in the order the members are declared, so Position is plot 0 and Velocity
    // plot 1. The tests pair copies with sources by that order.
    CropTest()
        : position(Plot(Values(100, 30), 0, 300, "Position")),
          velocity(Plot(Values(200, 10), 0, 300, "Velocity", 20)) {
        graph.SetAxisRange(-1, 0.0f, 30.0f, 0);
        position.m_colour = 0x0000FF;
        position.m_unitPrefix = 2;
        position.m_displayPrefix = 1;
        position.m_autoscaleFloor = 5.0f;
        position.m_nodeKind = kKindLoggedSeries;
        position.m_loggerModel = 9;
        velocity.m_colour = 0x00FF00;
        velocity.m_unit = "m/s";
        host.onShowDataNode = [this](CDataNode* node) { graph.AddPlot(dynamic_cast<CDataSet*>(node)); };
    }

    static std::vector<float> Values(int from, int n) {
        std::vector<float> y(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            y[static_cast<std::size_t>(i)] = static_cast<float>(from + i);
        return y;
    }

    // The series that the crop made, in the order it made them.
    [[nodiscard]] std::vector<CDataSet*> Copies() const {
        // The host's list grows with each crop, so after a second one the new copies are entries 2
        // and 3.
        std::vector<CDataSet*> copies;
        for (CDataNode* node : host.shownNodes)
            copies.push_back(dynamic_cast<CDataSet*>(node));
        return copies;
    }

    CDataSeries& position;
    CDataSeries& velocity;
};

struct CropCase {
    const char* name;
    float cursor1X;
    std::optional<float> cursor2X;
    std::vector<float> position; // the values of the copies
    std::vector<float> velocity;
};

class CropRangeTest : public CropTest, public testing::WithParamInterface<CropCase> {};

// Compares each copy with its source field by field, except for X, which the crop renumbers from
// 0.
TEST_P(CropRangeTest, CopiesTheRangeOfEveryPlotIntoCroppedData) {
    const CropCase& c = GetParam();
    Cursors(position, static_cast<std::int32_t>(c.cursor1X));
    if (c.cursor2X) {
        graph.m_pCursor2Set = &position;
        graph.m_cursor2X = *c.cursor2X;
        graph.m_cursor2Index = static_cast<std::int32_t>(*c.cursor2X);
    }
    graph.Crop();

    const std::vector<CDataSet*> copies = Copies();
    // A source without a sample in the range still gets a copy, an empty one. Stopping here also
    // keeps copies[i] below within bounds.
    ASSERT_EQ(copies.size(), 2u);
    const std::vector<std::vector<float>> expected{c.position, c.velocity};
    const std::vector<const CDataSeries*> sources{&position, &velocity};
    for (std::size_t i = 0; i < 2; ++i) {
        const CDataSet& copy = *copies[i];
        const CDataSeries& source = *sources[i];
        EXPECT_EQ(std::vector<float>(copy.YValues().begin(), copy.YValues().end()), expected[i])
            << source.m_name;
        std::vector<float> renumbered(expected[i].size());
        for (std::size_t j = 0; j < renumbered.size(); ++j)
            renumbered[j] = static_cast<float>(j);
        EXPECT_EQ(std::vector<float>(copy.XValues().begin(), copy.XValues().end()), renumbered)
            << source.m_name;
        EXPECT_EQ(copy.m_name, source.m_name);
        EXPECT_EQ(copy.m_unit, source.m_unit);
        EXPECT_EQ(copy.m_rateCode, source.m_rateCode);
        EXPECT_EQ(copy.m_inputCount, source.m_inputCount);
        EXPECT_EQ(copy.m_loggerModel, source.m_loggerModel);
        EXPECT_EQ(copy.m_startTime.ticks, source.m_startTime.ticks);
        EXPECT_EQ(copy.m_colour, source.m_colour);
        EXPECT_EQ(copy.m_nodeKind, source.m_nodeKind);
        EXPECT_EQ(copy.m_autoscaleFloor, source.m_autoscaleFloor);
        EXPECT_EQ(copy.m_unitPrefix, source.m_unitPrefix);
        EXPECT_EQ(copy.m_displayPrefix, source.m_displayPrefix);
        ASSERT_NE(copy.GetParent(), nullptr);
        EXPECT_EQ(static_cast<const CDataSet*>(copy.GetParent())->m_name, "Cropped data");
        EXPECT_EQ(copy.GetParent()->GetParent(), &host.root) << "the folder is a top-level folder";
    }
    // Two copies are made, yet the table is reset once for the whole crop.
    EXPECT_EQ(host.lastQuantity, 0);
    EXPECT_EQ(host.tableResets, 1);
}

// Velocity covers X 20 to 29, so 10 to 19 leaves it an empty copy, while 22 to 27 takes its
// samples 2 to 7, the values 202 to 207.
INSTANTIATE_TEST_SUITE_P(
    Ranges, CropRangeTest,
    testing::Values(
        CropCase{"cursor 1 at 10 and cursor 2 at 19",
                 10,
                 19,
                 {110, 111, 112, 113, 114, 115, 116, 117, 118, 119},
                 {}},
        CropCase{"cursor 1 at 25 to the end",
                 25,
                 std::nullopt,
                 {125, 126, 127, 128, 129},
                 {205, 206, 207, 208, 209}},
        CropCase{"cursor 2 left of cursor 1", 24, 20, {120, 121, 122, 123, 124}, {200, 201, 202, 203, 204}},
        CropCase{"both cursors on one sample", 26, 26, {126}, {206}},
        CropCase{"a range that ends inside the later series",
                 22,
                 27,
                 {122, 123, 124, 125, 126, 127},
                 {202, 203, 204, 205, 206, 207}}),
    CaseName());

// The sources are hidden but keep their samples and X values, so a crop loses no data. The cursors
// stood on a source that has left the graph, hence both must be null.
TEST_F(CropTest, TheCopiesTakeThePlaceOfTheSourcesWhichStayAsTheyAre) {
    Cursors(position, 10, 19);
    graph.Crop();
    const std::vector<CDataSet*> copies = Copies();
    ASSERT_EQ(graph.GetPlotCount(), 2);
    EXPECT_EQ(graph.GetPlotDataSet(0), copies[0]);
    EXPECT_EQ(graph.GetPlotDataSet(1), copies[1]);
    EXPECT_EQ(position.m_bShown, 0);
    EXPECT_EQ(velocity.m_bShown, 0);
    EXPECT_EQ(position.GetXCount(), 30);
    EXPECT_EQ(position.YValues()[0], 100.0f);
    EXPECT_EQ(velocity.GetX(0), 20.0f);
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    EXPECT_EQ(graph.m_pCursor2Set, nullptr);
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::Full);
}

TEST_F(CropTest, ASecondCropReusesTheCroppedDataFolder) {
    Cursors(position, 10, 19);
    graph.Crop();
    CDataSet* copy = Copies()[0];
    // Places the cursors on the copy, which holds 110 to 119, so samples 2 to 4 are 112 to 114.
    // Cropping the source again would give 102 to 104.
    Cursors(*copy, 2, 4);
    graph.Crop();
    EXPECT_EQ(host.foldersMade, 1);
    ASSERT_EQ(host.root.GetChildCount(), 1);
    // Two copies from each crop, the empty Velocity ones included.
    EXPECT_EQ(host.root.GetChild(0)->GetChildCount(), 4);
    const CDataSet* again = Copies()[2];
    EXPECT_EQ(std::vector<float>(again->YValues().begin(), again->YValues().end()),
              (std::vector<float>{112, 113, 114}));
}

// The first call has no cursor 1, the second has both cursors but the wrong axis mode. One set of
// checks after them covers both refusals, including that no empty folder is left behind.
TEST_F(CropTest, NothingIsCroppedWithoutCursorOneOrOffTheTimeAxis) {
    graph.Crop();
    Cursors(position, 10, 19);
    graph.m_xAxisMode = XAxisMode::Timing;
    graph.Crop();
    EXPECT_TRUE(host.shownNodes.empty());
    EXPECT_EQ(host.foldersMade, 0);
    EXPECT_EQ(host.tableResets, 0);
    EXPECT_EQ(graph.GetPlotCount(), 2);
}

} // namespace
