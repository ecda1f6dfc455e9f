/*
 * Checks how the grid of the table changes size as series and samples come and go, and what the
 * view is told to do about it. The grid starts with a header row and 50 sample rows, and with a
 * row-number column, a time column and eight data columns. TableRig gives a test a table whose
 * view calls, such as rows added, columns inserted and scrolls, are recorded, so both the counts
 * and the calls can be compared. UpdateRowCount brings samples already in a series into the grid.
 */
#include "views/TableViewBase.h"

#include "format/MissingValue.h"
#include "support/CaseName.h"
#include "support/TableRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TableGrid, StartsWithFiftySampleRowsAndTenColumns) {
    TableRig rig;
    rig.AddColumn("Force", "N", {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(rig.table.GetRowCount(), 51);
    EXPECT_EQ(rig.table.GetColumnCount(), 10);
    EXPECT_EQ(rig.table.GetColumnWidth(0), 38);
    EXPECT_EQ(rig.table.GetColumnWidth(1), 60);
    // Rows past the data keep their number and nothing else.
    EXPECT_EQ(rig.table.GetCellText(50, 0), "50");
    EXPECT_EQ(rig.table.GetCellText(50, 1), " ");
    EXPECT_EQ(rig.table.GetCellText(50, 2), " ");
}

TEST(TableGrid, GainsAColumnForTheNinthDataColumnAndKeepsItsCountWhenOneGoes) {
    TableRig rig;
    std::vector<CDataSeries*> shown;
    // Eight data columns fit the first ten grid columns; the ninth goes to layout column 8, grid
    // column 10, and needs a new one.
    for (int i = 0; i < 9; ++i) {
        shown.push_back(rig.AddColumn("S" + std::to_string(i), "V", {1.0f}));
    }
    ASSERT_EQ(rig.table.GetColumnCount(), 11);
    EXPECT_EQ(rig.table.columnsInserted, (std::vector<std::int32_t>{10}));
    EXPECT_EQ(rig.table.GetHeaderText(10), "Exp. 1-S8(V)");

    // Grid column 4 shows layout column 2, the series removed below. Its width of 120 turns up at
    // column 10, so the emptied column moves to the end and the count stays 11.
    rig.table.SetColumnWidth(4, 120);
    rig.table.RemoveColumn(shown[2]);
    EXPECT_EQ(rig.table.GetColumnCount(), 11);
    EXPECT_EQ(rig.table.columnsRemoved, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(rig.table.GetColumnWidth(10), 120);
    EXPECT_EQ(rig.table.GetHeaderText(4), "Exp. 1-S3(V)");
    EXPECT_EQ(rig.host.layout.GetColumnCount(), 8);
}

TEST(TableGrid, RemovingASeriesThatNoColumnShowsChangesNothing) {
    TableRig rig;
    CDataSeries* shown = rig.AddColumn("Force", "N", {1.0f});
    CDataSeries* hidden = rig.AddSeries("Voltage", "V", {2.0f});
    rig.table.RemoveColumn(hidden);
    rig.table.RemoveColumn(nullptr);
    EXPECT_EQ(rig.host.layout.GetColumnDataSet(0), shown);
    EXPECT_TRUE(rig.table.columnsRemoved.empty());
    EXPECT_EQ(rig.table.GetHeaderText(2), "Exp. 1-Force(N)");
}

TEST(TableGrid, RemovesEveryColumnOfASeriesShownTwice) {
    TableRig rig;
    CDataSeries* twice = rig.AddColumn("Force", "N", {1.0f});
    CDataSeries* other = rig.AddColumn("Voltage", "V", {2.0f});
    rig.table.AddColumn(twice, -1);
    // One call has to clear both columns, though the layout indexes shift when the first one goes.
    rig.table.RemoveColumn(twice);
    ASSERT_EQ(rig.host.layout.GetColumnCount(), 1);
    EXPECT_EQ(rig.host.layout.GetColumnDataSet(0), other);
    EXPECT_EQ(rig.table.GetColumnCount(), 10);
}

TEST(TableGrid, InsertsAColumnBeforeTheLayoutColumnAsked) {
    TableRig rig;
    rig.AddColumn("A", "", {1.0f});
    rig.AddColumn("B", "", {2.0f});
    // The position counts from one: asking for 2 puts C before B, at layout index 1 and so in grid
    // column 3.
    rig.table.AddColumn(rig.AddSeries("C", "", {3.0f}), 2);
    EXPECT_EQ(rig.table.GetHeaderText(2), "Exp. 1-A");
    EXPECT_EQ(rig.table.GetHeaderText(3), "Exp. 1-C");
    EXPECT_EQ(rig.table.GetCellText(1, 3), "3");
    EXPECT_EQ(rig.table.GetHeaderText(4), "Exp. 1-B");
}

struct GrowthCase {
    const char* name;
    std::int32_t samples;
    std::int32_t rows;
};

// A grid that cannot hold the header and the samples is set to samples + 50 rows: 50 samples still
// fit in 51 rows, 51 samples make it 101 and 100 make it 150. The count of 40000 would overflow a
// signed 16-bit number.
const GrowthCase kGrowth[] = {
    {"no_samples", 0, 51},
    {"fifty_samples_fit", 50, 51},
    {"the_fifty_first_sample_needs_a_row", 51, 101},
    {"a_hundred_samples_at_once", 100, 150},
    {"past_the_reserve", 101, 151},
    {"past_a_16_bit_count", 40000, 40050},
    {"a_million_samples", 1000000, 1000050},
};

class TableGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(TableGrowth, HoldsEverySampleWithFiftyRowsInReserve) {
    const GrowthCase& c = GetParam();
    TableRig rig;
    CDataSeries* series = rig.AddColumn("Force", "N", {});
    series->GetYArray()->assign(static_cast<std::size_t>(c.samples), 1.0f);
    series->GetXArray()->assign(static_cast<std::size_t>(c.samples), 0.0f);
    rig.table.UpdateRowCount();
    EXPECT_EQ(rig.table.GetRowCount(), c.rows);
    // The last row is a sample index from zero, and it is 0 for an empty series as well as for a
    // single sample.
    EXPECT_EQ(rig.table.GetLastRow(), c.samples > 0 ? c.samples - 1 : 0);
    if (c.samples > 0) {
        EXPECT_EQ(rig.table.GetCellText(c.samples, 2), "1");
    }

    // Adding a column of that length grows the grid the same way.
    TableRig other;
    CDataSeries* added = other.AddSeries("Force", "N", {});
    // Just Y is filled here: the rows follow the number of Y values.
    added->GetYArray()->assign(static_cast<std::size_t>(c.samples), 1.0f);
    other.table.AddColumn(added, -1);
    EXPECT_EQ(other.table.GetRowCount(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableGrowth, ::testing::ValuesIn(kGrowth), CaseName());

TEST(TableGrid, GrowsByTheNewRowsOnlyAndFollowsTheNewestSampleDuringARun) {
    TableRig rig;
    CDataSeries* series = rig.AddColumn("Force", "N", {});
    std::vector<TestTableView::Rows> expectedRows;
    for (std::int32_t n = 1; n <= 160; ++n) {
        // A run appends the new samples, then the views' refresh follows them.
        series->AppendPoint(static_cast<float>(n - 1), static_cast<float>(n));
        rig.table.UpdateRowCount();
        ASSERT_EQ(rig.table.GetLastRow(), n - 1);
        // The top row stays 0 up to n = 13 and then moves one row for each sample: n = 14 gives 1
        // and n = 160 gives 147.
        ASSERT_EQ(rig.table.scrolls.back().top, std::max(n + 2 - 15, 0)) << n;
        ASSERT_EQ(rig.table.scrolls.back().keepVisible, n - 1);
        ASSERT_EQ(rig.table.GetCellText(n, 2), std::to_string(n));
    }
    // The grid runs out at samples 51, 101 and 151, and each time the rows from the old count up
    // to the new one, 50 of them, are added.
    EXPECT_EQ(rig.table.rowsAdded.size(), 3u);
    EXPECT_EQ(rig.table.rowsAdded[0].from, 51);
    EXPECT_EQ(rig.table.rowsAdded[0].to, 101);
    EXPECT_EQ(rig.table.rowsAdded[1].from, 101);
    EXPECT_EQ(rig.table.rowsAdded[2].from, 151);
    EXPECT_EQ(rig.table.rowsAdded[2].to, 201);

    // The refresh of a count that did not change follows the newest sample again.
    const std::size_t scrolls = rig.table.scrolls.size();
    rig.table.UpdateRowCount();
    EXPECT_EQ(rig.table.scrolls.size(), scrolls + 1);
}

TEST(TableGrid, AHiddenTableGrowsWithoutScrollingOrPainting) {
    TableRig rig;
    CDataSeries* series = rig.AddColumn("Force", "N", {});
    rig.table.visible = false;
    const int invalidations = rig.table.invalidations;
    for (int i = 0; i < 60; ++i) {
        series->AppendPoint(static_cast<float>(i), 1.0f);
    }
    rig.table.UpdateRowCount();
    EXPECT_EQ(rig.table.GetRowCount(), 110);
    EXPECT_TRUE(rig.table.scrolls.empty());
    EXPECT_EQ(rig.table.invalidations, invalidations);
    // At the run's end the newest row is scrolled to whether or not the pane shows.
    rig.table.ScrollToLastRow();
    ASSERT_EQ(rig.table.scrolls.size(), 1u);
    EXPECT_EQ(rig.table.scrolls[0].top, 60 + 2 - 15);
}

TEST(TableGrid, ResetEmptiesTheLayoutAndGoesBackToTheFirstGrid) {
    TableRig rig;
    CDataSeries* series = rig.AddColumn("Force", "N", {});
    // Nine columns and 500 samples take the grid past its first size, to 11 columns and 550 rows,
    // so the reset has something to undo.
    for (int i = 0; i < 9; ++i) {
        rig.table.AddColumn(series, -1);
    }
    series->GetYArray()->assign(500, 1.0f);
    rig.table.UpdateRowCount();
    rig.host.layout.SetTimeUnit(AxisTimeUnit::Milliseconds);
    rig.table.ResetTable();
    EXPECT_EQ(rig.table.resets, 1);
    EXPECT_EQ(rig.table.GetRowCount(), 51);
    EXPECT_EQ(rig.table.GetColumnCount(), 10);
    EXPECT_EQ(rig.table.GetColumnWidth(9), CTableViewBase::kDataColumnWidth);
    EXPECT_EQ(rig.table.GetLastRow(), 0);
    EXPECT_EQ(rig.host.layout.GetColumnCount(), 0);
    EXPECT_EQ(rig.host.layout.m_timeColumn.timeUnit, AxisTimeUnit::Seconds);
}

TEST(TableGrid, ADestroyedSeriesLeavesNoColumnBehind) {
    TableRig rig;
    rig.AddColumn("Force", "N", {1.0f, 2.0f});
    CDataSeries* gone = rig.AddColumn("Voltage", "V", {3.0f, 4.0f, 5.0f});
    // The result of RemoveChild is dropped, which destroys the series; the table must clear its
    // column and repaint without a call of its own.
    const int invalidations = rig.table.invalidations;
    (void)rig.run->RemoveChild(gone);
    EXPECT_GT(rig.table.invalidations, invalidations);
    EXPECT_EQ(rig.host.layout.GetColumnCount(), 1);
    EXPECT_EQ(rig.table.GetCellText(1, 3), " ");
    EXPECT_EQ(rig.table.GetCellText(3, 1), " "); // its third sample gave the longest column
    EXPECT_EQ(rig.table.GetHeaderText(3), "");
}

TEST(TableGrid, EveryRowOfTheGridHasATimeTextAndNoneOutsideIt) {
    TableRig rig;
    // There is no series here, so the answer depends on the grid's 51 rows and not on the samples.
    EXPECT_TRUE(rig.table.HasTimeText(1));
    EXPECT_TRUE(rig.table.HasTimeText(50));
    EXPECT_FALSE(rig.table.HasTimeText(51));
    EXPECT_FALSE(rig.table.HasTimeText(-1));
}

TEST(TableGrid, MarksOnlyTheCellOfTheManualXValueAskedFor) {
    TableRig rig;
    CDataSeries* typedX = rig.AddColumn("Position", "m", {0.5f, 0.7f, 0.9f}, kKindManualColumn);
    rig.AddColumn("Force", "N", {1.0f, 2.0f, 3.0f, 4.0f});
    std::vector<std::pair<int, int>> marked;
    const auto scan = [&] {
        marked.clear();
        for (int row = 0; row < rig.table.GetRowCount(); ++row) {
            for (int column = 0; column < rig.table.GetColumnCount(); ++column) {
                if (const auto colour = rig.table.GetCellBackground(row, column)) {
                    EXPECT_EQ(*colour, 0x00DED2ABu);
                    marked.emplace_back(row, column);
                }
            }
        }
    };
    scan();
    EXPECT_TRUE(marked.empty());
    // The typed series has three values, so the mark goes to row 4, its next free cell. The Force
    // column is longer, which shows that the target's own length counts: going by the longest
    // column would give row 5.
    rig.host.manualXTarget = typedX;
    scan();
    EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{{4, 2}}));
}

TEST(TableGrid, KeepsThePrintRangeItIsAskedToPrint) {
    TableRig rig;
    // The table is empty, so the range is kept as asked and not cut to the samples.
    rig.table.PrintRows(3, 40);
    EXPECT_EQ(rig.table.GetPrintFirstRow(), 3);
    EXPECT_EQ(rig.table.GetPrintLastRow(), 40);
    EXPECT_EQ(rig.table.prints, 1);
}

} // namespace
