/*
 * Checks the text a graph shows for its one or two cursors, then where a cursor's mark stands and
 * how its arrow is drawn. The tests put a series on a rig's graph, write the cursor fields
 * straight into the graph and the axis settings into the fake host, and then call the free
 * functions under test. A cursor counts as on once its series pointer is set, and hiding that
 * series silences both the text and the mark. Text is compared as a whole string, so spacing and
 * unit brackets are part of the contract.
 */
#include "graph/CursorReadout.h"

#include "format/MissingValue.h"
#include "support/CaseName.h"
#include "support/GraphRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// What a read-out shows: the cursors on a plotted series of volts (unit "V") and the document's X
// axis as the case sets them.
struct ReadoutCase {
    const char* name = "";
    std::int16_t rateCode = 4; // every second
    std::int16_t timeUnit = 3; // the X axis in seconds
    std::string timeTitle = "Time";
    // The first cursor is on in every case. With the default rate of one sample per second its X
    // of 5 samples reads as 5 s.
    float x1 = 5, y1 = 1.25f;
    // Left empty, the second cursor stays off, y2 is not used and the text gives values; once set,
    // the text gives differences.
    std::optional<float> x2{};
    float y2 = 0;
    // Adjusts the series or the host for settings that have no field here. It stays empty in the
    // plain cases.
    std::function<void(CDataSeries&, FakeGraphHost&)> more{};
    // The spacing differs by form: two blanks before Y after a time, one after "(Samples)", one
    // before dY and two before 1/dt.
    std::string expected{};
};

// A new fixture object is built for each case, so cursor and host settings cannot leak from one
// case into the next.
class CursorReadoutTest : public testing::TestWithParam<ReadoutCase>, protected GraphRig {};

// Copies the case into the graph, the series and the host in any order, since nothing is computed
// until CursorReadoutText is called at the end.
TEST_P(CursorReadoutTest, ShowsTheCursorsValuesAndDifferences) {
    const ReadoutCase& c = GetParam();
    CDataSeries& s = Plot(Ramp(200));
    // Some cases put cursors at 75 or 85, or a value of 1250, far outside 0..10, and still expect
    // normal text: the read-out does not depend on what is in view.
    graph.SetAxisRange(-1, 0.0f, 10.0f, 0);
    s.m_unit = "V";
    s.m_rateCode = c.rateCode;
    host.timeUnit = c.timeUnit;
    host.timeTitle = c.timeTitle;
    graph.m_pCursor1Set = &s;
    graph.m_cursor1X = c.x1;
    graph.m_cursor1Y = c.y1;
    // Both cursors sit on the same series, so one unit and one decimals setting serve for dY.
    if (c.x2) {
        graph.m_pCursor2Set = &s;
        graph.m_cursor2X = *c.x2;
        graph.m_cursor2Y = c.y2;
    }
    // This runs after the fields are copied, so a case can override them. The check is needed
    // because calling an empty std::function throws.
    if (c.more)
        c.more(s, host);
    EXPECT_EQ(CursorReadoutText(graph), c.expected);
}

using S = CDataSeries;
using H = FakeGraphHost;

