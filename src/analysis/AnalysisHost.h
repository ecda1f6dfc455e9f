#pragma once

#include "data/DataSetRegistry.h"
#include "format/LoggerKind.h"

#include <cstdint>

class CDataSet;
class CDataSeries;

// What the analyses need of the document: its computed-data folder, its data-series factory and the
// kind of logger whose rate codes the data carries. The document implements it; tests use a fake.
// UI thread only.
class IAnalysisHost {
public:
    virtual ~IAnalysisHost() = default;

    // The folder that receives every analysis result; null while the document has none, in which
    // case every analysis makes nothing.
    [[nodiscard]] virtual CDataSet* GetDerivedFolder() const = 0;

    // The document's factory: a new data series made from params, registered, shown in the data map
    // under params.folder (unless in preview) and appended to that folder, which owns it. Its
    // sensor range comes from the sensor number and quantity (255: the free range). Null when it
    // could make none.
    virtual CDataSeries* CreateDataSet(DataSeriesParams params, std::int16_t quantity) = 0;

    // The logger whose rate codes the data sets carry: it fixes the intervals of rate codes 10 and
    // 15 and the rate names.
    [[nodiscard]] virtual LoggerKind GetLoggerKind() const = 0;
};
