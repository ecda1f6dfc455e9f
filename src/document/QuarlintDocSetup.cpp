// The document's side of the Setup sheet: showing it, taking its set-up on OK, and its close.
#include "document/QuarlintDoc.h"

#include "document/DocumentSetupHost.h"
#include "document/MainFrameBase.h"
#include "format/SamplingRates.h"
#include "logger/ExternalFrames.h"
#include "logger/LoggerRequest.h"
#include "platform/PlatformHelpers.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::int16_t kOperationSendSetup = 2;
constexpr std::int16_t kOperationShowSetup = 12;
constexpr std::int16_t kTriggerControlLevel = 4;
constexpr int kLastExternalTriggerSource = 5;
constexpr int kLastExternalRateCode = 14;

// Why the external logger's set-up frame cannot carry the set-up, or std::nullopt when it can. The
// built-in logger's frame takes every set-up.
std::optional<std::string> SetupRefusal(const ExperimentSetup& setup, std::uint8_t loggerModel,
                                        LoggerKind kind) {
    // The frame is built only as a trial and thrown away, so a default clock reading will do; the
    // built-in logger skips even that.
    if (kind == LoggerKind::BuiltIn ||
        ExternalSetupFrame(MakeSetupRequest(setup, kind), loggerModel, LocalClockReading{})) {
        return std::nullopt;
    }
    // Reached only after the trial frame failed; the first reason that fits is named. Sources
    // count from 0 and the text from 1, so a source of 7 reads as input 8.
    if (setup.triggerSource < 0 || setup.triggerSource > kLastExternalTriggerSource) {
        return "The logger cannot start recording on input " + std::to_string(setup.triggerSource + 1) +
               ".\nPlease choose the sensor of one of the inputs 1 to 6 in Triggering.";
    }
    if (setup.rateCode < 0 || setup.rateCode > kLastExternalRateCode) {
        return std::string("The logger cannot record at this rate.\nPlease choose a rate.");
    }
    return std::string("The logger cannot take this set-up.\nPlease check the rate, the samples and the "
                       "triggering.");
}

} // namespace

// Nothing opens here: the operation waits for the logger's status, and OnLoggerTick then calls
// ShowSetupSheet.
void CQuarlintDoc::OnSetup() {
    StartLoggerOperation(kOperationShowSetup);
}

void CQuarlintDoc::ShowSetupSheet() {
    if (m_bSetupShown != 0 || !m_pSetupSheet) {
        return;
    }
    if (!m_setupHost) {
        m_setupHost = std::make_unique<CDocumentSetupHost>(*this);
    }
    SetupDialogBase& sheet = *m_pSetupSheet;
    sheet.m_pDocument = this;
    sheet.m_pHost = m_setupHost.get();
    // The flag, the menu bar and the commands change only once the sheet has opened; a failed
    // opening would otherwise leave them off with no sheet to close.
    if (!sheet.OpenFromLoggerState()) {
        return;
    }
    m_bSetupShown = 1;
    EnableMenuBar(false);
    m_bCommandsEnabled = 0;
}

bool CQuarlintDoc::ApplySetup() {
    if (!m_pSetupSheet) {
        return false;
    }
    SetupDialogBase& sheet = *m_pSetupSheet;
    sheet.CollectSelectedSensors();
    ExperimentSetup setup;
    setup.inputCount = kInputs;
    setup.sensorNumbers = sheet.m_inputSensors;
    setup.rateCode = sheet.m_rateCode;
    setup.samplesIndex = sheet.SetupSamplesIndex();
    setup.triggerType = sheet.m_triggerType;
    setup.triggerLevel = sheet.m_triggerLevel;
    setup.triggerSource = sheet.m_triggerSource;
    setup.powerSaving = sheet.m_powerSaving;
    setup.autoDetect = sheet.m_autoDetect;
    // OnLoggerTick queues one set-up for each level of 0 or more whose input has a sensor. With
    // all levels at -1 it would queue none, so the trigger type goes from 4 to 0 and a single
    // plain set-up is sent.
    if (setup.triggerType == kTriggerControlLevel &&
        std::ranges::all_of(m_controlLevels, [](std::int32_t level) { return level == -1; })) {
        setup.triggerType = 0;
    }
    // Refused before anything changes: the frame would not go out, and the request would only wait
    // at the queue's head until it is dropped.
    if (const std::optional<std::string> refusal = SetupRefusal(setup, m_session.GetLoggerModel(), GetLoggerKind())) {
        ShowWarning(*refusal, "Quarlint");
        return false;
    }

    m_bSetupShown = 0;
    m_bCommandsEnabled = 1;
    if (m_session.GetStatus().m_builtInDialect != 0) {
        m_session.StopStatusTimer();
    }
    m_bClearMemory = sheet.m_clearMemory != 0 ? 1 : 0;
    // Stored before StartLoggerOperation below, because OnLoggerTick reads m_setup and
    // m_bClearMemory, not the sheet, once the status has arrived.
    m_setup = setup;
    if (sheet.m_xAxisChanged != 0) {
        for (int list = 0; list < 2; ++list) {
            // Each of the two lists has its own x-axis record; an input of -1 marks one that is
            // empty, so there is nothing to remove.
            const SetupDisplayRecord& x = sheet.m_records.XAxisRecord(list);
            if (x.m_input != -1) {
                sheet.RemoveDisplayRecord(x.m_input, x.m_quantity, list);
            }
        }
    }
    // This request enters the queue before the set-up, which OnLoggerTick adds only after the
    // logger's status answer.
    if (!ModelFlags().onHandheld) {
        m_session.SetAutoDetectFlag(sheet.m_autoDetect);
        m_session.QueueSetAutoDetect(sheet.m_autoDetect);
        m_session.StartRequestQueue();
    }
    StartLoggerOperation(kOperationSendSetup);
    EnableMenuBar(true);
    return true;
}

void CQuarlintDoc::OnSetupSheetClosed() {
    EnableMenuBar(true);
    m_bCommandsEnabled = 1;
    m_bSetupShown = 0;
    // The status timer is stopped here as in ApplySetup, so either way out of the sheet ends it
    // for the built-in dialect.
    if (m_session.GetStatus().m_builtInDialect != 0) {
        m_session.StopStatusTimer();
    }
}

void CQuarlintDoc::EnableMenuBar(bool enable) {
    m_services.frame->EnableMenuBar(enable);
}

bool CQuarlintDoc::IsSetupSheetVisible() const {
    return m_pSetupSheet && m_pSetupSheet->IsShown();
}