// X counts samples and is converted by the rate: at 100 per second, 50 samples are 0.5 s, shown as
// 500 ms, and 1/dt is 1 / 0.5 = 2Hz. The frequency drops the sign of dX (30 to 10 still gives
// 0.05Hz), is rounded (1 / 75 reads 0.01Hz) and is left out when dX is 0 or counts samples. A
// title other than "Time" turns one cursor into a sample count, but two cursors under "Zeit" give
// no text. The value 1.25 with one decimal reads 1.2, the tie going to the even digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, CursorReadoutTest,
    testing::Values(ReadoutCase{.name = "one cursor in seconds", .expected = "X = 5 (s)  Y = 1.25 (V)"},
                    ReadoutCase{.name = "one cursor at an X between whole samples keeps its fraction",
                                .x1 = 5.5f,
                                .expected = "X = 5.5 (s)  Y = 1.25 (V)"},
                    ReadoutCase{.name = "one cursor in milliseconds at 100 per second",
                                .rateCode = 7,
                                .timeUnit = 2,
                                .x1 = 50,
                                .expected = "X = 500 (ms)  Y = 1.25 (V)"},
                    ReadoutCase{.name = "one cursor on the minutes clock",
                                .timeUnit = 4,
                                .x1 = 75,
                                .expected = "X = 01:15 (mm:ss)  Y = 1.25 (V)"},
                    ReadoutCase{.name = "one cursor with one decimal",
                                .y1 = 1.25f,
                                .more = [](S& s, H&) { s.m_decimals = 1; },
                                .expected = "X = 5 (s)  Y = 1.2 (V)"},
                    ReadoutCase{.name = "one cursor shown in millivolts",
                                .y1 = 0.0125f,
                                .more =
                                    [](S& s, H&) {
                                        // Display prefix 2 is milli: 0.0125 V is multiplied by
                                        // 1000 before the decimal is applied, which gives 12.5.
                                        s.m_displayPrefix = 2;
                                        s.m_decimals = 1;
                                    },
                                .expected = "X = 5 (s)  Y = 12.5 (mV)"},
                    ReadoutCase{.name = "one cursor in exponent form",
                                .y1 = 1250,
                                .more = [](S& s, H&) { s.m_scientific = 1; },
                                .expected = "X = 5 (s)  Y = 1.25E+03 (V)"},
                    ReadoutCase{.name = "one cursor on a missing value",
                                .y1 = MissingValue,
                                .more = [](S& s, H&) { s.m_displayPrefix = 2; },
                                .expected = "X = 5 (s)  Y = N/A (mV)"},
                    ReadoutCase{.name = "one cursor counting samples",
                                .timeTitle = "Samples",
                                .x1 = 7,
                                .expected = "X = 7 (Samples) Y = 1.25 (V)"},
                    ReadoutCase{.name = "one cursor under a renamed time title",
                                .timeTitle = "Zeit",
                                .x1 = 7,
                                .expected = "X = 7 (Samples) Y = 1.25 (V)"},
                    ReadoutCase{.name = "two cursors in seconds",
                                .x1 = 10,
                                .y1 = 1,
                                .x2 = 30,
                                .y2 = 4,
                                .expected = "dX = 20 (s) dY = 3 (V)  1/dt = 0.05Hz"},
                    ReadoutCase{.name = "two cursors on one sample",
                                .x1 = 10,
                                .y1 = 1,
                                .x2 = 10,
                                .y2 = 1,
                                .expected = "dX = 0 (s) dY = 0 (V)"},
                    ReadoutCase{.name = "two cursors 50 samples apart at 100 per second",
                                .rateCode = 7,
                                .timeUnit = 2,
                                .x1 = 0,
                                .y1 = 1,
                                .x2 = 50,
                                .y2 = 3.5f,
                                .expected = "dX = 500 (ms) dY = 2.5 (V)  1/dt = 2Hz"},
                    ReadoutCase{.name = "two cursors right to left",
                                .x1 = 30,
                                .y1 = 4,
                                .x2 = 10,
                                .y2 = 1,
                                .expected = "dX = -20 (s) dY = -3 (V)  1/dt = 0.05Hz"},
                    ReadoutCase{.name = "two cursors on the minutes clock",
                                .timeUnit = 4,
                                .x1 = 10,
                                .y1 = 1,
                                .x2 = 85,
                                .y2 = 2,
                                .expected = "dX = 01:15 (mm:ss) dY = 1 (V)  1/dt = 0.01Hz"},
                    ReadoutCase{.name = "two cursors with a missing value",
                                .x1 = 10,
                                .y1 = MissingValue,
                                .x2 = 30,
                                .y2 = 4,
                                .expected = "dX = 20 (s) dY = N/A (V)  1/dt = 0.05Hz"},
                    ReadoutCase{.name = "two cursors counting samples",
                                .timeTitle = "Samples",
                                .x1 = 10,
                                .y1 = 1,
                                .x2 = 30,
                                .y2 = 4,
                                .expected = "dX = 20 (Samples) dY = 3 (V)"},
                    ReadoutCase{.name = "two cursors counting samples with no X decimals",
                                .timeTitle = "Samples",
                                .x1 = 10,
                                .y1 = 1,
                                .x2 = 12.75f,
                                .y2 = 4,
                                .more = [](S&, H& h) { h.xDecimals = 0; },
                                .expected = "dX = 3 (Samples) dY = 3 (V)"},
                    ReadoutCase{.name = "two cursors under a renamed time title",
                                .timeTitle = "Zeit",
                                .x1 = 10,
                                .y1 = 1,
                                .x2 = 30,
                                .y2 = 4,
                                .expected = ""},
                    ReadoutCase{.name = "a fitted series shows its formula",
                                .more = [](S& s, H&) { s.m_fitText = "y = 2x + 1"; },
                                .expected = "y = 2x + 1"},
                    ReadoutCase{.name = "a hidden series shows nothing",
                                .more = [](S& s, H&) { s.m_bShown = 0; },
                                .expected = ""}),
    CaseName());

// With another series as X axis, the X part takes that series' unit and prefix, written without
// brackets, and no 1/dt follows because X is not a time.
TEST(CursorReadout, WithADataSeriesAsXAxisShowsItsValuesAndTheSeriesDecimals) {
    GraphRig rig;
    CDataSeries& y = rig.Plot(GraphRig::Ramp(20));
    y.m_unit = "V";
    y.m_decimals = 3;
    CDataSeries& x = rig.Plot(GraphRig::Ramp(20));
    x.m_unit = "C";
    x.m_unitPrefix = 2;
    rig.graph.SetXAxisDataSet(&x, 0);
    // Would round 21.5 to a whole number if it applied here. The expected text keeps the fraction,
    // so the document's X decimals do not govern an X series.
    rig.host.xDecimals = 0;
    rig.graph.m_pCursor1Set = &y;
    rig.graph.m_cursor1X = 21.5f;
    rig.graph.m_cursor1Y = 3.1254f;
    EXPECT_EQ(CursorReadoutText(rig.graph), "X = 21.5 mC Y = 3.125 (V)");
    // Switching the second cursor on turns the same graph to differences: 23 - 21.5 = 1.5, and 4 -
    // 3.1254 = 0.8746, which the three decimals of the Y series round to 0.875.
    rig.graph.m_pCursor2Set = &y;
    rig.graph.m_cursor2X = 23.0f;
    rig.graph.m_cursor2Y = 4.0f;
    EXPECT_EQ(CursorReadoutText(rig.graph), "dX = 1.5 mC dY = 0.875 (V)");
}

