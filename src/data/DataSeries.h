#pragma once

#include "data/DataSet.h"

#include <cstdint>

// A data series of the tree: logged, downloaded, computed, imported, manual, cropped or fitted data.
// The registry makes them (CDataSetRegistry::CreateDataSeries).
class CDataSeries : public CDataSet {
public:
    [[nodiscard]] std::int32_t GetId() const override { return 0; }
    [[nodiscard]] std::int32_t GetType() const override { return kNodeDataSeries; }

    std::int32_t m_isAnalysisResult = 0; // 1 on the results of analyses
};
