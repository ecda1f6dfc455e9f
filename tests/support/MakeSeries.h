#pragma once

#include "data/DataSeries.h"

#include <memory>
#include <utility>
#include <vector>

// A data series holding the given X and Y values, unit prefix none unless given.
inline std::unique_ptr<CDataSeries> MakeSeries(std::vector<float> x, std::vector<float> y,
                                               std::int16_t unitPrefix = 0) {
    auto series = std::make_unique<CDataSeries>();
    series->SetArrays(std::make_shared<FloatArray>(std::move(x)), std::make_shared<FloatArray>(std::move(y)));
    series->m_unitPrefix = unitPrefix;
    return series;
}

// Y values at X = 0, 1, 2 ...
inline std::unique_ptr<CDataSeries> MakeTimeSeries(std::vector<float> y, std::int16_t unitPrefix = 0) {
    std::vector<float> x(y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<float>(i);
    }
    return MakeSeries(std::move(x), std::move(y), unitPrefix);
}
