/*
 * Turns pairs of float arrays into data series of the host's computed-data folder. Points gather
 * in a DerivedPoints, whose MakeSeries moves both arrays into the parameters; CreateDerivedDataSet
 * then sets the folder and calls the host's factory. Either step can end in null, so callers must
 * test the result.
 */
#include "analysis/DerivedDataSet.h"

#include "analysis/AnalysisHost.h"
#include "analysis/SampleValues.h"
#include "data/DataSeries.h"

#include <utility>

DerivedSeriesParams DerivedFrom(const CDataSet& source, std::string name, std::string unit,
                                std::int16_t unitPrefix) {
    DerivedSeriesParams params;
    params.loggerModel = source.m_loggerModel;
    params.name = std::move(name);
    params.rateCode = source.m_rateCode;
    params.inputCount = source.m_inputCount;
    params.unit = std::move(unit);
    params.unitPrefix = unitPrefix;
    params.startTime = source.m_startTime;
    return params;
}

CDataSeries* CreateDerivedDataSet(IAnalysisHost& host, DerivedSeriesParams params) {
    CDataSet* folder = host.GetDerivedFolder();
    if (folder == nullptr) {
        return nullptr;
    }
    params.folder = folder;
    const std::int16_t quantity = params.quantity;
    // The factory already gives the new item the data-series image and appends the series to its
    // folder, so neither is repeated here.
    CDataSeries* series = host.CreateDataSet(std::move(static_cast<DataSeriesParams&>(params)), quantity);
    if (series != nullptr) {
        series->m_isAnalysisResult = 1;
    }
    return series;
}

// The swap comes before the bounds tests, so with n = 10 the pair (8, -1) becomes (-1, 8) and then
// 0..8. The pair (12, 15) has both ends outside and gives 0..9.
void ClampIndexRange(std::int32_t& from, std::int32_t& to, std::int32_t n) {
    if (to < from) {
        std::swap(from, to);
    }
    if (from < 0 || from >= n) {
        from = 0;
    }
    if (to < 0 || to >= n) {
        to = n - 1;
    }
}

DerivedPoints::DerivedPoints() : m_x(MakeFloatArray()), m_y(MakeFloatArray()) {}

void DerivedPoints::Reserve(std::size_t count) {
    m_x->reserve(count);
    m_y->reserve(count);
}

CDataSeries* DerivedPoints::MakeSeries(IAnalysisHost& host, const CDataSet& source, std::string name,
                                       std::string unit, std::int16_t unitPrefix) {
    return MakeSeries(host, DerivedFrom(source, std::move(name), std::move(unit), unitPrefix));
}

CDataSeries* DerivedPoints::MakeSeries(IAnalysisHost& host, DerivedSeriesParams params) {
    // Tested before the arrays move, so a refused call leaves the points as they were.
    if (m_values < 2) {
        return nullptr;
    }
    params.x = std::move(m_x);
    params.y = std::move(m_y);
    // Fresh arrays and a zero count keep the object usable, since Append and Count dereference
    // these pointers.
    m_x = MakeFloatArray();
    m_y = MakeFloatArray();
    m_values = 0;
    return CreateDerivedDataSet(host, std::move(params));
}
