#pragma once

#include "data/DataSetTracker.h"
#include "data/TableLayout.h"
#include "format/LoggerKind.h"
#include "format/SamplingRates.h"
#include "views/TableHost.h"

#include <memory>

// The document as the table sees it: its own tracker and table layout, every answer settable and
// the data-changed calls counted. Data sets attached to `tracker` report their destruction.
class FakeTableHost final : public ITableHost {
public:
    FakeTableHost() { layout.WatchDeletions(*tracker); }

    [[nodiscard]] CDataSet* GetCurrentRun() const override { return currentRun; }
    [[nodiscard]] CTableLayout& GetTableLayout() override { return layout; }
    [[nodiscard]] std::int16_t GetDataRateCode() const override { return dataRateCode; }
    [[nodiscard]] std::uint8_t GetLastRunKind() const override { return lastRunKind; }
    [[nodiscard]] RateDescriptor GetRunRate(const CDataSet& run) const override;
    [[nodiscard]] const CDataSet* GetManualXTarget() const override { return manualXTarget; }
    [[nodiscard]] CGraphViewBase* GetGraphView() const override { return graph; }
    void SetDataChanged() override { ++dataChanges; }
    [[nodiscard]] CDataSetTracker& GetDataSetTracker() override { return *tracker; }

    std::shared_ptr<CDataSetTracker> tracker = CDataSetTracker::Create();
    CTableLayout layout;
    CDataSet* currentRun = nullptr;
    std::int16_t dataRateCode = 4; // every second
    std::uint8_t lastRunKind = 1;
    const CDataSet* manualXTarget = nullptr;
    CGraphViewBase* graph = nullptr;
    int dataChanges = 0;
};
