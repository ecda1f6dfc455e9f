/*
 * Exercises the display records directly on a fake host, without a sheet. A record ties an input
 * and a quantity to a sensor number, a colour and a range; lists 0 and 1 hold such records packed
 * from slot 0 up to their count, and the X axis has its own. The host supplies the defaults that
 * fill a slot when it is freed or initialised, so many expectations are compared with the host's
 * own fields.
 */
#include "sensors/SetupDisplayRecords.h"

#include "support/FakeSetupHost.h"

#include <gtest/gtest.h>

namespace {

TEST(SetupDisplayRecords, RemovingTheFirstOfThreeMovesTheOthersUpAndResetsTheFreedSlot) {
    FakeSetupHost host;
    CSetupDisplayRecords records;
    records.SetInputDisplay(host, 0, 0, 15, true);
    records.SetInputDisplay(host, 1, 0, 5, true);
    records.SetInputDisplay(host, 2, 1, 25, true);
    records.RemoveDisplayRecordAt(host, 0, 0);

    ASSERT_EQ(records.Count(0), 2);
    EXPECT_EQ(records.Record(0, 0).m_input, 1);
    EXPECT_EQ(records.Record(0, 1).m_input, 2);
    EXPECT_EQ(records.Record(0, 1).m_quantity, 1);
    const SetupDisplayRecord& freed = records.Record(0, 2);
    EXPECT_EQ(freed.m_input, -1);
    EXPECT_EQ(freed.m_quantity, -1);
    EXPECT_EQ(freed.m_colour, host.settings.m_inputDisplays[2].colour);
    EXPECT_EQ(freed.m_lineSetting2, host.settings.m_inputDisplays[2].lineWidth);
    EXPECT_EQ(freed.m_autoscale, host.channelLines[2].m_autoscale);
    EXPECT_EQ(freed.m_displayMin, host.channelLines[2].m_yMin);
    EXPECT_EQ(freed.m_displayMax, host.channelLines[2].m_yMax);
    EXPECT_EQ(freed.m_fixedB, 0);
    EXPECT_EQ(freed.m_fixedC, 1);
}

TEST(SetupDisplayRecords, ANinthPairIsNotRecordedButAKnownPairIsFound) {
    FakeSetupHost host;
    CSetupDisplayRecords records;
    for (int q = 0; q < 8; ++q) {
        EXPECT_NE(records.SetInputDisplay(host, 0, q, 48, true), nullptr) << q;
    }
    // Eight records fill list 0, so a new pair gets null and the count stays. A known pair is
    // still found, even with the last argument false.
    EXPECT_EQ(records.SetInputDisplay(host, 1, 0, 15, true), nullptr);
    EXPECT_EQ(records.Count(0), 8);
    SetupDisplayRecord* known = records.SetInputDisplay(host, 0, 3, 49, false);
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->m_sensorNumber, 49) << "a record found in list 0 takes the sensor number";
    EXPECT_EQ(records.SetInputDisplay(host, 5, 0, 15, false), nullptr);
}

TEST(SetupDisplayRecords, RemovalByPairReachesTheChosenListOrBoth) {
    FakeSetupHost host;
    CSetupDisplayRecords records;
    records.AddDisplayRecord(0, 0, 3, 15);
    records.AddDisplayRecord(1, 0, 3, 15);
    // The pair goes in as 0, 3 and out as 3, 0, since the two calls take its members in opposite
    // order. The last argument picks the list: 1 means list 1 alone, 2 means both.
    records.RemoveDisplayRecord(host, 3, 0, 1);
    EXPECT_EQ(records.Count(0), 1);
    EXPECT_EQ(records.Count(1), 0);
    records.AddDisplayRecord(1, 0, 3, 15);
    records.RemoveDisplayRecord(host, 3, 0, 2);
    EXPECT_EQ(records.Count(0), 0);
    EXPECT_EQ(records.Count(1), 0);
}

TEST(SetupDisplayRecords, InitTakesTheChannelLinesOrTheWorkbooksDefaults) {
    FakeSetupHost host;
    for (CPlotLineInfo& line : host.channelLines) {
        line.m_input = -1; // as after a reset of the lines
    }
    host.channelLines[0].m_input = 0;
    host.channelLines[0].m_quantity = 1;
    host.xLine.m_xPlotIndex = -1;
    host.xLine.m_yMax = 50.0f;
    host.settings.m_xDisplay.colour = 0x123456;
    CSetupDisplayRecords records;
    records.InitDisplayRecords(host, false);
    EXPECT_EQ(records.Count(0), 1);
    EXPECT_EQ(records.Record(0, 0).m_quantity, 1);
    EXPECT_EQ(records.Record(0, 0).m_colour, host.channelLines[0].m_colour);
    EXPECT_EQ(records.XAxisRecord(0).m_displayMax, 50.0);
    EXPECT_EQ(records.XAxisRecord(0).m_colour, 0x123456u);
    EXPECT_EQ(records.XAxisRecord(0).m_fixedC, 0);

    records.InitDisplayRecords(host, true);
    EXPECT_EQ(records.Count(0), 0);
    EXPECT_EQ(records.Record(0, 0).m_displayMax, 10.0);
    EXPECT_EQ(records.Record(0, 0).m_colour, host.settings.m_inputDisplays[0].colour);
    EXPECT_EQ(records.XAxisRecord(0).m_sensorNumber, -1);
}

} // namespace
