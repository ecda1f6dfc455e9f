/*
 * Types text into table cells and checks which cells take a value, what EndEditCell answers, and
 * what the series, the document and the graph look like afterwards. Grid row r shows sample r - 1
 * and grid column c, from 2 on, shows layout column c - 2, so typing into column 3 reaches the
 * manual series. The fixture ties the graph to the table's host and is built anew for each test,
 * so the side effects of one edit can be counted.
 */
#include "views/TableViewBase.h"

#include "format/MissingValue.h"
#include "format/Units.h"
#include "support/CaseName.h"
#include "support/FakeGraphHost.h"
#include "support/ScopedLocale.h"
#include "support/TableRig.h"
#include "support/TestGraphView.h"
#include "views/TypedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Outcome = CTableViewBase::EditOutcome;

// A table whose first column is a logged series and whose second is a manual column of two values,
// both on the graph (plots 0 and 1).
class TableEdit : public ::testing::Test {
protected:
    TableEdit() {
        rig.host.graph = &graph;
        logged = rig.AddColumn("Force", "N", {1.0f, 2.0f, 3.0f});
        manual = rig.AddColumn("Typed", "cm", {10.0f, 20.0f}, kKindManualColumn);
        graph.AddPlot(logged);
        graph.AddPlot(manual);
        // Set by hand so that a test can see whether an edit clears it.
        graph.m_pictureComplete = 1;
    }

    // The order of these members matters: the graph host takes the rig's tracker and the graph
    // takes the graph host. Destruction runs the other way, so the graph goes before the tracker
    // it depends on.
    TableRig rig;
    // The graph hears of the table's series going from the same tracker.
    FakeGraphHost graphHost{rig.host.tracker};
    TestGraphView graph{graphHost};
    CDataSeries* logged = nullptr;
    CDataSeries* manual = nullptr;
};

TEST_F(TableEdit, OnlyTheSampleCellsOfManualColumnsTakeValues) {
    EXPECT_TRUE(rig.table.IsCellEditable(1, 3));
    // Sample 49 lies far past the two values of the column; a cell there is open because typing in
    // it grows the series.
    EXPECT_TRUE(rig.table.IsCellEditable(50, 3));
    EXPECT_FALSE(rig.table.IsCellEditable(1, 2)) << "logged data";
    EXPECT_FALSE(rig.table.IsCellEditable(0, 3)) << "header";
    EXPECT_FALSE(rig.table.IsCellEditable(1, 1)) << "time";
    EXPECT_FALSE(rig.table.IsCellEditable(1, 0)) << "row number";
    EXPECT_FALSE(rig.table.IsCellEditable(1, 4)) << "no layout column";
}

TEST_F(TableEdit, GridColumnsMapToTheirLayoutColumnsWhateverTheTimeHeaderSays) {
    // Without a current run every cell, the time header too, is blank; a header that says neither
    // "Time" nor "Samples" must not shift the columns that a typed value goes to.
    rig.host.currentRun = nullptr;
    EXPECT_FALSE(rig.table.IsCellEditable(1, 2));
    EXPECT_TRUE(rig.table.IsCellEditable(1, 3));
    EXPECT_EQ(rig.table.EndEditCell(1, 3, "7").outcome, Outcome::Stored);
    EXPECT_EQ(manual->GetY(0), 7.0f);
    EXPECT_EQ(logged->GetY(0), 1.0f);
}

struct TypedCase {
    const char* name;
    const char* text;
    Outcome outcome;
    float stored; // Y of sample 0 afterwards
    const char* shown;
};

// Sample 0 holds 10 before each case, so a refused text leaves 10 and the text "10" changes
// nothing. 1e39 fits a double but not a float, whose largest value is about 3.4e38, while 1e999
// overflows the double too. An empty text stores the missing value, which the cell shows as one
// space.
const TypedCase kTyped[] = {
    {"whole_number", "5", Outcome::Stored, 5.0f, "5"},
    {"decimals", "12.5", Outcome::Stored, 12.5f, "12.5"},
    {"blanks_around", "  -3.25 ", Outcome::Stored, -3.25f, "-3.25"},
    {"exponent", "-3E-2", Outcome::Stored, -0.03f, "-0.03"},
    {"plus_sign", "+4", Outcome::Stored, 4.0f, "4"},
    {"empty_is_no_value", "", Outcome::Stored, MissingValue, " "},
    {"the_same_text", "10", Outcome::Unchanged, 10.0f, "10"},
    {"letters", "abc", Outcome::Refused, 10.0f, "10"},
    {"decimal_comma", "1,5", Outcome::Refused, 10.0f, "10"},
    {"trailing_letters", "12abc", Outcome::Refused, 10.0f, "10"},
    {"two_signs", "+-1", Outcome::Refused, 10.0f, "10"},
    {"hexadecimal", "0x10", Outcome::Refused, 10.0f, "10"},
    {"not_a_number", "nan", Outcome::Refused, 10.0f, "10"},
    {"infinity", "inf", Outcome::Refused, 10.0f, "10"},
    {"beyond_float_range", "1e39", Outcome::Refused, 10.0f, "10"},
    {"beyond_double_range", "1e999", Outcome::Refused, 10.0f, "10"},
    {"the_missing_value_mark", "-9999999", Outcome::Refused, 10.0f, "10"},
};

