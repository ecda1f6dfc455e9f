#pragma once

#include "analysis/AnalysisHost.h"
#include "data/DataSeries.h"
#include "data/DataSetRegistry.h"
#include "support/FakeDataMapView.h"

#include <cstdint>
#include <memory>
#include <vector>

// The document as the analyses see it: a computed-data folder shown in a fake data map, and a factory
// that makes, registers, shows and files each series as the document's does (the free display range
// for sensor 255). Tests read what was made from Results().
class FakeAnalysisHost final : public IAnalysisHost {
public:
    FakeAnalysisHost();

    [[nodiscard]] CDataSet* GetDerivedFolder() const override { return hasFolder ? folder.get() : nullptr; }
    CDataSeries* CreateDataSet(DataSeriesParams params, std::int16_t quantity) override;
    [[nodiscard]] LoggerKind GetLoggerKind() const override { return kind; }

    // The series in the computed-data folder, in the order they were made.
    [[nodiscard]] std::vector<CDataSeries*> Results() const;

    FakeDataMapView dataMap;
    CDataSetRegistry registry;
    std::unique_ptr<CDataSet> folder;
    bool hasFolder = true;
    LoggerKind kind = LoggerKind::External;
    std::vector<std::int16_t> quantities; // as each CreateDataSet call passed it
};