// --- Marks ---------------------------------------------------------------------------------------

struct MarkCase {
    const char* name;
    float x, y;
    // Whether the mark is to be drawn; its position is expected even when this is false.
    bool inside;
};

class CursorMarkTest : public testing::TestWithParam<MarkCase>, protected GraphRig {};

// Compares the tip with the rig's own X and Y pixel transforms, so the mark must land on the same
// pixel as the sample it belongs to.
TEST_P(CursorMarkTest, StandsOnTheSampleAndIsDrawnOnlyInThePlotArea) {
    const MarkCase& c = GetParam();
    CDataSeries& s = Plot(Ramp(20));
    graph.m_pCursor1Set = &s;
    graph.m_cursor1X = c.x;
    graph.m_cursor1Y = c.y;
    const std::optional<CursorMark> mark = LocateCursor(graph, 1);
    // Must be an ASSERT: the lines below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->tip, (PixelPoint{X(c.x), Y(c.y)}));
    EXPECT_EQ(mark->inside, c.inside);
}

// The plot area spans 0..10 both ways and its borders count as inside. On the right the limit is
// one pixel generous: X = 10 is still drawn, 10.1 is not.
INSTANTIATE_TEST_SUITE_P(Places, CursorMarkTest,
                         testing::Values(MarkCase{"in the middle", 5, 5, true},
                                         MarkCase{"on the left edge", 0, 5, true},
                                         MarkCase{"one pixel right of the area", 10, 5, true},
                                         MarkCase{"beyond the right edge", 10.1f, 5, false},
                                         MarkCase{"on the bottom edge", 5, 0, true},
                                         MarkCase{"above the Y range", 5, 10.5f, false},
                                         MarkCase{"left of the X range", -0.5f, 5, false}),
                         CaseName());

// Covers the two reasons for having no mark: a cursor without a series, and a cursor whose series
// is hidden.
TEST(CursorMark, NoneWhileTheCursorIsOffOrItsSeriesHidden) {
    GraphRig rig;
    CDataSeries& s = rig.Plot(GraphRig::Ramp(20));
    EXPECT_FALSE(LocateCursor(rig.graph, 1).has_value());
    rig.Cursors(s, 2, 4);
    EXPECT_TRUE(LocateCursor(rig.graph, 2).has_value());
    // The cursors keep their series pointers; hiding the series alone must be enough to drop both
    // marks.
    s.m_bShown = 0;
    EXPECT_FALSE(LocateCursor(rig.graph, 1).has_value());
    EXPECT_FALSE(LocateCursor(rig.graph, 2).has_value());
}

// The mark has to use the exponent, not the value: 100 is 10^2, so it stands at 2 on an axis
// running from 0 to 4.
TEST(CursorMark, OnALogarithmicPlotStandsWhereItsAxisShowsTheValue) {
    GraphRig rig;
    CDataSeries& s = rig.Plot({1, 10, 100, 1000});
    s.m_logScale = 1; // decades 10^0 .. 10^4
    // The plot entry is built again from the series because the scale was switched after the
    // series had been plotted.
    rig.graph.SetPlot(CPlotLine(&s), 0);
    rig.graph.m_pCursor1Set = &s;
    rig.graph.m_cursor1X = 2;
    rig.graph.m_cursor1Y = 100;
    EXPECT_EQ(LocateCursor(rig.graph, 1)->tip.y, rig.Y(2, 0, 4));
}

// Three segments start at the tip: a shaft of 15 pixels and two barbs, 3 pixels to the side and 6
// along. Pixel Y grows downwards, so the arrow from above has its shaft end at 50 - 15 = 35 and
// its barbs at 44. The array comparison also fixes the order: shaft, right barb, left barb.
TEST(CursorMark, ArrowsPointOntoTheSampleFromAboveAndBelow) {
    const PixelPoint tip{100, 50};
    EXPECT_EQ(CursorArrow(tip, true),
              (std::array<PixelSegment, 3>{PixelSegment{tip, {100, 35}}, PixelSegment{tip, {103, 44}},
                                           PixelSegment{tip, {97, 44}}}));
    // Mirrored about the tip: 50 + 15 = 65 for the shaft and 50 + 6 = 56 for the barbs.
    EXPECT_EQ(CursorArrow(tip, false),
              (std::array<PixelSegment, 3>{PixelSegment{tip, {100, 65}}, PixelSegment{tip, {103, 56}},
                                           PixelSegment{tip, {97, 56}}}));
}

} // namespace
