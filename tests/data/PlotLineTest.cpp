/*
 * Checks which fields a plot line copies when it is made from a data series or from saved
 * settings, and when a saved graph counts as using a data set. The copying tests fill all compared
 * line fields with recognisable values, build the line and compare the two sides as tuples. The
 * graph test puts one data set into a single line at a time and asks the graph about it.
 */
#include "data/PlotLine.h"

#include "data/DataSeries.h"
#include "data/SavedGraph.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// The tuple holds references into l, so comparing copies nothing, but l must outlive the result. A
// line field added to LineFields has to be added here and in FillLineFields to be covered.
auto Fields(const LineFields& l) {
    return std::tie(l.m_autoscale, l.m_yMin, l.m_yMax, l.m_logScale, l.m_displayPrefix, l.m_decimals,
                    l.m_scientific, l.m_lineText2, l.m_numberFormat, l.m_colour, l.m_lineWord1, l.m_lineWidth,
                    l.m_lineWord3, l.m_lineWord4, l.m_visible, l.m_markers);
}

// Every line field set to a value of its own, none of them a default.
void FillLineFields(LineFields& l) {
    l.m_autoscale = 7;
    l.m_yMin = -2.5f;
    l.m_yMax = 9.5f;
    l.m_logScale = 5;
    l.m_displayPrefix = 2;
    l.m_decimals = 3;
    l.m_scientific = 1;
    l.m_lineText2 = "text 2";
    l.m_numberFormat = "%.3f";
    l.m_colour = 0x0000FF;
    l.m_lineWord1 = 11;
    l.m_lineWidth = 12;
    l.m_lineWord3 = 13;
    l.m_lineWord4 = 14;
    l.m_visible = 1;
    l.m_markers = 1;
}

TEST(PlotLine, MadeFromADataSeriesTakesItsLineFieldsAndOwnerButNoDataSet) {
    CDataSeries series;
    FillLineFields(series);
    const CPlotLine line(&series);
    EXPECT_EQ(line.m_pOwner, &series);
    EXPECT_EQ(line.m_info.m_pDataSet, nullptr);
    EXPECT_EQ(Fields(line.m_info), Fields(series));
}

TEST(PlotLine, MadeFromSettingsTakesOnlyTheirLineFieldsAndTheirDataSetAsOwner) {
    CDataSeries series;
    CPlotLineInfo settings;
    FillLineFields(settings);
    settings.m_pDataSet = &series;
    settings.m_caption = "Force";
    // From here on the values belong to the settings alone. Each differs from what is expected on
    // the new line, so a field copied by mistake shows up.
    settings.m_value = std::int32_t{4};
    settings.m_xPlotIndex = -1;
    settings.m_wordCount = 2;
    settings.m_words[0] = 9;

    const CPlotLine line(settings);
    EXPECT_EQ(line.m_pOwner, &series);
    EXPECT_EQ(Fields(line.m_info), Fields(settings));
    // The data set moves to m_pOwner and is not repeated in the line's own settings.
    EXPECT_EQ(line.m_info.m_pDataSet, nullptr);
    EXPECT_TRUE(line.m_info.m_caption.empty());
    EXPECT_EQ(VariantTypeCode(line.m_info.m_value), 0);
    EXPECT_EQ(line.m_info.m_xPlotIndex, 0);
    EXPECT_EQ(line.m_info.m_wordCount, 0);
    EXPECT_EQ(line.m_info.m_words[0], 0);
}

TEST(SavedGraph, UsesADataSetShownByOneOfItsPlotsOrItsXAxis) {
    CDataSeries shown;
    struct Case {
        const char* name;
        int line; // plot line holding the set, 8 for the X-axis line
        std::int16_t plotCount;
        bool uses;
    };
    const Case cases[] = {
        {"a counted plot line", 1, 2, true},
        {"a plot line past the plot count", 2, 2, false},
        {"the X-axis line", 8, 0, true},
        {"a plot count above eight counts eight", 7, 30, true},
    };
    for (const Case& c : cases) {
        CSavedGraph graph;
        graph.m_plotCount = c.plotCount;
        (c.line == 8 ? graph.m_xLine : graph.m_plotLines[c.line]).m_pDataSet = &shown;
        EXPECT_EQ(graph.UsesDataSet(&shown), c.uses) << c.name;
        EXPECT_FALSE(graph.UsesDataSet(nullptr)) << c.name;
    }
}

} // namespace
