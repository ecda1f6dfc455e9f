#include "analysis/DerivedDataSet.h"

#include "analysis/AnalysisHost.h"
#include "analysis/SampleValues.h"
#include "data/DataSeries.h"

#include <utility>

DerivedSeriesSpec DerivedFrom(const CDataSet& source, std::string name, std::string unit,
                              std::int16_t unitPrefix) {
    DerivedSeriesSpec spec;
    spec.loggerModel = source.m_loggerModel;
    spec.name = std::move(name);
    spec.rateCode = source.m_rateCode;
    spec.inputCount = source.m_inputCount;
    spec.unit = std::move(unit);
    spec.unitPrefix = unitPrefix;
    spec.startTime = source.m_startTime;
    return spec;
}

CDataSeries* CreateDerivedDataSet(IAnalysisHost& host, DerivedSeriesSpec spec) {
    CDataSet* folder = host.GetDerivedFolder();
    if (folder == nullptr) {
        return nullptr;
    }
    DataSeriesParams params;
    params.folder = folder;
    params.x = std::move(spec.x);
    params.y = std::move(spec.y);
    params.loggerModel = spec.loggerModel;
    params.name = std::move(spec.name);
    params.rateCode = spec.rateCode;
    params.inputCount = spec.inputCount;
    params.unit = std::move(spec.unit);
    params.unitPrefix = spec.unitPrefix;
    params.startTime = spec.startTime;
    params.nodeKind = spec.nodeKind;
    params.tag = spec.tag;
    params.smoothSource = spec.smoothSource;
    params.smoothWindow = spec.smoothWindow;
    params.sensorNumber = spec.sensorNumber;
    // The factory already gives the new item the data-series image and appends the series to its
    // folder, so neither is repeated here.
    CDataSeries* series = host.CreateDataSet(std::move(params), spec.quantity);
    if (series != nullptr) {
        series->m_isAnalysisResult = 1;
    }
    return series;
}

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

CDataSeries* DerivedPoints::MakeSeries(IAnalysisHost& host, DerivedSeriesSpec spec) {
    if (m_values < 2) {
        return nullptr;
    }
    spec.x = std::move(m_x);
    spec.y = std::move(m_y);
    m_x = MakeFloatArray();
    m_y = MakeFloatArray();
    m_values = 0;
    return CreateDerivedDataSet(host, std::move(spec));
}
