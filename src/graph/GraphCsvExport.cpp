/*
 * Passes the host the series to export, X series first and the rest in plot order, and does
 * nothing during a run.
 */
#include "graph/GraphViewBase.h"

#include "data/DataSet.h"

#include <vector>

void CGraphViewBase::ExportGraphCsv() {
    IGraphHost& host = Host();
    if (host.IsRunning()) {
        return;
    }
    std::vector<CDataSet*> sets;
    bool withTime = true;
    // The X series takes the place of the time column.
    if (m_xAxisMode == XAxisMode::DataSeries && m_pXDataSet != nullptr) {
        sets.push_back(m_pXDataSet);
        withTime = false;
    }
    for (const CPlotLine& plot : m_plots) {
        if (plot.m_pOwner == nullptr) {
            continue;
        }
        // With a series plotted twice, the later plot's format stays.
        plot.m_pOwner->m_decimals = plot.m_info.m_decimals;
        plot.m_pOwner->m_scientific = plot.m_info.m_scientific;
        sets.push_back(plot.m_pOwner);
    }
    (void)host.ExportCsv(sets, withTime);
}
