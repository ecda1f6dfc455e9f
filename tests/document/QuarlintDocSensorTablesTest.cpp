#include "document/QuarlintDoc.h"

#include "support/DocumentRig.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentSensorTables, ChannelLinesOfTheInputsInUseTakeTheirSensorsUnitPrefix) {
    DocumentRig rig;
    CQuarlintDoc& doc = rig.Reset();
    for (CPlotLineInfo& line : doc.m_channelLines) {
        line.m_displayPrefix = 3;
    }
    // ±50 mV (millivolts), light 0-130 klx (kilolux) and ±25 V on the three inputs in use; a
    // sensor on input 4 is not in use.
    auto& status = const_cast<StatusInfo&>(doc.m_session.GetStatus());
    status.m_inputsUsed = 3;
    status.m_inputSensors = {4, 5, 1, 4, 0, 0, 0, 0};

    doc.m_session.RefreshSensorTables();
    EXPECT_EQ(doc.m_channelLines[0].m_displayPrefix, 2);
    EXPECT_EQ(doc.m_channelLines[1].m_displayPrefix, 1);
    EXPECT_EQ(doc.m_channelLines[2].m_displayPrefix, 0);
    EXPECT_EQ(doc.m_channelLines[3].m_displayPrefix, 3);
}

} // namespace
