#pragma once

#include "data/DataSet.h"
#include "data/PlotLineInfo.h"

#include <array>
#include <cstdint>

// A saved graph in the "Graphs" folder: up to eight plot lines and the X-axis line. Its plot lines'
// data sets are non-owning and are cleared when the data set goes (ForgetDataSet).
class CSavedGraph : public CDataSet {
public:
    static constexpr std::int16_t kMaxPlots = 8;

    CSavedGraph();

    [[nodiscard]] std::int32_t GetId() const override { return 0; }
    [[nodiscard]] std::int32_t GetType() const override { return kNodeSavedGraph; }
    void ForgetDataSet(const CDataSet& gone) override;

    // Whether one of the first m_plotCount plot lines, or the X-axis line, shows the data set. The
    // document refuses to delete such a data set. Null is never in use.
    [[nodiscard]] bool UsesDataSet(const CDataSet* set) const;

    std::array<CPlotLineInfo, kMaxPlots> m_plotLines;
    std::int16_t m_plotCount = 0; // at most kMaxPlots; a larger value counts as kMaxPlots
    CPlotLineInfo m_xLine; // no data set, line word 1 and line width 1, visible 1, line words 3 and 4 0
    std::int32_t m_graphWord = 0; // set by the graph when it saves; not kept in the file
    std::int32_t m_xyFlag = 0;    // 1 when the X axis is a data series, 0 when it is time
};
