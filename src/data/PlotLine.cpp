/*
 * Builds a plot line by copying only the line fields; a null series leaves the defaults.
 */
#include "data/PlotLine.h"

#include "data/DataSet.h"

CPlotLine::CPlotLine(CDataSet* series) : m_pOwner(series) {
    if (series != nullptr) {
        m_info.Line() = series->Line();
    }
}

CPlotLine::CPlotLine(const CPlotLineInfo& settings) : m_pOwner(settings.m_pDataSet) {
    m_info.Line() = settings.Line();
}
