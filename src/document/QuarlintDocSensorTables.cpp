// What the document does when the link rebuilds its sensor types.
#include "document/QuarlintDoc.h"

void CQuarlintDoc::OnSensorTablesRefreshed() {
    CopyChannelUnitPrefixes();
}

void CQuarlintDoc::CopyChannelUnitPrefixes() {
    const StatusInfo& status = m_session.GetStatus();
    const int inputs = status.InputsInUse();
    for (int i = 0; i < inputs; ++i) {
        const int sensor = status.m_inputSensors[static_cast<std::size_t>(i)];
        m_channelLines[static_cast<std::size_t>(i)].m_displayPrefix =
            m_session.GetSensorTypes().GetQuantity(sensor, 0).unitPrefix;
    }
}
