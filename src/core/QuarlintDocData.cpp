/*
 * Names runs and puts the document's plot lines back to their state without data. The channel
 * lines take their look from the settings, while the x line gets fixed values and a time unit that
 * depends on the session's status. Both the settings and the status must therefore be up to date
 * before ResetChannelLines is called.
 */
#include "core/QuarlintDoc.h"

#include "core/AppSettings.h"
#include "core/SamplingRates.h"

#include <string>

namespace {

// An empty Y range: any value widens it.
constexpr float kEmptyRangeMin = 9999999.0f;
// Lies below kEmptyRangeMin, so a range without values is recognisable by its minimum being above
// its maximum.
constexpr float kEmptyRangeMax = -100000000.0f;

} // namespace

// The experiment index counts from 0 and the name from 1: index 0 gives "Exp. 1".
std::string CQuarlintDoc::CreateRunName() const {
    return "Exp. " + std::to_string(m_session.GetExperimentIndex() + 1);
}

void CQuarlintDoc::ResetChannelLines(int /*bank*/) {
    const CAppSettings& settings = *m_services.settings;
    // The count goes to 0, yet all kInputs entries are reset below, so none keeps a data set
    // pointer or range from before.
    m_channelLineCount = 0;
    for (int i = 0; i < kInputs; ++i) {
        CPlotLineInfo& line = m_channelLines[i];
        const InputDisplayRecord& display = settings.m_inputDisplays[i];
        line.m_pDataSet = nullptr;
        line.m_reserved = 0;
        line.m_autoscale = 1;
        line.m_yMin = kEmptyRangeMin;
        line.m_yMax = kEmptyRangeMax;
        line.m_lineWord5 = 0;
        // Exactly one channel line, the first, starts out selected.
        line.m_selectedMark = i == 0 ? 1 : 0;
        line.m_colour = display.colour;
        line.m_lineWord1 = display.lineWord1;
        line.m_lineWord2 = display.lineWord2;
        line.m_lineWord3 = display.lineWord3;
        line.m_lineWord4 = display.lineWord4;
        line.m_visible = display.visible;
        line.m_markers = display.markers;
        line.m_decimals = 2;
        line.m_numberFormat.clear();
        line.m_scientific = 0;
        line.m_reservedAfterKind = 0;
        line.m_sensorIndex1 = -1;
        line.m_fourWords[1] = -1;
        line.m_fourWords[2] = -1;
    }

    const StatusInfo& status = m_session.GetStatus();
    CPlotLineInfo& x = m_xLine;
    x.m_xPlotIndex = -1;
    x.m_caption = "Time";
    // The unit follows from the rate code together with the inputs used, both as the status holds
    // them at this moment.
    x.m_displayPrefix =
        static_cast<std::int16_t>(GetRateDescriptor(status.m_rateCode, status.m_inputsUsed).timeUnit);
    x.m_pDataSet = nullptr;
    x.m_reserved = 0;
    x.m_colour = 0;
    x.m_autoscale = 1;
    x.m_yMin = kEmptyRangeMin;
    x.m_yMax = kEmptyRangeMax;
    x.m_selectedMark = 1;
    x.m_lineWord1 = 0;
    x.m_lineWord2 = 0;
    x.m_lineWord3 = 0;
    x.m_lineWord4 = 0;
    x.m_lineWord5 = 0;
    x.m_visible = 1;
    x.m_markers = 0;
    x.m_decimals = 2;
    x.m_numberFormat.clear();
    x.m_scientific = 0;
    x.m_fourWords[3] = -1;
}
