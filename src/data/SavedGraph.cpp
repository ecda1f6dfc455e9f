/*
 * Gives the X-axis line its starting values, and finds or cuts the links from the graph's lines to
 * a data set.
 */
#include "data/SavedGraph.h"

#include <algorithm>

CSavedGraph::CSavedGraph() {
    m_xLine.m_lineWord1 = 1;
    m_xLine.m_lineWidth = 1;
    m_xLine.m_visible = 1;
}

bool CSavedGraph::UsesDataSet(const CDataSet* set) const {
    // Lines without a data set hold null and would otherwise match.
    if (set == nullptr) {
        return false;
    }
    // A count of -1 checks no plot line and 12 checks all eight; the X-axis line is checked either
    // way.
    const auto count = static_cast<std::size_t>(std::clamp<std::int16_t>(m_plotCount, 0, kMaxPlots));
    const auto shows = [set](const CPlotLineInfo& line) { return line.m_pDataSet == set; };
    return std::any_of(m_plotLines.begin(), m_plotLines.begin() + static_cast<std::ptrdiff_t>(count),
                       shows) ||
           shows(m_xLine);
}

void CSavedGraph::ForgetDataSet(const CDataSet& gone) {
    CDataSet::ForgetDataSet(gone);
    const auto forget = [&gone](CPlotLineInfo& line) {
        if (line.m_pDataSet == &gone) {
            line.m_pDataSet = nullptr;
        }
    };
    // Lines past m_plotCount are cleared too, as they may still hold the pointer.
    std::for_each(m_plotLines.begin(), m_plotLines.end(), forget);
    forget(m_xLine);
}