class TableTypedValue : public TableEdit, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TableTypedValue, IsStoredOnlyWhenItIsANumberTheSeriesCanHold) {
    const TypedCase& c = GetParam();
    for (const std::string& locale : TestLocales()) {
        const ScopedLocale scoped(locale);
        // An earlier round may have stored its value; without this reset the next locale would
        // find it in place and answer Unchanged.
        manual->SetY(0, 10.0f);
        const CTableViewBase::EditResult result = rig.table.EndEditCell(1, 3, c.text);
        EXPECT_EQ(result.outcome, c.outcome) << locale;
        EXPECT_EQ(manual->GetY(0), c.stored) << locale;
        EXPECT_EQ(rig.table.GetCellText(1, 3), c.shown) << locale;
        EXPECT_EQ(result.message.empty(), c.outcome != Outcome::Refused) << locale;
    }
    EXPECT_EQ(manual->GetYCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableTypedValue, ::testing::ValuesIn(kTyped), CaseName());

TEST(TypedValues, SayWhyTheyAreRefused) {
    EXPECT_EQ(ParseTypedValue("abc").message,
              "\"abc\" is not a number.\nType a number such as 12.5 or -3E-2, with a point before the "
              "decimals, or clear the cell for no value.");
    EXPECT_EQ(ParseTypedValue("1e39").message,
              "1e39 is out of the table's range.\nType a number between -3.4E+38 and 3.4E+38.");
    EXPECT_EQ(ParseTypedValue("-9999999").message,
              "-9999999 marks a missing value and cannot be typed.\nClear the cell for no value.");
}

TEST_F(TableEdit, AStoredValueMarksTheDocumentChangedAndRescalesItsPlot) {
    ASSERT_EQ(rig.table.EndEditCell(2, 3, "25").outcome, Outcome::Stored);
    EXPECT_EQ(manual->GetX(1), 1.0f);
    EXPECT_EQ(manual->GetY(1), 25.0f);
    EXPECT_EQ(rig.host.dataChanges, 1);
    EXPECT_EQ(graph.m_pictureComplete, 0);
    ASSERT_EQ(graph.autoScalePlotCalls.size(), 1u);
    // The list starts with 1, the plot index of the manual column; the logged series at plot 0 is
    // left alone.
    EXPECT_EQ(graph.autoScalePlotCalls[0], (std::array<std::int32_t, 5>{1, 0, 0, 0, 0}));
}

TEST_F(TableEdit, ARefusedOrUnchangedValueChangesNothing) {
    EXPECT_EQ(rig.table.EndEditCell(2, 3, "twenty").outcome, Outcome::Refused);
    // The blanks are skipped and the numbers compared, so this counts as the value already there.
    EXPECT_EQ(rig.table.EndEditCell(2, 3, " 20 ").outcome, Outcome::Unchanged);
    EXPECT_EQ(rig.table.EndEditCell(2, 2, "9").outcome, Outcome::Unchanged) << "logged data";
    EXPECT_EQ(logged->GetY(1), 2.0f);
    EXPECT_EQ(manual->GetY(1), 20.0f);
    EXPECT_EQ(rig.host.dataChanges, 0);
    EXPECT_TRUE(graph.autoScalePlotCalls.empty());
    EXPECT_EQ(graph.m_pictureComplete, 1);
}

TEST_F(TableEdit, AValuePastTheEndGrowsTheSeriesWithMissingValues) {
    // Row 6 is sample 5, so the two values grow to six: samples 2 to 4 are filled with the missing
    // value and X goes on counting from 0 to 5.
    ASSERT_EQ(rig.table.EndEditCell(6, 3, "60").outcome, Outcome::Stored);
    ASSERT_EQ(manual->GetYCount(), 6);
    ASSERT_EQ(manual->GetXCount(), 6);
    for (std::int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(manual->GetX(i), static_cast<float>(i));
    }
    EXPECT_EQ(manual->GetY(2), MissingValue);
    EXPECT_EQ(manual->GetY(4), MissingValue);
    EXPECT_EQ(manual->GetY(5), 60.0f);
    EXPECT_EQ(rig.table.GetCellText(4, 3), " ");
    EXPECT_EQ(rig.table.GetCellText(6, 1), "5") << "the longest column now has six samples";
}

TEST_F(TableEdit, TappingABlankCellAndLeavingItKeepsTheMissingValue) {
    // Nothing typed means no value, which is what a cell past the end already has, so the series
    // must not grow to six samples.
    ASSERT_EQ(rig.table.EndEditCell(6, 3, "").outcome, Outcome::Unchanged);
    EXPECT_EQ(manual->GetYCount(), 2);
    EXPECT_EQ(rig.host.dataChanges, 0);
}

TEST_F(TableEdit, AColumnNotOnTheGraphRescalesNoOtherPlot) {
    graph.RemovePlot(manual);
    ASSERT_EQ(rig.table.EndEditCell(1, 3, "11").outcome, Outcome::Stored);
    EXPECT_TRUE(graph.autoScalePlotCalls.empty());
    EXPECT_EQ(rig.host.dataChanges, 1);
}

TEST_F(TableEdit, WhatIsTypedIsWhatTheCellShowsInAPrefixedUnit) {
    manual->m_unitPrefix = kPrefixMilli;
    ASSERT_EQ(rig.table.EndEditCell(1, 3, "12.5").outcome, Outcome::Stored);
    // The series keeps the value in the plain unit: 12.5 typed in milli is stored as 0.0125 and
    // shown times 1000 again. The scaling can round, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(manual->YValues()[0], 0.0125f);
    EXPECT_EQ(rig.table.GetCellText(1, 3), "12.5");
}

} // namespace
