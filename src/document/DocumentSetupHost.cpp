/*
 * Lets the setup dialogs read the document and its logger link, and passes their commands back.
 * Several getters return references into the document or the link instead of copies, and
 * ControlLevels returns a mutable one, so what a dialog writes there lands in the document at
 * once.
 */
#include "document/DocumentSetupHost.h"

#include "document/QuarlintDoc.h"

#include <algorithm>

HandheldModelFlags CDocumentSetupHost::GetModelFlags() const {
    return m_doc.ModelFlags();
}

SetupLoggerState CDocumentSetupHost::GetLoggerState() const {
    const StatusInfo& status = m_doc.m_session.GetStatus();
    SetupLoggerState state;
    state.inputSensors = status.m_inputSensors;
    state.rateCode = status.m_rateCode;
    state.builtInRateByte = status.m_rateByte;
    state.samples = status.m_samples;
    state.triggerType = status.m_triggerType;
    state.triggerLevel = status.m_triggerLevel;
    state.triggerSource = status.m_triggerSource;
    state.loggerModel = status.m_loggerModel;
    state.inputCount = static_cast<std::int16_t>(status.InputsInUse());
    state.autoDetect = status.m_autoDetect;
    state.powerSaving = status.m_powerSaving;
    state.twelveBit = status.m_twelveBit;
    state.builtInDialect = status.m_builtInDialect != 0;
    return state;
}

const CSensorTypeTable& CDocumentSetupHost::GetSensorTypes() const {
    return m_doc.m_session.GetSensorTypes();
}

int CDocumentSetupHost::GetSensorTypeCount() const {
    // The count ends after the last user-defined sensor: on model 6, three user sensors give 37 +
    // 3 = 40. The cap keeps it within the type table.
    const int first = m_doc.m_session.GetLoggerModel() == 6 ? 37 : CSensorTypeTable::kFirstUserSlot;
    return std::min(first + m_doc.m_session.GetUserSensors().GetCount(), CSensorTypeTable::kTypeCount);
}

double CDocumentSetupHost::ConvertSensorValue(std::int16_t sensor, double raw) {
    return m_doc.m_session.ConvertSensorValue(sensor, raw);
}

const CAppSettings& CDocumentSetupHost::GetSettings() const {
    return m_doc.Settings();
}

const CPlotLineInfo& CDocumentSetupHost::GetChannelLine(int input) const {
    // An input out of range gets the nearest channel's line: -1 gives the line of input 0.
    return m_doc.m_channelLines[static_cast<std::size_t>(std::clamp(input, 0, CQuarlintDoc::kInputs - 1))];
}

const CPlotLineInfo& CDocumentSetupHost::GetXAxisLine() const {
    return m_doc.m_xLine;
}

std::array<std::int32_t, 4>& CDocumentSetupHost::ControlLevels() {
    return m_doc.m_controlLevels;
}

void CDocumentSetupHost::SetLoggerAutoDetect(int flag) {
    CLoggerLink& link = m_doc.m_session;
    // The link's own flag is set first; the logger learns of it from the queued request, whose
    // form depends on the model.
    link.SetAutoDetectFlag(flag);
    if (m_doc.ModelFlags().onHandheld) {
        link.QueueSetBuiltInAutoDetect(flag);
    } else {
        link.QueueSetAutoDetect(flag);
    }
    link.StartRequestQueue();
}

bool CDocumentSetupHost::ApplySetup(SetupDialogBase& sheet) {
    // A sheet other than the document's current one applies nothing and gets false.
    return &sheet == m_doc.m_pSetupSheet.get() && m_doc.ApplySetup();
}

void CDocumentSetupHost::OnSetupSheetClosed() {
    m_doc.OnSetupSheetClosed();
}
