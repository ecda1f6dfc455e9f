#pragma once

#include "data/PlotLineInfo.h"

class CDataSet;

// A line of a graph's plot list or a meter: the data series whose line it is (non-owning; the
// holder drops the line when the series is destroyed, see DataSetTracker.h) and its settings.
// Copied, passed and destroyed by value.
class CPlotLine {
public:
    CPlotLine() = default;
    // owner = the series; the settings are the defaults with the series' line fields. The settings'
    // own data set stays null.
    explicit CPlotLine(CDataSet* series);
    // owner = settings.m_pDataSet; the settings are the defaults with the given settings' line
    // fields, so caption, value, X plot index and words are not taken.
    explicit CPlotLine(const CPlotLineInfo& settings);

    CDataSet* m_pOwner = nullptr;
    CPlotLineInfo m_info;
};
